// Pictures and tables out of the results window: the saved plot is the plot as shown and the
// command line's picture of the same file, pixel for pixel; the table goes out as csv; the log
// scale is kept while the window is closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "model/MonParms.h"
#include "session/MonitoringSession.h"
#include "model/Palette.h"
#include "model/ResultsCsv.h"
#include "results/PlotDriver.h"
#include "results/PlotView.h"
#include "results/RForm.h"
#include "support/CliRunner.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "ui/PictureArea.h"
#include "ui/QtLocale.h"
#include "ui/RichTextBox.h"
#include "ui/ScaleMapping.h"
#include "ui/TextBox.h"
#include "ui/VbColor.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// A residual file of 600 iterations: Ux settles, p falls over four decades.
void writeResiduals(const fs::path &path)
{
    std::ofstream out(path);
    out << "Time (s),Ux,p\n";
    for (int i = 1; i <= 600; ++i)
        out << i << "," << 1 + 0.2 * std::exp(-i / 90.0) * std::sin(i / 9.0) << ","
            << std::pow(10.0, -4.0 * i / 600) * (1 + 0.2 * std::sin(i / 5.0)) << "\n";
}

// The program folder with monitoring on; one residual file analysed and shown.
struct Shown {
    ScopedSeparators us{".", ","};
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;
    fs::path source;   // a copy of the file for the command line

    Shown()
    {
        fs::create_directory(folder.path() / "OldCSVs");
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        w->CSVlookTimer->stop();
        w->show();
        w->minWhileMon->setChecked(false);
        w->MAitsTB->setText("20");
        w->PEitsTB->setText("100");
        w->folderWatch().setQuietPeriod({});
        w->BeginMonitoring_Click();
        source = folder.path() / "source" / "resid.csv";
        fs::create_directory(source.parent_path());
        writeResiduals(source);
        fs::copy_file(source, folder.path() / "resid.csv");
        for (int i = 0; i < 3 && fs::exists(folder.path() / "resid.csv"); ++i)
            w->CSVlookTimer_Timer();
    }
    results::RForm &r() { return w->results(); }
};

QImage plotAsShown(results::RForm &r)
{
    QImage image(r.Plot->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    r.plotView().render(painter);
    return image;
}

} // namespace

