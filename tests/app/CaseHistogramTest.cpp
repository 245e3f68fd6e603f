/*
 * Tests the main window's case browser and case histogram. Cases are written into a temporary
 * folder with SlabCase, then CaseWindow::start builds the window and points the browser at that
 * folder, so every file must be on disk before start is called. Clicks are simulated by emitting
 * the browser's entryClicked signal or calling openPath. The shown labels are then checked against
 * a csv of the same faces, against choices made in the case box's time and patch combo boxes, and
 * against window sizes. Every error the window reports is collected in the scripted dialogs'
 * message list, which the tests expect to stay empty until a case is broken on purpose.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <memory>

#include "app/CaseChooser.h"
#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/SlabCase.h"
#include "support/TempDir.h"
#include "ui/DirList.h"
#include "ui/ElidedLabel.h"
#include "ui/FileList.h"
#include "ui/PictureArea.h"
#include "ui/WrapButton.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// The platform and the window stay null until start, so a test can write its case files before the
// browser lists the folder.
struct CaseWindow {
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> window;

    // The platform is built before the window, because the window is given it by reference. The
    // window is shown before the path is set so that later isVisible checks mean something: Qt
    // reports a child as hidden while its window is hidden.
    void start()
    {
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        window = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        window->show();
        window->Dir1->setPath(QString::fromStdString(folder.str()));
    }
    // Walks every tree item depth first and returns the first one whose first column reads exactly
    // name, or null when none matches.
    QTreeWidgetItem *entry(const std::string &name) const
    {
        for (QTreeWidgetItemIterator it(window->Dir1); *it; ++it)
            if ((*it)->text(0).toStdString() == name)
                return *it;
        return nullptr;
    }
};

// `inner` lies inside `outer`'s visible rectangle.
bool shownWhole(const QWidget *inner, const QWidget *outer)
{
    // Maps inner's top-left corner into outer's coordinates; contains then also accepts a
    // rectangle that touches outer's edges.
    const QRect r(inner->mapTo(outer, QPoint(0, 0)), inner->size());
    return outer->rect().contains(r);
}

} // namespace

TEST(CaseHistogram, TheBrowserMarksCasesAndAClickShowsTheLatestTime)
{
    ScopedSeparators us(".", ",");
    CaseWindow f;
    test::SlabCase slab;
    slab.time = "50";
    slab.yPlus = [](const std::string &, int64_t) { return 3.0; };
    // Both times go into one case folder: at time 50 every face has y+ 3.0, and at time 100 face i
    // has 0.5 + i. Choosing time 50 later therefore shows a maximum of 3.000.
    slab.write(f.folder.path() / "slab");
    slab.time = "100";
    slab.yPlus = [](const std::string &, int64_t i) { return 0.5 + static_cast<double>(i); };
    slab.write(f.folder.path() / "slab");
    // A folder with no case files, so the browser must leave its entry without a tooltip, unlike
    // the slab case.
    fs::create_directories(f.folder.path() / "plain");
    f.folder.write("slab.csv", slab.csv());
    f.start();

    auto &w = *f.window;
    ASSERT_NE(f.entry("slab"), nullptr);
    EXPECT_FALSE(f.entry("slab")->toolTip(0).isEmpty());
    EXPECT_TRUE(f.entry("plain")->toolTip(0).isEmpty());
    EXPECT_FALSE(w.CaseFra->isVisible());

    // The csv of the same faces first: the case must show the same figures.
    w.File1->refresh();
    w.File1->setFileName("slab.csv");
    w.File1_Click();
    // The streamed front() is evaluated only when the assertion fails, so an empty list is never
    // dereferenced.
    ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    const QString csvLabels[] = {w.RowsT->text(), w.areaTotLab->text(), w.ypAveLab->text(),
                                 w.ypCellAveLab->text(), w.ypMaxLab->text(), w.ypMinLab->text()};

    // Emitting the signal stands for a click in the browser; with no time chosen, the latest one
    // (100) is shown.
    emit w.Dir1->entryClicked(QString::fromStdString((f.folder.path() / "slab").string()));
    ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 100 (bottom sides)");
    const QString caseLabels[] = {w.RowsT->text(), w.areaTotLab->text(), w.ypAveLab->text(),
                                  w.ypCellAveLab->text(), w.ypMaxLab->text(), w.ypMinLab->text()};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(caseLabels[i], csvLabels[i]) << i;
    EXPECT_TRUE(w.CaseFra->isVisible());
    EXPECT_EQ(w.CaseFra->CaseTime->count(), 2);
    EXPECT_EQ(w.CaseFra->CaseTime->currentText(), "100");
    // Besides the labels, opening the case writes a text file named from the case, the time and
    // the shown average label.
    EXPECT_TRUE(fs::exists(f.folder.path() / ("slab_100_yPlusAve_" + w.ypAveLab->text().toStdString() + ".txt")));

    QDir().mkpath(KORVANE_SHOTS);
    // grab renders the whole window into a pixmap, which is saved as a png in the screenshot
    // folder created above.
    w.grab().save(QString(KORVANE_SHOTS) + "/main-window-case.png");

    // Another time, then one patch.
    w.CaseFra->CaseTime->setCurrentText("50");
    // setCurrentText does not emit activated, which Qt sends only for a user's choice, so the test
    // emits it itself.
    emit w.CaseFra->CaseTime->activated(w.CaseFra->CaseTime->currentIndex());
    EXPECT_EQ(w.ypMaxLab->text(), "3.000");
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 50 (bottom sides)");
    w.CaseFra->CasePatch->setCurrentText("sides");
    emit w.CaseFra->CasePatch->activated(w.CaseFra->CasePatch->currentIndex());
    EXPECT_EQ(w.RowsT->text(), "14");
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 50 (sides)");

    // A case that cannot be read keeps the shown histogram and says why.
    fs::remove(f.folder.path() / "slab" / "constant" / "polyMesh" / "points");
    emit w.Dir1->entryClicked(QString::fromStdString((f.folder.path() / "slab").string()));
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_NE(f.dialogs.messages[0].find("points"), std::string::npos) << f.dialogs.messages[0];
    EXPECT_EQ(w.RowsT->text(), "14");

    // A csv hides the case's choices.
    w.File1_Click();
    EXPECT_FALSE(w.CaseFra->isVisible());
}

// A case deep in a project tree, under a long name: its path and title are shortened to the room
// they have, and the case box beside the summary leaves the rest of the window as it was.
TEST(CaseHistogram, ALongCasePathFitsTheWindowAtEverySize)
{
    CaseWindow f;
    const std::string name = "airFoil2D_coarse_mesh_second_order_upwind_run_with_a_long_name";
    const fs::path dir = f.folder.path() / "customer-projects-2026" /
                         "wing-study-with-a-rather-long-folder-name" / "run-07-refined-mesh" / name;
    test::SlabCase slab;
    slab.write(dir);
    f.start();
    auto &w = *f.window;
    // Each size is set before the click, so the labels and the case box are laid out again at that
    // width.
    for (const QSize size : {QSize(1016, 660), QSize(1100, 740), QSize(1600, 1000)}) {
        w.resize(size);
        emit w.Dir1->entryClicked(QString::fromStdString(dir.string()));
        ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
        // With no running event loop, pending layout requests are handled here so the measured
        // geometries are current.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        // Nothing needs scrolling sideways; the case box, the summary, the command row and the
        // histogram are whole.
        EXPECT_LE(w.Scroller->widget()->width(), w.Scroller->viewport()->width()) << at;
        for (const QWidget *c : std::initializer_list<const QWidget *>{
                 w.CaseFra, w.CaseFra->CasePatch, w.FilenameLab[0], w.ypMinLab, w.File1, w.Monitoring,
                 w.pb, w.FilenameLab[1]})
            EXPECT_TRUE(shownWhole(c, w.Scroller->viewport())) << at << " " << c->objectName().toStdString();
        // The title does not run under the case box.
        EXPECT_LE(w.FilenameLab[0]->mapTo(&w, QPoint(w.FilenameLab[0]->width(), 0)).x(),
                  w.CaseFra->mapTo(&w, QPoint(0, 0)).x()) << at;
        // Shortened as drawn, whole as text.
        const auto *path = qobject_cast<const ui::ElidedLabel *>(w.CaseFra->CaseName);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->text().toStdString(), dir.string());
        // The drawn path is shortened, but its last characters (the end of the case name) must
        // stay visible.
        EXPECT_TRUE(path->shownText().endsWith(QString::fromStdString(name.substr(name.size() - 4))))
            << path->shownText().toStdString();
        for (const QLabel *l : w.FilenameLab) {
            EXPECT_EQ(l->text().toStdString(), name + " time 100 (bottom sides)");
            const auto *title = qobject_cast<const ui::ElidedLabel *>(l);
            ASSERT_NE(title, nullptr) << l->objectName().toStdString();
            EXPECT_TRUE(title->shownText().endsWith("(bottom sides)")) << at << " " << title->shownText().toStdString();
            // The width of the drawn title must fit inside the label's contents rectangle, so no
            // text is clipped.
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->shownText()), title->contentsRect().width());
        }
        for (const QPushButton *b : w.findChildren<QPushButton *>()) {
            if (b->isVisible()) {
                // No visible button may be squeezed below the width its minimum size hint asks
                // for.
                EXPECT_GE(b->width(), b->minimumSizeHint().width()) << at << " " << b->objectName().toStdString();
            }
        }
        QDir().mkpath(KORVANE_SHOTS);
        w.grab().save(QString(KORVANE_SHOTS) + "/main-window-long-case-" + QString::fromStdString(at) + ".png");
    }
}

// A case named on the command line shows its histogram; one without a yPlus field says how to
// write one.
TEST(CaseHistogram, ACaseNamedOnTheCommandLineShowsItsHistogramOrHowToWriteTheField)
{
    CaseWindow f;
    test::SlabCase slab;
    slab.write(f.folder.path() / "slab");
    slab.write(f.folder.path() / "bare");
    // Removing the time folder leaves a case with a mesh but no yPlus field.
    fs::remove_all(f.folder.path() / "bare" / slab.time);
    f.start();
    auto &w = *f.window;
    w.openPath((f.folder.path() / "slab").string());
    ASSERT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages.front();
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 100 (bottom sides)");
    EXPECT_TRUE(w.CaseFra->isVisible());

    w.openPath((f.folder.path() / "bare").string());
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_NE(f.dialogs.messages[0].find("'bare' has no yPlus field"), std::string::npos) << f.dialogs.messages[0];
    EXPECT_NE(f.dialogs.messages[0].find("-postProcess -func yPlus -latestTime"), std::string::npos);
    EXPECT_EQ(w.Dir1->path().toStdString(), (f.folder.path() / "bare").string());
    EXPECT_EQ(w.FilenameLab[0]->text(), "slab time 100 (bottom sides)");   // the shown one stays

    // The folder the program was started in only opens in the browser.
    w.openPath((f.folder.path() / "bare").string(), false);
    EXPECT_EQ(f.dialogs.messages.size(), 1u);
}
