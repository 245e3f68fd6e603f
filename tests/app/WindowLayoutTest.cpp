// Both windows at the screen sizes users have: whole on a small laptop screen, growing with a
// large window where what shows data takes the room; the keyboard reaches every control.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/YPlusFrm.h"
#include "session/FolderWatch.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "scrollbar/CStdScrollBar.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/DirList.h"
#include "ui/FileList.h"
#include "ui/PictureArea.h"
#include "ui/RichTextBox.h"
#include "ui/SplitHandle.h"
#include "ui/TextBox.h"
#include "ui/WrapButton.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Layouts apply their requests from the event queue, as the running program's loop does.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

struct Main {
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;

    Main()
    {
        fs::create_directory(folder.path() / "OldCSVs");
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        w->CSVlookTimer->stop();
        w->show();
        w->minWhileMon->setChecked(false);
        // The quiet period has tests of its own; here a dropped file settles on its second tick.
        w->folderWatch().setQuietPeriod({});
        settle();
    }
    // A residual file dropped and analysed: the results window shows it.
    results::RForm &showResidualFile(int rows = 0)
    {
        if (!w->monitoring())
            w->BeginMonitoring_Click();
        if (rows == 0) {
            fs::copy_file(fs::path(KORVANE_TEST_DATA) / "monitor" / "resid.csv",
                          folder.path() / "resid.csv");
        } else {
            std::ofstream out(folder.path() / "resid.csv");
            out << "Time (s),p\n";
            for (int i = 1; i <= rows; ++i)
                out << i << ',' << 1 + 1.0 / i + 0.01 * (i % 7) << '\n';
        }
        for (int i = 0; i < 3 && fs::exists(folder.path() / "resid.csv"); ++i)
            w->CSVlookTimer_Timer();
        return w->results();
    }
};

void shot(QWidget &w, const std::string &name)
{
    settle();
    QDir().mkpath(KORVANE_SHOTS);
    w.grab().save(QString(KORVANE_SHOTS) + "/" + QString::fromStdString(name));
}

// `inner` lies inside `outer`'s visible rectangle.
bool shownWhole(const QWidget *inner, const QWidget *outer)
{
    const QRect r(inner->mapTo(outer, QPoint(0, 0)), inner->size());
    return outer->rect().contains(r);
}

void pressSpace(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace

TEST(MainWindowSize, DesignedSizeOnALargeScreenAndTheListsAndBarsTakeAGrownWindow)
{
    Main m;
    app::YPlusFrm &w = *m.w;
    EXPECT_EQ(w.size(), QSize(1100, 740));
    EXPECT_EQ(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));   // can be maximised
    EXPECT_FALSE(w.Scroller->verticalScrollBar()->isVisible());
    EXPECT_FALSE(w.Scroller->horizontalScrollBar()->isVisible());
    shot(w, "main-1100x740.png");
    const int list = w.File1->height(), folders = w.Dir1->height(), bars = w.pb->height();
    const int barsWidth = w.pb->width();

    w.resize(1600, 1000);
    settle();
    EXPECT_GT(w.File1->height(), list);
    EXPECT_GT(w.Dir1->height(), folders);
    EXPECT_GT(w.pb->height(), bars + 80);
    EXPECT_GT(w.pb->width(), barsWidth + 400);
    for (const QWidget *c : std::initializer_list<const QWidget *>{
             w.Monitoring, w.numClab[6], w.pLab[8], w.pbt, w.FilenameLab[1], w.pb})
        EXPECT_TRUE(shownWhole(c, &w)) << c->objectName().toStdString();
    shot(w, "main-1600x1000.png");

    // Smaller than its controls need, the window scrolls instead of cutting them off.
    w.resize(700, 400);
    settle();
    EXPECT_GT(w.Scroller->widget()->height(), w.Scroller->viewport()->height());
    EXPECT_GE(w.Frame1->width(), app::HistogramPanel::kMinimumPictureSize.width());
}

// Runs on a 1024 x 700 screen (KORVANE_TEST_SCREEN=1024x700, its own ctest entry); skipped on
// any other. The windows are whole with their frames (2 pixels a side on this platform).
TEST(SmallScreen, BothWindowsOpenWholeOnA1024By700Screen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.size() != QSize(1024, 700))
        GTEST_SKIP() << "needs KORVANE_TEST_SCREEN=1024x700";
    Main m;
    app::YPlusFrm &w = *m.w;
    EXPECT_GT(w.frameGeometry().width(), w.width());   // the frame is known
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y()
                                                  << " " << w.frameGeometry().width() << "x"
                                                  << w.frameGeometry().height();
    // Nothing needs scrolling: the command row, band 6, TOTALS, the POI axis and the file name
    // are all in view.
    for (const QWidget *c : std::initializer_list<const QWidget *>{
             w.Monitoring, w.MeshLog, w.numClab[6], w.pLab[8], w.pbt, w.FilenameLab[1]})
        EXPECT_TRUE(shownWhole(c, w.Scroller->viewport())) << c->objectName().toStdString();
    for (const QPushButton *b : w.findChildren<QPushButton *>()) {
        if (b->isVisible()) {
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
        }
    }
    shot(w, "main-1024x700.png");

    results::RForm &r = m.showResidualFile();
    ASSERT_TRUE(r.isVisible());
    EXPECT_TRUE(area.contains(r.frameGeometry())) << r.frameGeometry().y() << " " << r.frameGeometry().height();
    EXPECT_TRUE(shownWhole(r.Plot, &r));
    EXPECT_TRUE(r.Plot->rect().contains(r.cDotBar->geometry()));
    shot(r, "results-1024x700.png");

    w.Monitoring_Click();
    w.ShowHelpimage->click();
    EXPECT_TRUE(area.contains(w.frameGeometry()));
    shot(w, "monitoring-1024x700.png");
}

