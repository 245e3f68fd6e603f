#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>

#include "app/YPlusFrm.h"
#include "session/FolderWatch.h"
#include "common/Locale.h"
#include "results/RForm.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/PictureArea.h"
#include "ui/QtDialogs.h"
#include "ui/RichTextBox.h"
#include "ui/ScaleMapping.h"
#include "results/PlotDriver.h"
#include "ui/TextBox.h"
#include "ui/VbColor.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// The program folder as a user has it after the first run (so the parameter defaults apply),
// with monitoring switched on and the timer left to the test.
struct Watching {
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;

    Watching()
    {
        fs::create_directory(folder.path() / "OldCSVs");
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        w->CSVlookTimer->stop();
        w->show();
        w->minWhileMon->setChecked(false);
        // The quiet period has tests of its own; here a file settles on its second tick.
        w->folderWatch().setQuietPeriod({});
        w->BeginMonitoring_Click();
    }
    void drop(const std::string &fixture, const std::string &as = {})
    {
        fs::copy_file(fs::path(KORVANE_TEST_DATA) / "monitor" / fixture,
                      folder.path() / (as.empty() ? fixture : as));
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            w->CSVlookTimer_Timer();
    }
    void params(const char *ma, const char *pe)
    {
        w->MAitsTB->setText(ma);
        w->PEitsTB->setText(pe);
    }
    std::string shownText() const
    {
        const std::string text = w->results().rTB->text().toStdString();
        return std::regex_replace(text, std::regex("dated: [^\r]* containing"), "dated: D containing");
    }
    // A picture of the results window as the user sees it, for a look by eye.
    void screenshot(const std::string &name)
    {
        QDir().mkpath(KORVANE_SHOTS);
        w->results().grab().save(QString(KORVANE_SHOTS) + "/" + QString::fromStdString(name));
    }
    std::vector<std::string> archived() const
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(folder.path() / "OldCSVs"))
            if (e.path().filename().string()[0] != '.') // the monitoring lock is no archive
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::string crlf(const std::string &lf) { return std::regex_replace(lf, std::regex("\n"), "\r\n"); }

} // namespace

TEST(FolderWatchCycle, AResidualFileGoesFromTheFolderToTheColouredTableAndThePlot)
{
    ScopedSeparators us(".", ",");
    Watching m;
    m.params("2", "2");
    m.drop("resid.csv");
    m.ticks(1);
    EXPECT_FALSE(m.w->hasResultsWindow() && m.w->results().isVisible());  // settling
    m.ticks(1);
    ASSERT_TRUE(m.dialogs.messages.empty()) << m.dialogs.messages.front();
    EXPECT_FALSE(fs::exists(m.folder.path() / "resid.csv"));
    results::RForm &r = m.w->results();
    EXPECT_TRUE(r.isVisible());
    const std::string expected = crlf(
        "Sim Run ID = unknown\n"
        "From CSV file: 'resid' dated: D containing 12 iterations.\n"
        "Showing % stable values over 2 iterations using a moving average over 2 iterations.\n"
        "  Ux 10.00_0%at2i                                                               10.00_0%at3i    10.00_0%at12i     \n"
        "  p  2.000_50%at2i                                                              2.000_0%at4i    2.000_0%at12i     \n"
        "  k  1.128_3.3%at2i 1.070_8.8%at3i 1.021_4.8%at5i 1.012_2.7%at6i 1.006_1.5%at7i 1.004_0.81%at8i 1.000_0.075%at12i \n"
        "\n");
    ASSERT_EQ(m.shownText(), expected);

    // Every character of the table: coloured exactly inside the cells of bands 4..0.
    const int32_t red = ui::vbRgb(255, 0, 0), pink = ui::vbRgb(255, 128, 255),
                  blue = ui::vbRgb(0, 0, 255), teal = ui::vbRgb(0, 192, 192),
                  green = ui::vbRgb(0, 192, 0);
    const std::map<std::string, int32_t> coloured = {
        {"10.00_0%at3i", green}, {"2.000_0%at4i", green},  {"1.070_8.8%at3i", red},
        {"1.021_4.8%at5i", pink}, {"1.012_2.7%at6i", blue},  {"1.006_1.5%at7i", teal},
        {"1.004_0.81%at8i", green}};
    const std::string text = r.rTB->text().toStdString();
    const std::size_t tableStart = text.find("  Ux");
    std::vector<int32_t> want(text.size(), -1);
    for (const auto &[cell, colour] : coloured) {
        const auto at = text.find(cell, tableStart);
        ASSERT_NE(at, std::string::npos) << cell;
        // A cell is padded to its column's width; only the one space after it stays plain.
        std::size_t end = at + cell.size();
        while (end + 1 < text.size() && text[end] == ' ' && text[end + 1] == ' ')
            ++end;
        std::fill(want.begin() + at, want.begin() + end, colour);
    }
    const std::vector<int32_t> bands = {red, pink, blue, teal, green};
    for (std::size_t i = tableStart; i + 4 < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n')
            continue;
        r.rTB->setSelStart(static_cast<int>(i));
        r.rTB->setSelLength(1);
        const int32_t back = r.rTB->selBackColor();
        if (want[i] >= 0) {
            EXPECT_EQ(back, want[i]) << "at " << i << " '" << text[i] << "'";
        } else {
            EXPECT_EQ(std::count(bands.begin(), bands.end(), back), 0) << "at " << i;
        }
        if (want[i] == blue) {
            EXPECT_EQ(r.rTB->selColor(), ui::vbRgb(255, 255, 255)) << "at " << i;
        }
    }

    // The first shown column is plotted: its trend line is drawn in the plot.
    EXPECT_EQ(m.w->results().view().nPlotCol, 2);
    EXPECT_FALSE(r.Plot->image().isNull());
    // The plotted range is read out by assistive technology, not only its name.
    QAccessibleInterface *right = QAccessible::queryAccessibleInterface(r.RightLab);
    EXPECT_EQ(right->text(QAccessible::Name), "Last plotted iteration");
    EXPECT_EQ(right->text(QAccessible::Value).trimmed(), "12");
    m.screenshot("results-resid.png");
}

