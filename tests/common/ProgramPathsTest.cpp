/*
 * Checks how ProgramPaths chooses between a portable and an installed layout and where it then
 * places settings files, documents and the drop folder. Each test builds a Machine, a throwaway
 * tree with a program folder and fake home folders, and resolves ProgramPaths on it; a regular
 * marker file in the program folder selects the portable mode. The tests also check that
 * makeDropFolder, makeSettingsFolder and chooseDropFolder create folders and the remembered
 * drop-folder file only where the mode says, and that a refused choice changes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/ProgramPaths.h"
#include "support/TempDir.h"

using korvane::ProgramFolders;
using korvane::ProgramPaths;
namespace fs = std::filesystem;

namespace {

// A program folder beside a fake home: nothing here touches the real user folders.
struct Machine {
    // Owns the temporary root; each folder in folders lies below it and is removed with it.
    korvane::test::TempDir root;
    ProgramFolders folders;

    explicit Machine(bool portable)
    {
        // Only the program folder is created here; the home and data folders start missing, so the
        // tests can see which calls make them.
        folders = {root.path() / "bin", root.path() / "home/.config/korvane",
                   root.path() / "home/.local/share/korvane", root.path() / "share/korvane"};
        fs::create_directories(folders.program);
        // An empty regular file with the marker's name makes the program portable; the temporary
        // stream closes at once.
        if (portable)
            std::ofstream(folders.program / ProgramPaths::kPortableMarker);
    }
    // Resolves afresh on each call, so a test sees what the next program start would decide after
    // it has changed files.
    ProgramPaths paths() const { return ProgramPaths::resolve(folders); }
    // Every entry under the program folder.
    std::vector<std::string> programFolderEntries() const
    {
        std::vector<std::string> names;
        // Paths are made relative to the program folder and sorted, so the result does not depend
        // on directory order; an empty vector means nothing was written beside the program.
        for (const auto &e : fs::recursive_directory_iterator(folders.program))
            names.push_back(fs::relative(e.path(), folders.program).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST(ProgramPaths, TheMarkerFileDecidesWhereEverySettingsFileAndDocumentIs)
{
    // Portable, the settings, the documents and the drop folder all sit in the program folder;
    // installed, they go to the user configuration folder, the installed data folder and
    // "incoming" under the user data folder.
    for (const bool portable : {true, false}) {
        SCOPED_TRACE(portable ? "portable" : "installed");
        const Machine m(portable);
        const ProgramPaths p = m.paths();
        const fs::path settings = portable ? m.folders.program : m.folders.userConfig;
        const fs::path documents = portable ? m.folders.program : m.folders.installedData;
        EXPECT_EQ(p.mode(),
                  portable ? ProgramPaths::Mode::Portable : ProgramPaths::Mode::Installed);
        for (const char *file :
             {"POIs-last.txt", "POIs-defaults.txt", "MonParms.txt", "DropFolder.txt"})
            EXPECT_EQ(p.settingsFile(file), settings / file) << file;
        for (const char *file : {"ReadMe.txt", "MakingCSVs.jpg", "MonParmsHelp.png"})
            EXPECT_EQ(p.document(file), documents / file) << file;
        const fs::path drop = portable ? m.folders.program : m.folders.userData / "incoming";
        EXPECT_EQ(p.dropFolder(), drop);
        EXPECT_EQ(p.defaultDropFolder(), drop);
    }
}

TEST(ProgramPaths, AFolderNamedLikeTheMarkerIsNoMarker)
{
    Machine m(false);
    // A directory with the marker's name does not count; only a file switches to portable mode.
    fs::create_directory(m.folders.program / ProgramPaths::kPortableMarker);
    EXPECT_EQ(m.paths().mode(), ProgramPaths::Mode::Installed);
}

TEST(ProgramPaths, AnInstalledProgramMakesItsFoldersInTheHomeAndNothingBesideItself)
{
    Machine m(false);
    const ProgramPaths p = m.paths();
    // Starts true so the first call has to set it to false itself.
    bool existed = true;
    // std::nullopt means success; the call makes the drop folder and its OldCSVs archive folder
    // under the user data folder.
    ASSERT_EQ(p.makeDropFolder(&existed), std::nullopt);
    EXPECT_FALSE(existed);
    EXPECT_TRUE(fs::is_directory(m.folders.userData / "incoming/OldCSVs"));
    ASSERT_EQ(p.makeDropFolder(&existed), std::nullopt);
    EXPECT_TRUE(existed);
    ASSERT_EQ(p.makeSettingsFolder(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(m.folders.userConfig));
    // The program folder of an installed program must stay empty.
    EXPECT_TRUE(m.programFolderEntries().empty());
}

TEST(ProgramPaths, TheChosenDropFolderIsRememberedInTheSettingsFolder)
{
    for (const bool portable : {true, false}) {
        SCOPED_TRACE(portable ? "portable" : "installed");
        Machine m(portable);
        // A folder outside the program and home folders, made beforehand because a path that does
        // not exist is refused.
        const fs::path chosen = m.root.path() / "case/incoming";
        fs::create_directories(chosen);
        ProgramPaths p = m.paths();
        ASSERT_EQ(p.chooseDropFolder(chosen), std::nullopt);
        EXPECT_EQ(p.dropFolder(), chosen);
        EXPECT_TRUE(fs::is_directory(chosen / "OldCSVs"));
        const fs::path settings = portable ? m.folders.program : m.folders.userConfig;
        // The choice is saved in DropFolder.txt of the settings folder as the path followed by a
        // CRLF.
        EXPECT_EQ(korvane::test::readFile(settings / "DropFolder.txt"), chosen.string() + "\r\n");

        // A new resolve reads the saved file back, as the next start would.
        const ProgramPaths again = m.paths();
        EXPECT_EQ(again.dropFolder(), chosen);
        EXPECT_TRUE(again.missingDropFolder().empty());

        // Gone by the next start: the default is watched, the remembered one is named.
        fs::remove_all(m.root.path() / "case");
        const ProgramPaths gone = m.paths();
        EXPECT_EQ(gone.dropFolder(), gone.defaultDropFolder());
        EXPECT_EQ(gone.missingDropFolder(), chosen);
    }
}

TEST(ProgramPaths, ARefusedDropFolderChangesNothing)
{
    Machine m(false);
    const fs::path file = m.root.path() / "a.csv";
    std::ofstream(file) << "x";
    const fs::path readOnly = m.root.path() / "readonly";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // If the process can still write into the read-only folder, the permission refusal cannot
    // happen, so that case is left out below.
    const bool canWriteAnyway = [&] {  // root ignores the permission bits
        std::ofstream probe(readOnly / "probe");
        return probe.good();
    }();

    struct Case {
        fs::path folder;
        const char *why;
    };
    // Each refusal names the folder and a reason; a missing path and a regular file are both "not
    // a folder", and the installed program folder is refused even when written with a trailing
    // ".".
    std::vector<Case> cases = {
        {m.root.path() / "nowhere", "it is not a folder."},
        {file, "it is not a folder."},
        {m.folders.program, "nothing is written into the folder of an installed program."},
        {m.folders.program / ".", "nothing is written into the folder of an installed program."},
    };
    if (!canWriteAnyway)
        cases.push_back(
            {readOnly, "its archive folder \"OldCSVs\" could not be made (Permission denied)."});

    for (const Case &c : cases) {
        ProgramPaths p = m.paths();
        const auto refusal = p.chooseDropFolder(c.folder);
        ASSERT_TRUE(refusal.has_value()) << c.folder;
        EXPECT_EQ(*refusal,
                  "The folder '" + c.folder.string() + "' can not be the drop folder: " + c.why);
        // After a refusal the drop folder is still the default and no DropFolder.txt has been
        // written.
        EXPECT_EQ(p.dropFolder(), m.folders.userData / "incoming");
        EXPECT_FALSE(fs::exists(m.folders.userConfig / "DropFolder.txt"));
    }
    EXPECT_TRUE(m.programFolderEntries().empty());
    // Restores write permission so that TempDir can delete the tree.
    fs::permissions(readOnly, fs::perms::owner_all);
}
