/*
 * Tests for running the main window as an installed program, where nothing may be written into the
 * program's own folder. The Installed fixture builds a temporary tree holding a program folder, a
 * configuration folder, a data folder and a shared folder with a ReadMe. start() points a fresh
 * ScriptedPlatform and window at that tree, and stop() unloads the window, so a test can run the
 * window twice and check what the first run left behind. The tests cover settings files, choosing
 * and remembering the drop folder, a remembered folder that has gone, and opening paths given on
 * the command line.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/YPlusFrm.h"
#include "session/FolderWatch.h"
#include "common/Locale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/DirList.h"
#include "ui/TextBox.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// An installed program: its folder (no marker) beside a fake home and the installed data folder.
// Nothing here touches the real user folders.
struct Installed {
    // Every path below is built on the temporary root, so the program, configuration, data and
    // shared folders all lie inside it.
    test::TempDir root;
    fs::path program = root.path() / "usr/bin";
    fs::path config = root.path() / "home/.config/korvane";
    fs::path data = root.path() / "home/.local/share/korvane";
    fs::path share = root.path() / "usr/share/korvane";
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;

    // Only the program and shared folders are made here; the configuration and data folders are
    // left for the window to create, which the first test checks.
    Installed()
    {
        fs::create_directories(program);
        fs::create_directories(share);
        std::ofstream(share / "ReadMe.txt") << "Korvane";
    }
    void start()
    {
        // The old window holds a reference to the old platform, so it is destroyed first;
        // replacing the platform while it still lives would leave that reference dangling.
        w.reset();
        platform = std::make_unique<test::ScriptedPlatform>(program.string(), false);
        platform->userConfig = config.string();
        platform->userData = data.string();
        platform->installedData = share.string();
        platform->current = root.str();
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        // With the look timer stopped, the folder watch moves only when a test calls
        // CSVlookTimer_Timer itself.
        w->CSVlookTimer->stop();
        w->show();
    }
    void stop()
    {
        // Form_Unload runs before the window is destroyed; the checks after the first run expect
        // POIs-last.txt in the configuration folder once stop has returned.
        w->Form_Unload();
        w.reset();
    }
    // An empty program folder after both runs shows that no setting, drop folder or result file
    // was written beside the program.
    bool programFolderIsEmpty() const { return fs::is_empty(program); }
};

} // namespace

TEST(InstalledProgram, SettingsLiveInTheUsersFoldersAndNothingIsWrittenBesideTheProgram)
{
    ScopedSeparators us(".", ",");
    Installed m;
    {   // first run: the boxes as designed, the user's folders made
        m.start();
        EXPECT_FALSE(m.w->paths().portable());
        // With no remembered choice, the drop folder is the data folder's "incoming", and its
        // OldCSVs subfolder is made on start.
        EXPECT_EQ(m.w->DropFolderLab->text().toStdString(), (m.data / "incoming").string());
        EXPECT_TRUE(fs::is_directory(m.data / "incoming/OldCSVs"));
        EXPECT_EQ(m.w->MAitsTB->text(), "50");
        // This value is expected back on the second run, so it must survive Form_Unload and a new
        // window.
        m.w->pVal[0]->setText("0.2");
        m.w->ViewReadMe_Click();
        // The platform records each opened path, and the ReadMe comes from the installed shared
        // folder, not from beside the program.
        EXPECT_EQ(m.platform->opened, std::vector<std::string>{(m.share / "ReadMe.txt").string()});
        m.w->Monitoring_Click();
        m.w->MAitsTB->setText("40");
        // Apply saves the typed 40 as MonParms.txt, which the second run reads back from the
        // configuration folder.
        m.w->ApplyMONparms_Click();
        m.stop();
    }
    EXPECT_TRUE(fs::exists(m.config / "MonParms.txt"));
    EXPECT_TRUE(fs::exists(m.config / "POIs-last.txt"));
    {   // second run: both files read back from the configuration folder
        m.start();
        EXPECT_EQ(m.w->MAitsTB->text(), "40");
        EXPECT_EQ(m.w->pVal[0]->text(), "0.2");
        // The boxes match the loaded file, so Apply is not offered.
        EXPECT_FALSE(m.w->ApplyMONparms->isVisible());
        // Six CRLF lines give one value per box; SetDefaults fills pVal[5] with the sixth, "6".
        std::ofstream(m.config / "POIs-defaults.txt") << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
        m.w->SetDefaults->click();
        EXPECT_EQ(m.w->pVal[5]->text(), "6");
        m.stop();
    }
    EXPECT_TRUE(m.programFolderIsEmpty());
    // The streamed front() is evaluated only when the expectation fails, that is when the list is
    // not empty.
    EXPECT_TRUE(m.dialogs.messages.empty()) << m.dialogs.messages.front();
}

TEST(InstalledProgram, TheChosenDropFolderIsWatchedShownAndRemembered)
{
    ScopedSeparators us(".", ",");
    Installed m;
    const fs::path chosen = m.root.path() / "case/results";
    fs::create_directories(chosen);
    m.start();
    m.w->Monitoring_Click();

    // No folder answer is scripted, so the chooser returns nothing; folderStarts shows it opened
    // on the current drop folder.
    m.w->DropFolder->click();  // cancelled: nothing changes
    ASSERT_EQ(m.dialogs.folderStarts, std::vector<std::string>{(m.data / "incoming").string()});
    EXPECT_EQ(m.w->DropFolderLab->text().toStdString(), (m.data / "incoming").string());

    m.dialogs.folderAnswers = {m.program.string()};  // refused, with the reason
    m.w->DropFolder->click();
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.dialogs.messages[0], "The folder '" + m.program.string() +
                                         "' can not be the drop folder: nothing is written into "
                                         "the folder of an installed program.");

    m.dialogs.folderAnswers = {chosen.string()};
    m.w->DropFolder->click();
    // The message count stays at one, so the chosen folder was accepted without a complaint.
    EXPECT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.w->DropFolderLab->text().toStdString(), chosen.string());
    EXPECT_TRUE(fs::is_directory(chosen / "OldCSVs"));

    QDir().mkpath(KORVANE_SHOTS);
    m.w->MonitoringFrame->grab().save(QString(KORVANE_SHOTS) + "/monitoring-panel-drop-folder.png");

    // The folder watch looks into the chosen folder: a settled file is analysed and removed.
    m.w->folderWatch().setQuietPeriod({});
    m.w->BeginMonitoring_Click();
    EXPECT_FALSE(m.w->DropFolder->isEnabled());
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "monitor/resid.csv", chosen / "resid.csv");
    // Three ticks are enough for the watch to pick up, analyse and remove the file.
    for (int i = 0; i < 3; ++i)
        m.w->CSVlookTimer_Timer();
    EXPECT_FALSE(fs::exists(chosen / "resid.csv"));
    EXPECT_TRUE(m.w->hasResultsWindow());
    // The button is disabled while monitoring and a disabled QPushButton ignores click(), so the
    // handler is called directly to reach its message.
    m.w->DropFolder_Click();  // not while monitoring
    EXPECT_EQ(m.dialogs.messages.back(),
              "Please turn off monitoring before choosing another drop folder.");
    // The turn-off question names the chosen folder, confirming the watch was looking there.
    m.w->Monitoring_Click();
    EXPECT_EQ(m.dialogs.questions.back(),
              "Do you want to turn off monitoring for new csv files in the drop folder? \r\n" +
                  chosen.string());
    m.w->BeginMonitoring_Click();
    EXPECT_TRUE(m.w->DropFolder->isEnabled());
    m.stop();

    // A fresh window shows the folder chosen in the last run.
    m.start();
    EXPECT_EQ(m.w->DropFolderLab->text().toStdString(), chosen.string());
    m.stop();
    EXPECT_TRUE(m.programFolderIsEmpty());
}

TEST(InstalledProgram, ARememberedDropFolderThatIsGoneIsNamedAndTheDefaultWatched)
{
    Installed m;
    fs::create_directories(m.config);
    // The remembered folder is never created, so start-up falls back to the default and says so
    // once.
    std::ofstream(m.config / "DropFolder.txt") << (m.root.path() / "gone").string() << "\r\n";
    m.start();
    EXPECT_EQ(m.w->DropFolderLab->text().toStdString(), (m.data / "incoming").string());
    ASSERT_EQ(m.dialogs.messages.size(), 1u);
    EXPECT_EQ(m.dialogs.messages[0], "The drop folder '" + (m.root.path() / "gone").string() +
                                         "' was not found.\r\nNew csv files are monitored in '" +
                                         (m.data / "incoming").string() + "'.");
    // The remembered choice is kept for when the folder is back.
    EXPECT_TRUE(fs::exists(m.config / "DropFolder.txt"));
}

TEST(CommandLinePath, AFolderOpensTheBrowserAndACsvFileItsHistogram)
{
    ScopedSeparators us(".", ",");
    Installed m;
    const fs::path caseFolder = m.root.path() / "case";
    fs::create_directories(caseFolder / "sub");
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "app/seven_bands.csv",
                  caseFolder / "seven_bands.csv");
    std::ofstream(caseFolder / "notes.txt") << "x";
    m.start();
    // The browser starts in the platform's current folder, the temporary root.
    EXPECT_EQ(m.w->Dir1->path().toStdString(), m.root.str());  // the folder it was started in

    m.w->openPath((caseFolder / "sub").string());
    EXPECT_EQ(m.w->Dir1->path().toStdString(), (caseFolder / "sub").string());
    // A csv path moves the browser to the file's folder and analyses it; the test file has seven
    // rows.
    m.w->openPath((caseFolder / "seven_bands.csv").string());
    EXPECT_EQ(m.w->Dir1->path().toStdString(), caseFolder.string());
    EXPECT_EQ(m.w->FilenameLab[0]->text(), "seven_bands.csv");
    EXPECT_EQ(m.w->RowsT->text(), "7");
    EXPECT_TRUE(m.dialogs.messages.empty());

    // A missing file and a file that is not csv each add one message and leave the last results
    // shown.
    m.w->openPath((caseFolder / "missing.csv").string());
    m.w->openPath((caseFolder / "notes.txt").string());
    EXPECT_EQ(m.dialogs.messages,
              (std::vector<std::string>{
                  "Can not find the file: '" + (caseFolder / "missing.csv").string() + "'",
                  "The file '" + (caseFolder / "notes.txt").string() + "' is not a csv file."}));
    EXPECT_EQ(m.w->FilenameLab[0]->text(), "seven_bands.csv");  // the shown results stay
}