TEST(FolderWatchCycle, ATrendOutsideEveryRangeIsDrawnBlack)
{
    ScopedSeparators us(".", ",");
    Watching m;
    m.params("2", "2");
    // Ux doubles every iteration: its trend moves far more than 16 % within any window.
    std::string text = "Time (s),Ux\n";
    for (int r = 1; r <= 12; ++r)
        text += std::to_string(r) + "," + std::to_string(1 << r) + "\n";
    m.folder.write("grow.csv", text);
    m.ticks(2);
    ASSERT_TRUE(m.dialogs.messages.empty()) << m.dialogs.messages.front();
    const model::DataSet &d = m.w->monitorData();
    results::RForm &r = m.w->results();
    const ui::ScaleMapping map = r.Plot->mapping();
    const double flip = r.plotDriver().state().dFlipY;
    for (int i = 6; i <= 11; ++i) {
        ASSERT_EQ(d.BandAt.at(2, i), 5) << i;
        const QColor c = r.Plot->image().pixelColor(
            static_cast<int>(std::nearbyint(map.toPixelX(i))),
            static_cast<int>(std::nearbyint(map.toPixelY(flip - d.MAval.at(2, i)))));
        EXPECT_EQ(c, QColor(Qt::black)) << "iteration " << i;
    }
    m.screenshot("results-outside-every-range.png");
}

