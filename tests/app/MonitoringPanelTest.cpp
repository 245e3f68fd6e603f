/*
 * Tests for the monitoring panel's parameter boxes and its on/off switch. The Panel fixture makes
 * a window over a temporary folder and opens the panel; boxes() reads the seven boxes as text, and
 * pressEnter sends a Return key press to a box. The tests check what start-up loads or defaults
 * to, when APPLY is offered, how APPLY and Enter validate and save MonParms.txt, the ten-times
 * buttons, turning monitoring on and off, and a second window refused on a folder already being
 * monitored.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "ui/WrapButton.h"
#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"
#include "ui/TextBox.h"

using namespace korvane;

namespace {

// Holds one window over its own temporary folder; start() is called once per Panel, since it
// replaces the platform without first destroying an earlier window.
struct Panel {
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScriptedPlatform> platform;
    std::unique_ptr<app::YPlusFrm> w;

    void start()
    {
        platform = std::make_unique<test::ScriptedPlatform>(folder.str());
        w = std::make_unique<app::YPlusFrm>(dialogs, *platform);
        w->show();
        w->Monitoring_Click();
    }
    // The order is MAits, PEits, then the five range boxes pTB[0] to pTB[4], matching the Texts
    // literals in the tests.
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> t{w->MAitsTB->text().toStdString(),
                                   w->PEitsTB->text().toStdString()};
        for (int b = 0; b < 5; ++b)
            t.push_back(w->pTB[b]->text().toStdString());
        return t;
    }
    // Only a key press is sent, with no release; the Enter-as-Apply checks rely on the press
    // alone.
    static void pressEnter(QWidget *box)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    }
};

using Texts = std::vector<std::string>;

} // namespace

TEST(MonitoringPanel, StartUpShowsTheDefaultsInAFreshFolderAndLoadsOrDefaultsOtherwise)
{
    // A comma decimal separator: the boxes show "1,8" while MonParms.txt keeps "1.8", as the saved
    // file later in the next test shows.
    ScopedSeparators de(",", ".");
    {   // the same defaults as the command line's, without offering APPLY
        Panel p;
        p.start();
        EXPECT_EQ(p.boxes(), (Texts{"50", "500", "1", "1,8", "3,2", "5,7", "10"}));
        EXPECT_FALSE(p.w->ApplyMONparms->isVisible());
        EXPECT_FALSE(p.w->minWhileMon->isChecked());
    }
    {   // used before, but no parameter file: the defaults, which offer APPLY
        Panel p;
        // An OldCSVs folder makes the program folder count as used before, which changes the
        // defaults shown.
        std::filesystem::create_directory(p.folder.path() / "OldCSVs");
        p.start();
        EXPECT_EQ(p.boxes(), (Texts{"50", "500", "1", "1,8", "3,2", "5,7", "10"}));
        EXPECT_TRUE(p.w->minWhileMon->isChecked());
        EXPECT_TRUE(p.w->ApplyMONparms->isVisible());
    }
    {   // the file's values are what the user had: APPLY is not offered for them
        Panel p;
        std::filesystem::create_directory(p.folder.path() / "OldCSVs");
        // The eighth line, 0, matches the unchecked minWhileMon asserted below, while the first
        // seven fill the boxes.
        p.folder.write("MonParms.txt", "40\r\n400\r\n0.5\r\n1.5\r\n3\r\n6\r\n12\r\n0\r\n");
        p.start();
        EXPECT_EQ(p.boxes(), (Texts{"40", "400", "0,5", "1,5", "3", "6", "12"}));
        EXPECT_FALSE(p.w->minWhileMon->isChecked());
        EXPECT_FALSE(p.w->ApplyMONparms->isVisible());
        // Any edit that differs from the loaded values offers APPLY again.
        p.w->pTB[4]->setText("13");
        EXPECT_TRUE(p.w->ApplyMONparms->isVisible());
    }
}

TEST(MonitoringPanel, ApplyValidatesSavesAndHidesAndEnterActsAsApply)
{
    ScopedSeparators de(",", ".");
    Panel p;
    p.start();
    // Setting the third range to 1, below the second's 1,8, breaks the rising order, so Enter
    // refuses it and writes no file.
    p.w->pTB[2]->setText("1");
    ASSERT_TRUE(p.w->ApplyMONparms->isVisible());
    p.pressEnter(p.w->pTB[2]);
    ASSERT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_EQ(p.dialogs.messages[0], "Please make sure that percentages increase from top to bottom");
    EXPECT_TRUE(p.w->ApplyMONparms->isVisible());
    EXPECT_FALSE(std::filesystem::exists(p.folder.path() / "MonParms.txt"));

    p.w->pTB[2]->setText("3,2");
    // 1 is below the smallest moving-average count of 2.
    p.w->MAitsTB->setText("1");
    p.w->ApplyMONparms->click();
    ASSERT_EQ(p.dialogs.messages.size(), 2u);
    EXPECT_EQ(p.dialogs.messages[1],
              "2 is the minimum value for Moving Average iterations.... Please use a number >= 2 ");

    // A stability window of 0 measures nothing, and an empty box is no 0: both are refused and
    // nothing is saved.
    p.w->MAitsTB->setText("60");
    p.w->PEitsTB->setText("0");
    p.w->ApplyMONparms->click();
    p.w->PEitsTB->setText("");
    p.w->ApplyMONparms->click();
    ASSERT_EQ(p.dialogs.messages.size(), 4u);
    EXPECT_EQ(p.dialogs.messages[2], "Please use a whole number from 1 to 16383 for \"# of Iterations "
                                     "for ORSI % calculations\".");
    EXPECT_EQ(p.dialogs.messages[3], "Please type a number into \"# of Iterations for ORSI % "
                                     "calculations\": \"\" is not a number.");
    EXPECT_FALSE(std::filesystem::exists(p.folder.path() / "MonParms.txt"));

    p.w->PEitsTB->setText("500");
    p.pressEnter(p.w->PEitsTB);
    EXPECT_EQ(p.dialogs.messages.size(), 4u);
    EXPECT_FALSE(p.w->ApplyMONparms->isVisible());
    // Saved with '.' despite the comma separator; the last line is 0 because minWhileMon is
    // unchecked in a fresh folder.
    EXPECT_EQ(p.folder.read("MonParms.txt"), "60\r\n500\r\n1\r\n1.8\r\n3.2\r\n5.7\r\n10\r\n0\r\n");
}

// A parameter file that APPLY would refuse is named in a message and loads nothing.
TEST(MonitoringPanel, AParameterFileWithAWindowOfZeroIsNotLoaded)
{
    ScopedSeparators us(".", ",");
    Panel p;
    std::filesystem::create_directory(p.folder.path() / "OldCSVs");
    // The second line is the stability window, here 0, so the whole file is refused and the
    // defaults stay.
    p.folder.write("MonParms.txt", "40\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n0\r\n");
    p.start();
    EXPECT_EQ(p.boxes(), (Texts{"50", "500", "1", "1.8", "3.2", "5.7", "10"}));
    ASSERT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_NE(p.dialogs.messages[0].find("MonParms.txt' were not loaded: Please use a whole number "
                                         "from 1 to 16383"),
              std::string::npos)
        << p.dialogs.messages[0];
}

TEST(MonitoringPanel, TenTimesButtonsScaleTheRangesAndApply)
{
    ScopedSeparators us(".", ",");
    Panel p;
    std::filesystem::create_directory(p.folder.path() / "OldCSVs");
    p.start();
    p.w->Larger10x->click();
    EXPECT_EQ(p.boxes(), (Texts{"50", "500", "10", "18", "32", "57", "100"}));
    EXPECT_EQ(p.folder.read("MonParms.txt"), "50\r\n500\r\n10\r\n18\r\n32\r\n57\r\n100\r\n1\r\n");
    // Two divisions undo the multiplication and divide once more: 100 becomes 10 and then 1, and
    // 18 becomes 1.8 and then 0.18.
    p.w->Smaller10x->click();
    p.w->Smaller10x->click();
    EXPECT_EQ(p.boxes(), (Texts{"50", "500", "0.1", "0.18", "0.32", "0.57", "1"}));
    EXPECT_FALSE(p.w->ApplyMONparms->isVisible());
    EXPECT_TRUE(p.dialogs.messages.empty());
}

TEST(MonitoringPanel, SwitchingMonitoringOnAndOffThroughTheButtonAndTheLabel)
{
    Panel p;
    p.start();
    auto &w = *p.w;
    w.BeginMonitoring->click();
    EXPECT_EQ(w.monitoring(), true);
    EXPECT_TRUE(w.MonitorLabel1->isVisible());
    EXPECT_EQ(w.BeginMonitoring->text(), "Turn OFF monitoring");
    w.CloseMonFrame_Click();
    EXPECT_FALSE(w.MonitoringFrame->isVisible());
    EXPECT_EQ(w.monitoring(), true);  // closing the panel keeps monitoring on

    // The first turn-off question gets No, which keeps monitoring on and reopens the panel; the
    // second gets Yes.
    p.dialogs.yesNoAnswers = {ui::Dialogs::Answer::No, ui::Dialogs::Answer::Yes};
    // Emitting the signal directly goes through the same handler as a real click.
    w.Monitoring->clicked();
    ASSERT_EQ(p.dialogs.questions.size(), 1u);
    EXPECT_EQ(p.dialogs.questions[0], "Do you want to turn off monitoring for new csv files in the "
                                      "directory of this execuable? \r\n" + p.folder.str());
    EXPECT_TRUE(w.MonitoringFrame->isVisible());
    EXPECT_EQ(w.monitoring(), true);
    w.CloseMonFrame_Click();
    // The panel is closed first, so the Yes answer leaves it hidden.
    w.Monitoring->clicked();
    EXPECT_EQ(w.monitoring(), false);
    EXPECT_FALSE(w.MonitoringFrame->isVisible());
    EXPECT_EQ(w.BeginMonitoring->text(), "Begin monitoring");
    EXPECT_FALSE(w.MonitorLabel1->isVisible());
}

TEST(MonitoringPanel, ASecondWindowOnTheSameFolderSaysSoAndStaysOff)
{
    Panel first;
    first.start();
    first.w->BeginMonitoring->click();
    ASSERT_EQ(first.w->monitoring(), true);

    // The second window has its own dialogs and platform but the same folder as the first.
    test::ScriptedDialogs dialogs;
    test::ScriptedPlatform platform(first.folder.str());
    app::YPlusFrm second(dialogs, platform);
    second.show();
    second.Monitoring_Click();
    second.BeginMonitoring->click();
    EXPECT_EQ(second.monitoring(), false);
    EXPECT_EQ(second.BeginMonitoring->text(), "Begin monitoring");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("Another Korvane is monitoring this folder already", 0), 0u);

    // Turning the first window off frees the folder, so the second window's next attempt succeeds.
    first.w->BeginMonitoring->click(); // off: the folder is free again
    second.BeginMonitoring->click();
    EXPECT_EQ(second.monitoring(), true);
}
