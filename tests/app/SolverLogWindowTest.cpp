// A solver log in the windows: chosen in the file list or dropped into the drop folder, its
// residuals open on the log scale with powers of ten on the axis; its events show in a status
// line, as marks on the plot and after the results table; a fatal error is said at once; and the
// desktop is told of the run's end and errors only when the user asked for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "results/StopControl.h"
#include "session/FolderWatch.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/DirList.h"
#include "ui/ElidedLabel.h"
#include "ui/FileList.h"
#include "ui/PictureArea.h"
#include "ui/RichTextBox.h"
#include "ui/TextBox.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

std::string realLog()
{
    std::ifstream in(fs::path(KORVANE_TEST_DATA) / "foam" / "solverlogs" / "v1912-simpleFoam-pitzDaily-40it.log",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log up to (not with) the line "Time = <step>".
std::string logBefore(int step)
{
    const std::string log = realLog();
    return log.substr(0, log.find("\nTime = " + std::to_string(step) + "\n") + 1);
}

struct Window {
    test::TempDir home, logs;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;

    Window()
    {
        fs::create_directory(home.path() / "OldCSVs");
        platform = std::make_unique<test::ScriptedPlatform>(home.str());
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        w->CSVlookTimer->stop();
        w->show();
        w->minWhileMon->setChecked(false);
        w->folderWatch().setQuietPeriod({});
        w->MAitsTB->setText("5");
        w->PEitsTB->setText("10");
    }
    void write(const std::string &name, const std::string &text, bool append = false)
    {
        std::ofstream(logs.path() / name, append ? std::ios::app | std::ios::binary : std::ios::binary) << text;
    }
    // A click on the file in the main window's file list.
    void choose(const std::string &name)
    {
        w->Dir1->setPath(QString::fromStdString(logs.str()));
        ASSERT_TRUE(w->File1->setFileName(QString::fromStdString(name))) << name;
        w->File1_Click();
    }
    results::RForm &r() { return w->results(); }
    std::string text() { return r().rTB->text().toStdString(); }
    std::string status() { return r().EventLab->isHidden() ? "" : r().EventLab->text().toStdString(); }
    std::vector<std::string> entries()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < r().DataSetBox->count(); ++i)
            texts.push_back(r().DataSetBox->itemText(i).toStdString());
        return texts;
    }
    void chooseEntry(const std::string &text)
    {
        const int index = r().DataSetBox->findText(QString::fromStdString(text));
        ASSERT_GE(index, 0) << text;
        emit r().DataSetBox->activated(index);
    }
    void shot(const std::string &name)
    {
        QDir().mkpath(QStringLiteral(KORVANE_SHOTS));
        r().grab().save(QStringLiteral(KORVANE_SHOTS) + "/" + QString::fromStdString(name));
    }
};

// The pixels of the plot's column at x (scale units) that have the colour.
int pixelsOfColour(ui::PictureArea &plot, double x, QColor colour)
{
    const QImage image = plot.grabComposite();
    const int px = static_cast<int>(std::lround(plot.mapping().toPixelX(x)));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += QColor(image.pixel(px, y)) == colour;
    return n;
}

} // namespace

TEST(SolverLogWindow, ALogChosenInTheFileListOpensOnTheLogScaleWithItsEventsMarked)
{
    ScopedSeparators us(".", ",");
    Window s;
    s.write("log.simpleFoam", realLog());
    s.write("notes.txt", "not listed");
    s.choose("log.simpleFoam");
    // The file list offers the log beside the csv files.
    EXPECT_TRUE(s.w->File1->fileNames().contains("log.simpleFoam"));
    EXPECT_FALSE(s.w->File1->fileNames().contains("notes.txt"));
    ASSERT_TRUE(s.dialogs.messages.empty()) << s.dialogs.messages.front();

    results::RForm &r = s.r();
    ASSERT_TRUE(r.isVisible());
    EXPECT_NE(s.text().find("log.simpleFoam: residuals"), std::string::npos);
    EXPECT_NE(s.text().find("containing 40 iterations."), std::string::npos);
    EXPECT_TRUE(r.view().logScale);
    EXPECT_TRUE(r.LogScaleAct->isChecked());
    EXPECT_TRUE(r.plotDriver().state().axis.log);
    // Every data set of the log is in the chooser.
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"log.simpleFoam: bounding: 3 iterations so far",
                                                     "log.simpleFoam: continuity", "log.simpleFoam: residuals",
                                                     "log.simpleFoam: run time"}));

    // The run's end: the status line, a mark at its iteration with the text as its tooltip, the
    // list after the table.
    EXPECT_EQ(s.status(), "log.simpleFoam: Time = 40: End");
    ASSERT_EQ(r.view().events.size(), 1u);
    EXPECT_EQ(r.view().events[0].iteration, 40);
    EXPECT_NE(s.text().find("Events of the solver log:\r\n  log.simpleFoam: Time = 40: End"), std::string::npos);
    r.showEventTip(40.05);
    EXPECT_EQ(r.Plot->toolTip().toStdString(), "log.simpleFoam: Time = 40: End");
    r.showEventTip(30);
    EXPECT_TRUE(r.Plot->toolTip().isEmpty());
    EXPECT_GT(pixelsOfColour(*r.Plot, 40, QColor(110, 60, 170)), r.Plot->height() / 3);

    s.shot("solver-log-residuals.png");
    r.resize(700, 400);
    r.resizeResults();
    EXPECT_TRUE(r.plotDriver().state().axis.log);
    s.shot("solver-log-residuals-700x400.png");

    // The run time data set is plotted as it is; the residuals keep their log scale.
    s.chooseEntry("log.simpleFoam: run time");
    EXPECT_FALSE(r.view().logScale);
    s.chooseEntry("log.simpleFoam: continuity");
    EXPECT_TRUE(r.view().logScale);
}