TEST(FolderWatchCycle, ForceAndCoefficientFilesShowTheirAnalysedColumns)
{
    ScopedSeparators us(".", ",");
    Watching m;
    m.drop("force.csv");
    m.ticks(2);
    ASSERT_TRUE(m.dialogs.messages.empty()) << m.dialogs.messages.front();
    const std::string force = m.shownText();
    EXPECT_NE(force.find("You wanted % over 500 iterations, but there is only enough data to show "
                         "% over 5 iterations using a moving average over 5 iterations.\r\n"
                         "Columns left out of the table (a \"force\" file): 'POS_X', 'POS_Y', 'POS_Z', "
                         "'CofR_X', 'CofR_Y', 'CofR_Z', 'PRESSURE_MOMENT_X', 'PRESSURE_MOMENT_Y', "
                         "'PRESSURE_MOMENT_Z', 'VISCOUS_MOMENT_X', 'VISCOUS_MOMENT_Y', 'VISCOUS_MOMENT_Z'\r\n"
                         "  PRESSURE_FORCE_X   78.71_11%at5i     79.53_4.0%at7i 79.83_2.6%at9i"),
              std::string::npos) << force;
    EXPECT_EQ(force.find("MOMENT", force.find("  PRESSURE_FORCE_X")), std::string::npos);
    EXPECT_FALSE(fs::exists(m.folder.path() / "force.csv"));
    m.screenshot("results-force.png");

    m.params("3", "3");
    m.drop("coeff.csv");
    m.ticks(2);
    EXPECT_EQ(m.shownText(),
              crlf("Sim Run ID = unknown\n"
                   "From CSV file: 'coeff' dated: D containing 8 iterations.\n"
                   "Showing % stable values over 3 iterations using a moving average over 3 iterations.\n"
                   "Columns left out of the table (a \"coeff\" file): 'FORCE_COEFFICIENT_CLF'\n"
                   "  FORCE_COEFFICIENT_CD 0.3146_3.3%at3i   0.3073_5.8%at4i   0.3036_5.0%at5i  0.3009_2.1%at7i 0.3005_1.1%at8i    0.3005_1.1%at8i \n"
                   "  FORCE_COEFFICIENT_CL -0.095_16%at3i  -0.09875_7.6%at5i -0.09969_3.8%at7i -0.1002_1.9%at8i                   -0.1002_1.9%at8i \n"
                   "\n"));
    EXPECT_EQ(m.w->monitorData().sCSVfile, "coeff.csv");
    m.screenshot("results-coeff.png");
}

TEST(FolderWatchCycle, UnusableFilesAreArchivedUnderUniqueNames)
{
    ScopedSeparators us(".", ",");
    Watching m;
    m.drop("wall.csv");      // a y+ file is of no monitored kind: archived without a word
    m.ticks(2);
    m.drop("wall.csv");
    m.ticks(2);
    EXPECT_TRUE(m.dialogs.messages.empty());
    m.drop("short.csv");
    m.ticks(2);
    m.folder.write("empty.csv", "");
    m.ticks(2);
    EXPECT_EQ(m.archived(), (std::vector<std::string>{"empty.csv", "short.csv", "wall-2.csv", "wall.csv"}));
    ASSERT_EQ(m.dialogs.messages.size(), 2u);
    EXPECT_EQ(m.dialogs.messages[0], "There are only 3 iterations of data in the file and we are "
                                     "looking for 500 iteration stable results so I skipped this file");
    EXPECT_EQ(m.dialogs.messages[1], "There are only 0 iterations of data in the file and we are "
                                     "looking for 500 iteration stable results so I skipped this file");
    EXPECT_EQ(m.w->monitoring(), true);
}

TEST(FolderWatchCycle, ARefusedFileLeavesTheShownResultsAndTheHeldDataAsTheyWere)
{
    ScopedSeparators us(".", ",");
    Watching m;
    m.params("3", "3");
    m.drop("coeff.csv");
    m.ticks(2);
    ASSERT_TRUE(m.dialogs.messages.empty());
    results::RForm &r = m.w->results();
    const std::string shown = m.shownText();
    const QImage plot = r.Plot->image();
    const auto column = m.w->results().view().nPlotCol;
    ASSERT_FALSE(fs::exists(m.folder.path() / "coeff.csv"));  // memory holds the only copy

    m.drop("short.csv");   // 3 data lines: too short
    m.ticks(2);
    m.drop("wall.csv");    // no monitored kind
    m.ticks(2);
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.dialogs.messages[0], "There are only 3 iterations of data in the file and we are "
                                     "looking for 3 iteration stable results so I skipped this file");
    EXPECT_EQ(m.archived(), (std::vector<std::string>{"short.csv", "wall.csv"}));
    EXPECT_EQ(m.shownText(), shown);
    EXPECT_EQ(r.Plot->image(), plot);
    EXPECT_EQ(m.w->monitorData().sCSVfile, "coeff.csv");
    EXPECT_EQ(m.w->monitorData().nRows, 8);
    EXPECT_EQ(m.w->results().view().nPlotCol, column);

    // APPLY still works on the coefficient data.
    m.params("3", "4");
    m.w->ApplyMONparms_Click();
    ASSERT_EQ(m.dialogs.messages.size(), 1u) << m.dialogs.messages.back();
    EXPECT_NE(m.shownText().find("From CSV file: 'coeff' dated: D containing 8 iterations.\r\n"
                                 "Showing % stable values over 4 iterations"),
              std::string::npos) << m.shownText();
}