TEST(ResultsExport, SavedPictureIsThePlotAsShownAndTheCommandLinesPicture)
{
    Shown s;
    ASSERT_TRUE(s.dialogs.messages.empty()) << s.dialogs.messages.front();
    results::RForm &r = s.r();
    ASSERT_EQ(r.view().nPlotCol, 2);
    // The white dot on the last iteration (a click on the last cell), as the command line has it.
    r.plotDriver().plot(2, 600);

    // The chooser opens in the browser's folder on "<file>-<column>.png"; the ending is added.
    const fs::path saved = s.folder.path() / "plot";
    s.dialogs.saveAnswers.push_back(saved.string());
    r.SavePictureAct->trigger();
    ASSERT_EQ(s.dialogs.saveStarts.size(), 1u);
    EXPECT_EQ(fs::path(s.dialogs.saveStarts[0]).filename(), "resid-Ux.png");
    EXPECT_EQ(s.dialogs.saveFilters[0], "PNG pictures (*.png)");
    const QImage window(QString::fromStdString(saved.string() + ".png"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window.convertToFormat(QImage::Format_RGB32), plotAsShown(r));

    // The command line draws the same pixels without a display.
    const fs::path cli = s.folder.path() / "cli.png";
    const test::CliResult run = test::runCli(
        "stability " + test::quoted(s.source.string()) + " --ma 20 --window 100 --png " +
        test::quoted(cli.string()) + " --size " + std::to_string(window.width()) + "x" +
        std::to_string(window.height()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("picture: " + cli.string() + "\n"), std::string::npos);
    const QImage fromCli(QString::fromStdString(cli.string()));
    ASSERT_EQ(fromCli.size(), window.size());
    EXPECT_EQ(fromCli.convertToFormat(QImage::Format_RGB32), window.convertToFormat(QImage::Format_RGB32));

    // On a log scale too, for another column.
    r.LogScale_Click();
    r.view().sPlotColName = "p";   // as a click on p's last cell leaves it
    r.plotDriver().plot(3, 600);
    s.dialogs.saveAnswers.push_back((s.folder.path() / "log.PNG").string());
    r.SavePicture_Click();
    const QImage logWindow(QString::fromStdString((s.folder.path() / "log.PNG").string()));
    ASSERT_FALSE(logWindow.isNull());
    const fs::path cliLog = s.folder.path() / "cli-log.png";
    const test::CliResult logRun = test::runCli(
        "stability " + test::quoted(s.source.string()) + " --ma 20 --window 100 --column p --log --png " +
        test::quoted(cliLog.string()) + " --size " + std::to_string(logWindow.width()) + "x" +
        std::to_string(logWindow.height()));
    ASSERT_EQ(logRun.exitCode, 0) << logRun.err;
    EXPECT_EQ(QImage(QString::fromStdString(cliLog.string())).convertToFormat(QImage::Format_RGB32),
              logWindow.convertToFormat(QImage::Format_RGB32));
}

TEST(ResultsExport, PictureAtASizeDrawsTheSameViewAndBadSizesAreRefused)
{
    Shown s;
    results::RForm &r = s.r();
    r.plotDriver().plot(2, 400, 200, 500);   // a zoomed view
    s.dialogs.inputAnswers = {"2000 by 900", "640x240"};
    s.dialogs.saveAnswers.push_back((s.folder.path() / "small.png").string());
    r.SavePictureAtSizeAct->trigger();   // the typo is refused before any chooser
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_NE(s.dialogs.messages[0].find("is not a picture size"), std::string::npos);
    EXPECT_TRUE(s.dialogs.saveStarts.empty());
    r.SavePictureAtSizeAct->trigger();
    const QImage small(QString::fromStdString((s.folder.path() / "small.png").string()));
    ASSERT_EQ(small.size(), QSize(640, 240));
    // The view stays the zoomed one, in the window and in the picture.
    EXPECT_EQ(r.LeftLab->text(), "200");
    results::ResultsView view = r.view();
    results::PlotView alone(s.w->monitorData(), view,
                            [&r] { return r.bandBoxes(); });
    alone.showBands(r.bandBoxes());
    EXPECT_EQ(small.convertToFormat(QImage::Format_RGB32), alone.picture(QSize(640, 240), 2, 400, 200, 500));
}

TEST(ResultsExport, TableGoesToTheClipboardAndToAFileAsCsv)
{
    Shown s;
    results::RForm &r = s.r();
    const std::string csv = model::resultsTableCsv(s.w->monitorData());
    r.CopyTableAct->trigger();
    EXPECT_EQ(s.platform->clipboard, csv);
    EXPECT_EQ(csv.substr(0, csv.find(',')), "title");

    s.dialogs.saveAnswers.push_back((s.folder.path() / "table").string());
    r.SaveTable_Click();
    EXPECT_EQ(fs::path(s.dialogs.saveStarts.back()).filename(), "resid-results.csv");
    std::ifstream in(s.folder.path() / "table.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv);

    r.CopyPictureAct->trigger();
    EXPECT_EQ(s.platform->clipboardImage, plotAsShown(r));

    // A folder that is not there: a message, and the file saved before stays as it was.
    s.dialogs.saveAnswers.push_back((s.folder.path() / "no such folder" / "t.csv").string());
    r.SaveTable_Click();
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].rfind("The table could not be saved to '", 0), 0u);
    EXPECT_TRUE(fs::exists(s.folder.path() / "table.csv"));
}

TEST(ResultsExport, MenusShortcutsAndTheLogScaleKeptWhileTheWindowIsClosed)
{
    Shown s;
    results::RForm &r = s.r();
    EXPECT_EQ(r.SavePictureAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(r.CopyTableAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(r.CopyPictureAct->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QStringList plotMenu;
    const std::unique_ptr<QMenu> menu = r.exportMenu(false);
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            plotMenu << a->text();
    EXPECT_EQ(plotMenu, QStringList({"Save picture...", "Save picture at a size...", "Copy picture",
                                     "Log scale", "Desktop notifications", "Copy table", "Save table...", "Save data..."}));

    // Ctrl+C in the results text: its selection when there is one, else the window's Copy table.
    QKeyEvent copyKey(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(r.rTB, &copyKey);
    EXPECT_FALSE(copyKey.isAccepted());
    QTextCursor selection = r.rTB->textCursor();
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    r.rTB->setTextCursor(selection);
    QKeyEvent copySelection(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(r.rTB, &copySelection);
    EXPECT_TRUE(copySelection.isAccepted());
    selection.clearSelection();
    r.rTB->setTextCursor(selection);

    r.plotDriver().plot(3, 600);
    r.LogScaleAct->trigger();
    EXPECT_TRUE(r.view().logScale);
    EXPECT_TRUE(r.plotDriver().state().axis.log);
    r.close();
    s.w->results().showResults();
    EXPECT_TRUE(s.r().LogScaleAct->isChecked());
    EXPECT_TRUE(s.r().view().logScale);
    r.LogScale_Click();
    EXPECT_FALSE(r.plotDriver().state().axis.log);
}

TEST(ResultsExport, NothingPlottedYetIsSaidAndNothingIsWritten)
{
    ScopedSeparators us{".", ","};
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    test::ScriptedPlatform platform(folder.str());
    app::YPlusFrm w(dialogs, platform);
    results::RForm &r = w.results();
    dialogs.saveAnswers.push_back((folder.path() / "x.png").string());
    r.SavePicture_Click();
    r.CopyTable_Click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], "Nothing is plotted yet, so there is no picture to save or copy.");
    EXPECT_EQ(dialogs.messages[1], "There is no results table yet.");
    EXPECT_TRUE(dialogs.saveStarts.empty());
    EXPECT_TRUE(platform.clipboard.empty());
}

TEST(ResultsExport, CommandLinePictureDrawsTheRawCurveAndTheTrendInItsBandColours)
{
    ScopedSeparators us{".", ","};
    test::TempDir dir;
    // k wanders outside every range for 300 iterations, then settles through the bands.
    const fs::path csv = dir.path() / "k.csv";
    {
        std::ofstream out(csv);
        out << "Time (s),Ux,k\n";
        for (int i = 1; i <= 700; ++i) {
            const double swing = i < 300 ? 0.3 : 0.3 * std::exp(-(i - 300) / 50.0);
            out << i << ",1," << 1 + swing * std::sin(i / 9.0) << "\n";
        }
    }
    const fs::path png = dir.path() / "k.png";
    const test::CliResult run = test::runCli("stability " + test::quoted(csv.string()) +
                                             " --ma 20 --window 100 --column k --png " +
                                             test::quoted(png.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), results::PlotView::designedSize());

    // The analysis of the same file, and where the picture puts its iterations and values.
    session::MonitoringSession session(dir.str());
    model::MonParmTexts boxes = model::defaultMonParmTexts();
    boxes.MAits = "20";
    boxes.PEits = "100";
    ASSERT_EQ(session.analyseFile(csv.string(), *model::checkMonParms(boxes).values, ui::localDateText).kind,
              session::TickOutcome::Kind::Analysed);
    const model::DataSet &d = session.data();
    results::ResultsView view;
    view.sPlotColName = "k";
    results::BandBoxes bands{model::kBandPalette, boxes.pct};
    results::PlotView plot(d, view, [bands] { return bands; });
    plot.showBands(bands);
    ASSERT_EQ(plot.picture(image.size(), 3), image);
    const ui::ScaleMapping m = plot.Plot->mapping();
    const double flipY = plot.driver().state().dFlipY;

    int yellow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            yellow += image.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(yellow, 300);

    // The trend's pixel at an iteration has the colour of its band (black outside every range).
    int checked = 0, matched = 0, black = 0;
    for (int32_t i = 130; i < 680; i += 11) {
        const int x = static_cast<int>(std::nearbyint(m.toPixelX(i)));
        const int y = static_cast<int>(std::nearbyint(m.toPixelY(flipY - d.MAval.at(3, i))));
        const auto colour = [&](int32_t at) {
            const int band = d.BandAt.at(3, at);
            return ui::fromVbColor(model::kBandPalette[static_cast<std::size_t>(band)]).rgb();
        };
        ++checked;
        const QRgb shown = image.pixel(x, y);
        if (shown == colour(i) || shown == colour(i + 1))
            ++matched;
        black += d.BandAt.at(3, i) == model::kOutsideBands && shown == qRgb(0, 0, 0);
    }
    // A band dot, or the settled raw curve drawn over the trend, may lie on a few points.
    EXPECT_GE(matched, checked - 4);
    EXPECT_GT(black, 10);
}

TEST(ResultsExport, AFullDiskKeepsTheEarlierTableAndPictureAndSaysSo)
{
    test::SmallDisk disk;
    if (!disk.ok())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    Shown s;
    results::RForm &r = s.r();
    const fs::path table = disk.path() / "t.csv", picture = disk.path() / "t.png";
    std::ofstream(table, std::ios::binary) << "earlier table\r\n";
    std::ofstream(picture, std::ios::binary) << "earlier picture";
    disk.fill();
    s.dialogs.saveAnswers.push_back(table.string());
    r.SaveTable_Click();
    s.dialogs.saveAnswers.push_back(picture.string());
    r.SavePicture_Click();
    ASSERT_EQ(s.dialogs.messages.size(), 2u);
    EXPECT_EQ(s.dialogs.messages[0],
              "The table could not be saved to '" + table.string() + "': No space left on device");
    EXPECT_EQ(s.dialogs.messages[1], "The picture could not be saved to '" + picture.string() +
                                         "': No space left on device");
    EXPECT_EQ(test::readFile(table), "earlier table\r\n");
    EXPECT_EQ(test::readFile(picture), "earlier picture");
}

// A monitored csv file's values are saved as the window holds them, under a name that is not the
// file's own.
TEST(ResultsExport, SaveDataOfACsvFileIsItsValues)
{
    Shown s;
    const fs::path saved = s.folder.path() / "values.csv";
    s.dialogs.saveAnswers.push_back(saved.string());
    s.r().SaveDataAct->trigger();
    ASSERT_EQ(s.dialogs.saveStarts.size(), 1u);
    EXPECT_EQ(fs::path(s.dialogs.saveStarts[0]).filename(), "resid-data.csv");
    const std::string text = test::readFile(saved);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Time (s),Ux,p");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 601);
    EXPECT_TRUE(s.dialogs.messages.empty());
}