TEST(SolverLogWindow, TheUsersLogScaleChoiceStandsWhileTheLogGrows)
{
    ScopedSeparators us(".", ",");
    Window s;
    s.write("log.simpleFoam", logBefore(26));
    s.choose("log.simpleFoam");
    results::RForm &r = s.r();
    ASSERT_TRUE(r.view().logScale);
    r.LogScale_Click();   // Ctrl+L
    ASSERT_FALSE(r.view().logScale);
    const std::string log = realLog();
    s.write("log.simpleFoam", log.substr(logBefore(26).size()), true);
    s.w->CSVlookTimer_Timer();
    ASSERT_NE(s.text().find("containing 40 iterations."), std::string::npos);
    EXPECT_FALSE(r.view().logScale);
    EXPECT_FALSE(r.plotDriver().state().axis.log);
    // Another data set and back: the choice for the residuals is remembered.
    s.chooseEntry("log.simpleFoam: continuity");
    EXPECT_TRUE(r.view().logScale);
    s.chooseEntry("log.simpleFoam: residuals");
    EXPECT_FALSE(r.view().logScale);
}

TEST(SolverLogWindow, AFatalErrorWhileFollowingIsSaidAtOnceAndTheDataStay)
{
    ScopedSeparators us(".", ",");
    Window s;
    s.write("log.simpleFoam", logBefore(26));
    s.choose("log.simpleFoam");
    results::RForm &r = s.r();
    ASSERT_NE(s.text().find("containing 24 iterations."), std::string::npos);
    EXPECT_EQ(s.status(), "");
    EXPECT_TRUE(r.EventLab->isHidden());
    const int plotHeight = r.Plot->height();
    r.NotifyAct->setChecked(true);

    s.write("log.simpleFoam",
            "Time = 26\n\n"
            "smoothSolver:  Solving for Ux, Initial residual = 0.01, Final residual = 0.001, No Iterations 2\n\n"
            "--> FOAM FATAL ERROR: \nMaximum number of iterations exceeded\n\n"
            "    From function Foam::label Foam::GAMGSolver::solve()\n    in file GAMGSolver.C at line 180.\n\n"
            "FOAM exiting\n\n",
            true);
    s.w->CSVlookTimer_Timer();
    // The box that does not wait, the red status line, and the data read so far.
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_NE(s.dialogs.messages[0].find("Time = 26: --> FOAM FATAL ERROR"), std::string::npos);
    EXPECT_NE(s.dialogs.messages[0].find("Maximum number of iterations exceeded"), std::string::npos);
    EXPECT_EQ(s.status().rfind("log.simpleFoam: Time = 26: --> FOAM FATAL ERROR: Maximum number of iterations "
                               "exceeded From function",
                               0),
              0u);
    EXPECT_NE(r.EventLab->toolTip().toStdString().find("Maximum number of iterations exceeded"), std::string::npos);
    EXPECT_FALSE(r.EventLab->isHidden());
    EXPECT_LT(r.Plot->height(), plotHeight);   // the status line takes its row from the plot
    EXPECT_NE(s.text().find("log.simpleFoam: residuals"), std::string::npos);
    EXPECT_NE(s.text().find("Events of the solver log:"), std::string::npos);
    ASSERT_EQ(s.platform->notifications.size(), 1u);
    EXPECT_EQ(s.platform->notifications[0].rfind("Korvane: fatal error in log.simpleFoam: ", 0), 0u);
    s.shot("solver-log-fatal.png");
    r.resize(700, 400);
    r.resizeResults();
    s.shot("solver-log-fatal-700x400.png");
    // Said once: the next tick says nothing new.
    s.w->CSVlookTimer_Timer();
    EXPECT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.platform->notifications.size(), 1u);
}