TEST(FolderWatchCycle, AFileStillBeingWrittenWaitsAndMonitoringOffTouchesNothing)
{
    ScopedSeparators us(".", ",");
    Watching m;
    m.params("2", "2");
    const std::string full = test::readFile(fs::path(KORVANE_TEST_DATA) / "monitor/resid.csv");
    m.folder.write("resid.csv", full.substr(0, full.size() / 2));
    m.ticks(1);
    m.folder.write("resid.csv", full.substr(0, full.size() - 10));
    m.ticks(1);
    EXPECT_TRUE(fs::exists(m.folder.path() / "resid.csv"));  // it grew since the last tick
    m.folder.write("resid.csv", full);
    m.ticks(1);
    EXPECT_TRUE(fs::exists(m.folder.path() / "resid.csv"));
    m.ticks(1);
    EXPECT_FALSE(fs::exists(m.folder.path() / "resid.csv"));
    EXPECT_NE(m.shownText().find("containing 12 iterations"), std::string::npos);

    m.w->BeginMonitoring_Click();  // off
    m.drop("coeff.csv");
    m.ticks(3);
    EXPECT_TRUE(fs::exists(m.folder.path() / "coeff.csv"));
    EXPECT_EQ(m.w->monitorData().sCSVfile, "resid.csv");
}

TEST(FolderWatchCycle, ApplyRebuildsTheResultsFromMemoryWithoutTouchingTheFolder)
{
    ScopedSeparators us(".", ",");
    Watching m;
    m.params("2", "2");
    m.drop("resid.csv");
    m.ticks(2);
    m.w->BeginMonitoring_Click();  // off: only APPLY runs the cycle now
    m.drop("coeff.csv");
    m.params("3", "4");
    m.w->ApplyMONparms_Click();
    EXPECT_TRUE(m.dialogs.messages.empty());
    EXPECT_TRUE(fs::exists(m.folder.path() / "coeff.csv"));
    const std::string text = m.shownText();
    EXPECT_NE(text.find("From CSV file: 'resid' dated: D containing 12 iterations.\r\nShowing % "
                        "stable values over 4 iterations using a moving average over 3 iterations."),
              std::string::npos) << text;
    EXPECT_EQ(m.w->monitorData().nMAits, 3);
    EXPECT_EQ(m.w->applyingParms(), false);
    EXPECT_NE(m.w->results().view().nPlotCol, 0);
}

TEST(FolderWatchCycle, AFileThatCannotBeArchivedStopsMonitoringWithOneMessage)
{
    ScopedSeparators us(".", ",");
    Watching m;
    fs::remove_all(m.folder.path() / "OldCSVs");
    m.drop("wall.csv");
    m.ticks(4);
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_NE(m.dialogs.messages[0].find("wall.csv"), std::string::npos);
    EXPECT_EQ(m.w->monitoring(), false);
    EXPECT_TRUE(fs::exists(m.folder.path() / "wall.csv"));
}