TEST(ResultsWindowSize, ThePlotTakesTheHeightAndItsLegendStaysUnderTheCurves)
{
    Main m;
    results::RForm &r = m.showResidualFile();
    ASSERT_NE(r.view().nPlotCol, 0);
    const int plotAtDefault = r.Plot->height();
    shot(r, "results-default.png");

    const struct {
        QSize size;
        const char *shot;
    } sizes[] = {{{1600, 1000}, "results-1600x1000.png"}, {{700, 400}, "results-700x400.png"}};
    for (const auto &s : sizes) {
        r.resize(s.size);
        r.Timer1000_Timer();   // the size watch
        EXPECT_EQ(r.size(), s.size);
        // The plot reaches down to the window's bottom edge, the legend wholly inside it.
        EXPECT_NEAR(r.Plot->geometry().bottom(), r.height() - 1, 2) << s.shot;
        EXPECT_TRUE(r.Plot->rect().contains(r.cDotBar->geometry())) << s.shot;
        EXPECT_TRUE(shownWhole(r.rTB, &r)) << s.shot;
        // The curves end above the strip: the lowest value in view maps above its top edge.
        const model::DataSet &d = m.w->monitorData();
        double lowest = 1e300;
        for (int32_t i = r.plotDriver().state().nPlotFrom; i <= d.nRows; ++i)
            lowest = std::min({lowest, d.RawVal.at(r.view().nPlotCol, i),
                               d.MAval.at(r.view().nPlotCol, i)});
        EXPECT_LE(r.Plot->mapping().toPixelY(r.plotDriver().state().dFlipY - lowest),
                  r.cDotBar->y() + 1)
            << s.shot;
        shot(r, s.shot);
    }
    r.resize(1600, 1000);
    r.Timer1000_Timer();
    EXPECT_GT(r.Plot->height(), plotAtDefault + 400);
}

TEST(ResultsWindowSize, TheBarBetweenTextAndPlotMovesAndIsKeptWhenTheWindowReopens)
{
    Main m;
    results::RForm &r = m.showResidualFile();
    r.resize(1290, 600);
    r.Timer1000_Timer();
    const int text = r.rTB->height(), plot = r.Plot->height();
    emit r.TextSplit->pressed();
    emit r.TextSplit->dragged(60);
    EXPECT_NEAR(r.rTB->height(), text + 60, 1);
    EXPECT_NEAR(r.Plot->height(), plot - 60, 1);
    // Never past the window's limits: the plot keeps a height of its own.
    emit r.TextSplit->pressed();
    emit r.TextSplit->dragged(2000);
    EXPECT_GE(r.Plot->height(), 79);
    EXPECT_TRUE(shownWhole(r.Plot, &r));
    emit r.TextSplit->pressed();
    emit r.TextSplit->dragged(-2000);
    EXPECT_GE(r.rTB->height(), 39);
    // The arrow keys move it as well.
    const int before = r.rTB->height();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(r.TextSplit, &down);
    EXPECT_NEAR(r.rTB->height(), before + 15, 1);

    const int kept = r.rTB->height();
    const QSize size = r.size();
    r.close();
    r.showResults();
    EXPECT_EQ(r.size(), size);
    EXPECT_EQ(r.rTB->height(), kept);
}

TEST(Keyboard, TheMonitoringButtonAndTheRangeBarsAreReachedAndUsedWithoutAMouse)
{
    Main m;
    app::YPlusFrm &w = *m.w;
    EXPECT_TRUE(w.Monitoring->focusPolicy() & Qt::TabFocus);
    bool inChain = false;
    for (QWidget *c = w.ViewReadMe->nextInFocusChain(); c != w.ViewReadMe; c = c->nextInFocusChain())
        inChain = inChain || c == w.Monitoring;
    EXPECT_TRUE(inChain);
    EXPECT_EQ(w.Monitoring->text(), "Monitor Incoming Plot Data");
    w.Monitoring->setFocus();
    pressSpace(w.Monitoring);
    EXPECT_TRUE(w.MonitoringFrame->isVisible());
    pressSpace(w.CloseMonFrame);
    EXPECT_FALSE(w.MonitoringFrame->isVisible());

    results::RForm &r = m.showResidualFile();
    for (QWidget *c : std::initializer_list<QWidget *>{r.TextSplit, r.ZoomAll,
                                                       r.lPB->findChild<QScrollBar *>("lPBscroll"),
                                                       r.rPB->findChild<QScrollBar *>("rPBscroll")})
        EXPECT_TRUE(c && (c->focusPolicy() & Qt::TabFocus)) << (c ? c->objectName().toStdString() : "");
    // Enter in the results text acts as a click on the cell at the caret.
    EXPECT_TRUE(r.PlotCellAct->shortcuts().contains(QKeySequence(Qt::Key_Return)));
    r.rTBclickTimer->stop();
    r.PlotCellAct->trigger();
    EXPECT_TRUE(r.rTBclickTimer->isActive());
}

