// "Save data..." in the results window: the shown data set of a followed case saved as it was read
// (the file korvane-cli data writes for it), and a monitored csv file's values under a name of
// their own.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "results/RForm.h"
#include "session/MonitoringSession.h"
#include "support/CliRunner.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/TextBox.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

void write(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A simpleFoam log of 30 whole steps; k is solved in every other step only.
std::string solverLog()
{
    std::string log = "Exec   : simpleFoam\n";
    for (int t = 1; t <= 30; ++t) {
        log += "Time = " + std::to_string(t) + "\n\n";
        log += "smoothSolver:  Solving for Ux, Initial residual = " + std::to_string(1.0 / t) +
               ", Final residual = 0.001, No Iterations 2\n";
        log += "GAMG:  Solving for p, Initial residual = " + std::to_string(0.5 / t) +
               ", Final residual = 0.004, No Iterations 9\n";
        if (t % 2 == 1)
            log += "smoothSolver:  Solving for k, Initial residual = 0.25, Final residual = 0.01, No Iterations 1\n";
        log += "ExecutionTime = " + std::to_string(t) + " s  ClockTime = " + std::to_string(t) + " s\n\n";
    }
    return log + "End\n";
}

} // namespace

TEST(SaveDataWindow, TheShownDataSetIsSavedAsReadLikeTheCommandLineWritesIt)
{
    ScopedSeparators comma{",", "."};   // the file keeps its "." whatever the locale
    test::TempDir folder;
    const fs::path caseDir = folder.path() / "case";
    write(caseDir / "system" / "controlDict", "application simpleFoam;\n");
    write(caseDir / "log.simpleFoam", solverLog());
    test::ScriptedDialogs dialogs;
    test::ScriptedPlatform platform(folder.str());
    app::YPlusFrm w(dialogs, platform);
    w.show();
    w.MAitsTB->setText("2");
    w.PEitsTB->setText("10");
    ASSERT_TRUE(w.followCase(caseDir.string()));
    results::RForm &r = w.results();
    const std::string residuals = "log.simpleFoam: residuals";
    r.onDataSetChosen(session::MonitoringSession::caseKey(residuals));
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();

    // Where the command sits: after "Save table..." in the menu of the text (and of the plot).
    const auto menu = r.exportMenu(true);
    menu->popup(r.mapToGlobal(QPoint(40, 40)));
    QDir().mkpath(KORVANE_SHOTS);
    menu->grab().save(QString(KORVANE_SHOTS) + "/results-menu-save-data.png");
    menu->close();

    // The chooser suggests the command line's file name in the browser's folder.
    const fs::path saved = folder.path() / "mine";
    dialogs.saveAnswers.push_back(saved.string());
    r.SaveDataAct->trigger();
    ASSERT_EQ(dialogs.saveStarts.size(), 1u);
    EXPECT_EQ(fs::path(dialogs.saveStarts[0]).filename(), "log.simpleFoam_residuals.csv");
    EXPECT_EQ(dialogs.saveCaptions[0], "Save data");
    EXPECT_EQ(dialogs.saveFilters[0], "CSV files (*.csv)");
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    const std::string text = test::readFile(saved.string() + ".csv");
    // k's steps without a solve are empty; the numbers keep their point.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Time,Ux_initial,Ux_final,Ux_iters,p_initial,p_final,p_iters,k_initial,k_final,k_iters");
    EXPECT_NE(text.find("\n2,0.5,0.001,2,0.25,0.004,9,,,\n"), std::string::npos) << text;

    const fs::path out = folder.path() / "cli";
    const test::CliResult cli = test::runCli("data " + test::quoted(caseDir.string()) + " --out " +
                                             test::quoted(out.string()));
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(text, test::readFile((out / "log.simpleFoam_residuals.csv").string()));

    // Cancelled: nothing is written.
    r.SaveData_Click();
    EXPECT_EQ(dialogs.saveStarts.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty());
}