// An OpenFOAM case followed beside the drop folder: its data sets in the chooser, the chosen one
// shown as a csv file is, refreshed as its file grows with the column and the view kept.
TEST(FollowedCase, AGrowingCoefficientFileRefreshesTheTableAndExtendsTheWholeView)
{
    ScopedSeparators us(".", ",");
    test::ScriptedDialogs dialogs;
    test::TempDir home, caseDir;
    fs::create_directory(home.path() / "OldCSVs");
    test::ScriptedPlatform platform(home.str());
    app::YPlusFrm w(dialogs, platform);
    w.CSVlookTimer->stop();
    w.show();
    w.minWhileMon->setChecked(false);
    w.MAitsTB->setText("5");
    w.PEitsTB->setText("10");

    const fs::path coeffs = caseDir.path() / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    const fs::path probe = caseDir.path() / "postProcessing" / "probes" / "0" / "p";
    fs::create_directories(coeffs.parent_path());
    fs::create_directories(probe.parent_path());
    const auto append = [](const fs::path &file, const std::string &text) {
        std::ofstream(file, std::ios::app | std::ios::binary) << text;
    };
    const auto rows = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += std::to_string(i) + "\t" + std::to_string(0.5 + 1.0 / i) + "\t" +
                    std::to_string(0.1 * (i % 3)) + "\n";
        return text;
    };
    append(coeffs, "# Force coefficients\n# Time          \tCd\tCl\n" + rows(1, 40));
    append(probe, "# Probe 0 (0 0 0)\n# Time 0\n1 5\n2 6\n");

    dialogs.folderAnswers.push_back(caseDir.str());
    w.WatchCase_Click();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    EXPECT_EQ(w.CaseLab->text().toStdString(), caseDir.str());
    results::RForm &r = w.results();
    ASSERT_TRUE(r.isVisible());
    ASSERT_EQ(r.DataSetBox->count(), 2);
    EXPECT_FALSE(r.DataSetBox->isHidden());
    EXPECT_EQ(r.DataSetBox->itemText(0).toStdString(), "forceCoeffs/coefficient.dat");
    EXPECT_EQ(r.DataSetBox->itemText(1).toStdString(), "probes/p: 2 iterations so far");
    const std::string first = r.rTB->text().toStdString();
    EXPECT_NE(first.find("From OpenFOAM file: 'forceCoeffs/coefficient.dat' dated: "), std::string::npos);
    EXPECT_NE(first.find("containing 40 iterations."), std::string::npos);
    EXPECT_NE(first.find("  Cd "), std::string::npos);
    EXPECT_EQ(r.view().nPlotCol, 2);   // the first analysed column is plotted at once
    EXPECT_EQ(r.RightLab->text(), "40");

    // Plot Cl, marked at iteration 20, over the whole data; the file grows by 20 rows.
    r.view().sPlotColName = "Cl";
    r.plotDriver().plot(3, 20);
    ASSERT_EQ(r.RightLab->text(), "40");
    append(coeffs, rows(41, 60));
    w.CSVlookTimer_Timer();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    const std::string grown = r.rTB->text().toStdString();
    EXPECT_NE(grown.find("containing 60 iterations."), std::string::npos);
    EXPECT_EQ(r.view().nPlotCol, 3);
    EXPECT_EQ(r.view().nPlotIter, 20);
    EXPECT_EQ(r.RightLab->text(), "60");

    // Zoomed to 15..30 the view stays where it is while the file grows.
    r.plotDriver().plot(0, 0, 15, 30);
    append(coeffs, rows(61, 70));
    w.CSVlookTimer_Timer();
    EXPECT_NE(r.rTB->text().toStdString().find("containing 70 iterations."), std::string::npos);
    EXPECT_EQ(r.LeftLab->text(), "15");
    EXPECT_EQ(r.RightLab->text(), "30");

    // A data set too short to analyse says so in its entry, never in a message box.
    r.DataSetBox->activated(1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(r.DataSetBox->currentIndex(), 0);
    QDir().mkpath(KORVANE_SHOTS);
    r.grab().save(QString(KORVANE_SHOTS) + "/followed-case.png");
}

// A batch of unusable files while the user reads the first box: the folder watch goes on, and
// every later refusal is listed in that one box by its file.
TEST(FolderWatchCycle, RefusalsWhileABoxIsOpenAreListedInIt)
{
    Watching m;
    const std::vector<std::string> names{"e1.csv", "e2.csv", "e3.csv", "e4.csv", "e5.csv"};
    for (const std::string &name : names)
        m.folder.write(name, "");
    m.dialogs.whileMessageOpen = [&] { m.ticks(8); };
    m.ticks(2);
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    const std::string &box = m.dialogs.messages[0];
    for (std::size_t k = 1; k < names.size(); ++k)
        EXPECT_NE(box.find("'" + names[k] + "': "), std::string::npos) << names[k];
    for (const std::string &name : names)
        EXPECT_TRUE(fs::exists(m.folder.path() / "OldCSVs" / name)) << name;
    EXPECT_TRUE(m.w->monitoring());
}