TEST(RangeBars, TheThumbsFollowEveryViewAndMoveItInStep)
{
    Main m;
    m.w->MAitsTB->setText("5");
    m.w->PEitsTB->setText("20");
    results::RForm &r = m.showResidualFile(300);
    const int32_t L = m.w->monitorData().nPEits, n = m.w->monitorData().nRows;
    ASSERT_GT(n, L + 40);
    r.openCSVtimer_Timer();
    auto &left = *r.lPBscroll, &right = *r.rPBscroll;
    EXPECT_EQ(left.HPos(), left.HMin());
    EXPECT_EQ(right.HPos(), n);

    // A zoom made on the plot moves the thumbs to the view's ends.
    const int32_t a = L + 10, b = n - 10;
    r.plotDriver().plot(0, 0, a, b);
    EXPECT_EQ(r.LeftLab->text().toInt(), a);
    EXPECT_EQ(left.HPos(), a);
    EXPECT_EQ(right.HPos(), b);

    // The left thumb moved right narrows the view; the right thumb moved onto the left end
    // changes nothing (a view of no width) and goes back to the view's end.
    r.lPBscroll_HclickChange(a + 5);
    EXPECT_EQ(r.LeftLab->text().toInt(), a + 5);
    EXPECT_EQ(r.RightLab->text().toInt(), b);
    r.rPBscroll_HclickChange(a);
    EXPECT_EQ(r.LeftLab->text().toInt(), a + 5);
    EXPECT_EQ(r.RightLab->text().toInt(), b);
    EXPECT_EQ(right.HPos(), b);

    // "ALL" puts both thumbs at the bars' ends.
    r.ZoomAll_Click();
    EXPECT_EQ(left.HPos(), left.HMin());
    EXPECT_EQ(right.HPos(), n);
}

TEST(PortableProgram, QtsOwnSettingsStayInTheProgramFolder)
{
    Main m;
    const QString settings = QSettings(QSettings::UserScope, "QtProject").fileName();
    EXPECT_TRUE(settings.startsWith(QString::fromStdString(m.folder.str()))) << settings.toStdString();
    {
        QFileDialog chooser(nullptr, "x", QString::fromStdString(m.folder.str()));
        chooser.setOption(QFileDialog::DontUseNativeDialog);
    }   // remembers its history as it goes
    EXPECT_TRUE(fs::exists(m.folder.path() / "QtProject.conf"));
}

TEST(MainWindowTexts, TheFileListSaysWhereItsFilesWereFound)
{
    Main m;
    app::YPlusFrm &w = *m.w;
    EXPECT_EQ(w.Label2->text(), app::YPlusFrm::kFoundInProgramFolder);
    test::TempDir other;
    w.Dir1->setPath(QString::fromStdString(other.str()));
    EXPECT_EQ(w.Label2->text(), app::YPlusFrm::kFoundInFolder);
    w.Dir1->setPath(QString::fromStdString(m.folder.str()));
    EXPECT_EQ(w.Label2->text(), app::YPlusFrm::kFoundInProgramFolder);
}

// Tab skips what an open panel covers, and reaches it again once the panel is closed.
TEST(Keyboard, AnOpenPanelKeepsTheTabKeyOnItself)
{
    Main m;
    app::YPlusFrm &w = *m.w;
    // The page's controls that Tab would stop at from `start`.
    const auto reachedOnThePage = [&](QWidget *start) {
        std::vector<std::string> reached;
        for (QWidget *c = start->nextInFocusChain(); c != start; c = c->nextInFocusChain())
            if (c->isEnabled() && c->isVisible() && (c->focusPolicy() & Qt::TabFocus) &&
                w.Scroller->isAncestorOf(c))
                reached.push_back(c->objectName().toStdString());
        return reached;
    };
    EXPECT_FALSE(reachedOnThePage(w.ViewReadMe).empty());

    w.Monitoring_Click();
    ASSERT_TRUE(w.MonitoringFrame->isVisible());
    EXPECT_EQ(reachedOnThePage(w.CloseMonFrame), std::vector<std::string>{});
    w.CloseMonFrame->click();
    EXPECT_FALSE(reachedOnThePage(w.ViewReadMe).empty());

    w.MeshLog_Click();
    ASSERT_TRUE(w.MeshLogFrame->isVisible());
    EXPECT_EQ(reachedOnThePage(w.CloseMeshLog), std::vector<std::string>{});
    w.CloseMeshLog_Click(0);
    EXPECT_FALSE(reachedOnThePage(w.ViewReadMe).empty());
}
