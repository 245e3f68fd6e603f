#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "app/YPlusFrm.h"
#include "common/Locale.h"
#include "meshlog/MeshLogFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"

using namespace korvane;

TEST(MeshLogPanel, PasteAnalysesTheClipboardAsksShowsAndSavesBesideTheBrowser)
{
    ScopedSeparators us(".", ",");
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    test::ScriptedPlatform platform(folder.str());
    app::YPlusFrm window(dialogs, platform);
    window.show();

    window.MeshLog->click();
    ASSERT_TRUE(window.MeshLogFrame->isVisible());

    // Without a layer table: the first marker's complaint, the box keeps its text, nothing saved.
    platform.clipboard = "just some text\n";
    window.PasteClipboard->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("Can not find 'patch     '", 0), 0u);
    EXPECT_TRUE(window.MeshLogLab->toPlainText().isEmpty());

    // A real log copied from a terminal (LF line ends); 2 is below the guess, 4 is accepted.
    platform.clipboard = test::readFile(KORVANE_TEST_DATA "/meshlog/parallel_lf.log");
    dialogs.inputAnswers = {"2", "4"};
    window.PasteClipboard->click();
    EXPECT_EQ(dialogs.inputDefaults, (std::vector<std::string>{"3", "3"}));
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[1], "Can't have Most Layers less than my best guess");
    EXPECT_EQ(dialogs.messages[2], "Saved this Analysis and Mesh Log excerpt as 1791204v278.txt"
                                   "\r\n\r\nIn folder: " + folder.str());
    const QString shown = window.MeshLogLab->toPlainText();
    EXPECT_TRUE(shown.contains("*** Weighted Average Layers per Face = 2.84 out of 4 perfect layers "
                               "over 78830 faces\n*** Percent of perfect layering = 70.9%"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("patch    "));
    EXPECT_FALSE(shown.contains('\r'));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "1791204v278.txt"));
    EXPECT_TRUE(window.MeshLogLab->isReadOnly());

    window.CloseMeshLog->click();
    EXPECT_FALSE(window.MeshLogFrame->isVisible());
    EXPECT_EQ(window.MeshLogLab->toPlainText(), shown);  // kept while hidden

    // A whole serial log of another release: the achieved table, its requested 3 layers offered.
    window.MeshLog->click();
    platform.clipboard = test::realLog("org10-ser-compressor.log.gz");
    dialogs.inputAnswers = {"3"};
    window.PasteClipboard->click();
    EXPECT_EQ(dialogs.inputDefaults.back(), "3");
    EXPECT_EQ(dialogs.messages.back(), "Saved this Analysis and Mesh Log excerpt as 23415v93.txt"
                                       "\r\n\r\nIn folder: " + folder.str());
    EXPECT_TRUE(window.MeshLogLab->toPlainText().contains("*** Percent of perfect layering = 38.3%"));
#ifdef KORVANE_SHOTS
    QDir().mkpath(KORVANE_SHOTS);
    EXPECT_TRUE(window.grab().save(QString(KORVANE_SHOTS) + "/mesh-log-panel.png"));
#endif
}

// Cancel on the most-layers question ends the analysis: it is asked once, nothing is written, and
// the panel keeps the first text.
TEST(MeshLogPanel, CancelOnTheMostLayersQuestionWritesNothing)
{
    ScopedSeparators us(".", ",");
    test::TempDir folder;
    test::ScriptedDialogs dialogs;
    test::ScriptedPlatform platform(folder.str());
    app::YPlusFrm window(dialogs, platform);
    window.show();
    window.MeshLog->click();
    platform.clipboard = test::readFile(KORVANE_TEST_DATA "/meshlog/parallel_lf.log");
    dialogs.inputAnswers = {};   // Cancel
    window.PasteClipboard->click();
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "1791204v278.txt"));
    EXPECT_TRUE(window.MeshLogLab->toPlainText().contains("*** Weighted Average Layers per Face = 2.84"));
}