namespace {

// The message boxes of the program that are shown now.
std::vector<QMessageBox *> openBoxes()
{
    std::vector<QMessageBox *> boxes;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            boxes.push_back(box);
    return boxes;
}

std::size_t csvFilesIn(const fs::path &folder)
{
    std::size_t n = 0;
    for (const auto &e : fs::directory_iterator(folder))
        n += e.path().extension() == ".csv";
    return n;
}

} // namespace

// With the program's own Qt box, not the scripted one: a box opened by a tick must hand the
// control back at once. A modal box would run its own event loop inside the timer's handler, and
// Qt does not fire a timer again while its handler runs: the watch would stand still until OK.
TEST(FolderWatchCycle, TheRealMessageBoxLeavesTheWatchGoingOnAndListsWhatItRefusesMeanwhile)
{
    ScopedSeparators us(".", ",");
    test::TempDir folder;
    fs::create_directory(folder.path() / "OldCSVs");
    ui::QtDialogs dialogs;
    test::ScriptedPlatform platform(folder.str());
    app::YPlusFrm w(dialogs, platform);
    dialogs.setOwner(&w);
    w.CSVlookTimer->stop();
    w.show();
    w.minWhileMon->setChecked(false);
    w.folderWatch().setQuietPeriod({});
    w.BeginMonitoring_Click();
    w.MAitsTB->setText("2");
    w.PEitsTB->setText("2");

    // Should a box wait for its OK inside a tick, its event loop runs this: it closes the box
    // (so that the test ends) and says so.
    bool inTick = false, boxWaitedInTick = false;
    QTimer guard;
    guard.setInterval(0);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (!inTick)
            return;
        for (QMessageBox *box : openBoxes()) {
            box->done(QMessageBox::Ok);
            boxWaitedInTick = true;
        }
    });
    guard.start();
    const auto tick = [&] {
        inTick = true;
        w.CSVlookTimer_Timer();
        inTick = false;
    };

    // 25 empty files (each refused), and a good one among them.
    for (int k = 1; k <= 25; ++k)
        folder.write("e" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".csv", "");
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "monitor" / "resid.csv", folder.path() / "m.csv");
    const std::size_t dropped = csvFilesIn(folder.path());
    tick();   // first seen
    tick();   // e01 refused: the box opens
    EXPECT_FALSE(boxWaitedInTick);
    ASSERT_EQ(openBoxes().size(), 1u);
    QMessageBox *box = openBoxes().front();
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), "Korvane");
    const QString first = "There are only 0 iterations of data in the file and we are looking for "
                          "2 iteration stable results so I skipped this file";
    EXPECT_EQ(box->text(), first);

    // While it is open, one file a tick as before; the refusals go into the one box.
    for (std::size_t left = dropped - 1; left > 0; --left) {
        tick();
        ASSERT_EQ(csvFilesIn(folder.path()), left - 1) << "the watch stood still";
    }
    EXPECT_FALSE(boxWaitedInTick);
    ASSERT_EQ(openBoxes().size(), 1u);
    EXPECT_EQ(openBoxes().front(), box);
    EXPECT_NE(w.monitorData().sCSVfile.find("m.csv"), std::string::npos);   // analysed meanwhile
    const QString text = box->text();
    EXPECT_TRUE(text.startsWith(first + "\n\n'e02.csv': There are only 0 iterations")) << text.toStdString();
    EXPECT_TRUE(text.contains("'e11.csv': ")) << text.toStdString();   // 10 listed after the first
    EXPECT_FALSE(text.contains("'e12.csv'")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\n\n... and 14 more messages about files since this box opened (files "
                              "that were refused are in OldCSVs)."))
        << text.toStdString();
    QDir().mkpath(KORVANE_SHOTS);
    w.grab().save(QString(KORVANE_SHOTS) + "/watch-with-box-main.png");
    box->grab().save(QString(KORVANE_SHOTS) + "/watch-with-box.png");

    // Once it is closed, the next refusal opens a box of its own.
    box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openBoxes().empty());
    folder.write("late.csv", "");
    tick();
    tick();
    ASSERT_EQ(openBoxes().size(), 1u);
    EXPECT_EQ(openBoxes().front()->text(), first);
    EXPECT_FALSE(boxWaitedInTick);
    for (QMessageBox *open : openBoxes())
        open->done(QMessageBox::Ok);
    EXPECT_TRUE(w.monitoring());
}