TEST(SolverLogWindow, NotificationsAreOffUntilAskedForAndTellTheRunsEnd)
{
    ScopedSeparators us(".", ",");
    Window s;
    s.write("log.simpleFoam", logBefore(30));
    s.choose("log.simpleFoam");
    results::RForm &r = s.r();
    EXPECT_FALSE(r.NotifyAct->isChecked());
    EXPECT_TRUE(r.NotifyAct->isCheckable());
    const std::string log = realLog();
    s.write("log.simpleFoam", log.substr(logBefore(30).size(), log.find("End") - logBefore(30).size()), true);
    s.w->CSVlookTimer_Timer();
    r.NotifyAct->setChecked(true);
    s.write("log.simpleFoam", "End\n\n", true);
    s.w->CSVlookTimer_Timer();
    EXPECT_EQ(s.status(), "log.simpleFoam: Time = 40: End");
    ASSERT_EQ(s.platform->notifications.size(), 1u);
    EXPECT_EQ(s.platform->notifications[0], "Korvane: the run ended: log.simpleFoam: Time = 40: End");
    EXPECT_TRUE(s.dialogs.messages.empty());
}

TEST(SolverLogWindow, ALogWithoutSolverStepsIsRefusedByName)
{
    ScopedSeparators us(".", ",");
    Window s;
    s.write("log.blockMesh", "Creating block mesh from \"system/blockMeshDict\"\nEnd\n\n");
    s.choose("log.blockMesh");
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0], "no solver steps ('Time = ...' lines) in " + (s.logs.path() / "log.blockMesh").string());
    EXPECT_FALSE(s.w->StopCase->isEnabled());   // nothing is followed
}

TEST(SolverLogWindow, ALogDroppedIntoTheDropFolderIsReadAsItsDataSets)
{
    ScopedSeparators us(".", ",");
    Window s;
    s.w->BeginMonitoring_Click();
    std::ofstream(s.home.path() / "log.simpleFoam", std::ios::binary) << realLog();
    std::ofstream(s.home.path() / "log.blockMesh") << "Creating block mesh\nEnd\n";
    for (int i = 0; i < 4; ++i)
        s.w->CSVlookTimer_Timer();
    // The mesher's log is archived under its own name with the reason.
    EXPECT_TRUE(fs::exists(s.home.path() / "OldCSVs" / "log.blockMesh"));
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_NE(s.dialogs.messages[0].find("no solver steps ('Time = ...' lines) in log.blockMesh"), std::string::npos);
    // The solver's log is consumed like a csv file; its data sets stay, with its events.
    EXPECT_FALSE(fs::exists(s.home.path() / "log.simpleFoam"));
    results::RForm &r = s.r();
    EXPECT_NE(s.text().find("log.simpleFoam: residuals"), std::string::npos);
    EXPECT_TRUE(r.view().logScale);
    EXPECT_EQ(s.status(), "log.simpleFoam: Time = 40: End");
    ASSERT_EQ(r.view().events.size(), 1u);
    EXPECT_EQ(r.view().events[0].iteration, 40);
    // (bounding, with 3 rows, is too short for the parameters)
    EXPECT_EQ(s.entries(), (std::vector<std::string>{"log.simpleFoam: residuals", "log.simpleFoam: continuity",
                                                     "log.simpleFoam: run time"}));
    s.chooseEntry("log.simpleFoam: continuity");
    EXPECT_NE(s.text().find("log.simpleFoam: continuity"), std::string::npos);
    EXPECT_EQ(s.status(), "log.simpleFoam: Time = 40: End");
}

TEST(SolverLogWindow, TheDesktopIsToldWhenTheStopRuleHolds)
{
    ScopedSeparators us(".", ",");
    Window s;
    const fs::path caseDir = s.logs.path();
    fs::create_directories(caseDir / "system");
    std::ofstream(caseDir / "system" / "controlDict") << "application simpleFoam;\nstopAt endTime;\nrunTimeModifiable true;\n";
    fs::last_write_time(caseDir / "system" / "controlDict", fs::file_time_type::clock::now() - std::chrono::minutes(1));
    fs::create_directories(caseDir / "postProcessing" / "forceCoeffs" / "0");
    const fs::path coeffs = caseDir / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    std::ofstream out(coeffs);
    out << "# Time Cd Cl\n";
    for (int r = 1; r <= 30; ++r)
        out << r << " 0.5 1.2\n";
    out.close();
    s.w->MAitsTB->setText("2");
    ASSERT_TRUE(s.w->followCase(caseDir.string()));
    s.r().NotifyAct->setChecked(true);
    s.w->runStopDialog = [](results::StopRuleDialog &) { return true; };   // Cd and Cl, 1 %
    s.r().stopControl().onStart();
    s.w->CSVlookTimer_Timer();
    EXPECT_TRUE(s.platform->notifications.empty());   // it holds, but the run is not seen writing
    std::ofstream(caseDir / "log.simpleFoam") << "Time = 31\n\n";
    std::ofstream(coeffs, std::ios::app) << "31 0.5 1.2\n";
    s.w->CSVlookTimer_Timer();
    ASSERT_EQ(s.platform->notifications.size(), 1u) << s.text() << (s.dialogs.messages.empty() ? "" : s.dialogs.messages[0]);
    EXPECT_EQ(s.platform->notifications[0].rfind("Korvane: the stop rule holds: Stop requested at iteration 31", 0), 0u)
        << s.platform->notifications[0];
}
