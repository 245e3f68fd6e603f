// "stopAt writeNow;" into a case's controlDict: only that entry changes, every other byte stays;
// files that include others or do not let the solver read them again are refused; the file is
// replaced whole, its original kept beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "foam/ControlDictEdit.h"
#include "foam/DictionaryScan.h"
#include "foam/FoamFixtures.h"

using namespace korvane::foam;
using korvane::test::TempDir;
using korvane::test::readFile;
using korvane::test::writeText;

namespace fs = std::filesystem;

namespace {

// The airFoil2D tutorial's controlDict of OpenFOAM v1912 (its banner shortened).
const std::string kAirFoil =
    "/*--------------------------------*- C++ -*----------------------------------*\\\n"
    "| =========                 |                                                 |\n"
    "\\*---------------------------------------------------------------------------*/\n"
    "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n"
    "    location    \"system\";\n    object      controlDict;\n}\n"
    "// * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * //\n\n"
    "application     simpleFoam;\n\nstartFrom       startTime;\n\nstartTime       0;\n\n"
    "stopAt          endTime;\n\nendTime         500;\n\ndeltaT          1;\n\n"
    "writeControl    timeStep;\n\nwriteInterval   50;\n\nrunTimeModifiable true;\n\n"
    "// ************************************************************************* //\n";

// Replaces only the first occurrence of from. An absent from is itself a test failure, so a wrong
// fixture cannot leave the text silently unchanged.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Turns every \n into \r\n to give the Windows form of a text. It is only given texts that use \n
// alone; a text already holding \r\n would come out with \r\r\n.
std::string crlf(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

} // namespace

TEST(DictionaryScan, ListsTopLevelEntriesPastCommentsStringsAndBlocks)
{
    // Top-level keywords include #include and div(phi,U): a directive and a name with parentheses
    // each form one item. Text inside comments, inside quotes and inside the functions block adds
    // no items.
    const DictionaryScan scan = scanDictionary(
        "a 1; /* b 2; */ c \"x;y\"; // d 3;\nfunctions { f { stopAt endTime; } }\n"
        "#include \"other\"\nlist (1 (2 3)); div(phi,U) bounded Gauss;\n");
    ASSERT_FALSE(scan.error);
    std::vector<std::string> keys;
    for (const DictionaryItem &i : scan.items)
        keys.push_back(i.keyword);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "c", "functions", "#include", "list", "div(phi,U)"}));
    // A quoted value keeps its quotes, and the ; inside them does not end the entry.
    EXPECT_EQ(scan.items[1].tokens.at(0).text, "\"x;y\"");
    EXPECT_EQ(scan.items[2].kind, DictionaryItem::Kind::SubDict);
    EXPECT_EQ(scan.items[3].tokens.at(0).text, "\"other\"");
    // A nested list is one token, parentheses included.
    EXPECT_EQ(scan.items[4].tokens.at(0).text, "(1 (2 3))");
    // div(phi,U) bounded Gauss; gives two value tokens after the keyword.
    EXPECT_EQ(scan.items[5].tokens.size(), 2u);

    // Each text is unfinished or unbalanced: an open comment, string, entry, block or list, or a
    // stray closing brace. Each must give an error rather than items.
    for (const char *bad : {"a 1; /* open", "a \"open;", "a 1", "f { a 1; ", "a (1 2;", "} a 1;"})
        EXPECT_TRUE(scanDictionary(bad).error) << bad;
}

TEST(ControlDictEdit, ChangesOnlyTheValueOfTheTopLevelStopAt)
{
    struct Case {
        std::string name, from, to;   // the text before and after the edit, around the entry
    };
    // Each from replaces the tutorial's own stopAt line, so every case is edited inside a whole
    // file. Only the value word may change; tabs, the blank before ;, and comments are kept. With
    // two entries the last one is edited. A stopAt inside a sub-dictionary is not top level and
    // stays.
    const std::vector<Case> cases = {
        {"tutorial", "stopAt          endTime;", "stopAt          writeNow;"},
        {"nextWrite", "stopAt          nextWrite;", "stopAt          writeNow;"},
        {"tab and blank before ;", "stopAt\tnoWriteNow ;", "stopAt\twriteNow ;"},
        {"comments around", "// stopAt nextWrite;\nstopAt /* endTime? */ endTime; // was clockTime",
         "// stopAt nextWrite;\nstopAt /* endTime? */ writeNow; // was clockTime"},
        {"twice: the last counts", "stopAt endTime;\nstopAt nextWrite;", "stopAt endTime;\nstopAt writeNow;"},
        {"one inside a block stays",
         "functions { ctl { type runTimeControl; stopAt endTime; } }\nstopAt endTime;",
         "functions { ctl { type runTimeControl; stopAt endTime; } }\nstopAt writeNow;"},
        {"#includeFunc is no include of stopAt",
         "functions { #includeFunc residuals(p, U)\n}\nstopAt endTime;",
         "functions { #includeFunc residuals(p, U)\n}\nstopAt writeNow;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs again with CRLF line ends, which the edit must keep.
        for (const bool windows : {false, true}) {
            const std::string in = replaced(kAirFoil, "stopAt          endTime;", c.from);
            const std::string want = replaced(kAirFoil, "stopAt          endTime;", c.to);
            // planWriteNow works on text alone and returns the planned text or a refusal.
            const WriteNowEdit edit = planWriteNow(windows ? crlf(in) : in);
            ASSERT_FALSE(edit.refusal) << *edit.refusal;
            EXPECT_EQ(edit.text, windows ? crlf(want) : want);
            EXPECT_FALSE(edit.unchanged);
        }
    }
    // The first "endTime;" in the text is the value of stopAt. This gives a file already set to
    // writeNow, which must be reported as unchanged.
    EXPECT_TRUE(planWriteNow(replaced(kAirFoil, "endTime;", "writeNow;")).unchanged);
}

TEST(ControlDictEdit, WithoutStopAtTheEntryFollowsEndTimeWithTheFilesLineEnd)
{
    // Removes the stopAt line together with the blank line after it.
    const std::string in = replaced(kAirFoil, "stopAt          endTime;\n\n", "");
    // A missing stopAt is added after endTime, after a blank line and padded like the other
    // entries. With CRLF input, the added lines use CRLF too.
    EXPECT_EQ(planWriteNow(in).text,
              replaced(in, "endTime         500;", "endTime         500;\n\nstopAt          writeNow;"));
    EXPECT_EQ(planWriteNow(crlf(in)).text,
              crlf(replaced(in, "endTime         500;", "endTime         500;\n\nstopAt          writeNow;")));
}

TEST(ControlDictEdit, RefusesWhatItCannotEditSafely)
{
    // Each text is paired with a fragment its refusal must contain. The texts cover includes, a
    // #remove that does or may match stopAt, and a stopAt that is not one plain word. They also
    // cover runTimeModifiable off, unset or unreadable, #inputMode protect or error, $ insertion
    // of a dictionary, and conditional directives.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {replaced(kAirFoil, "stopAt ", "#include \"stopControl\"\nstopAt "), "includes another file (#include \"stopControl\" on line 20)"},
        {replaced(kAirFoil, "deltaT ", "#includeEtc \"caseDicts/stop\"\ndeltaT "), "#includeEtc"},
        {replaced(kAirFoil, "deltaT ", "#includeIfPresent \"stop\"\ndeltaT "), "#includeIfPresent"},
        {replaced(kAirFoil, "deltaT ", "#remove stopAt\ndeltaT "), "removes the stopAt entry"},
        {replaced(kAirFoil, "stopAt          endTime;", "stopAt $mode;"), "stopAt entry of system/controlDict (line 20) is not one plain word"},
        {replaced(kAirFoil, "stopAt          endTime;", "stopAt { x y; }"), "not one plain word"},
        {replaced(kAirFoil, "runTimeModifiable true;", "runTimeModifiable false;"), "runTimeModifiable is not on"},
        {replaced(kAirFoil, "runTimeModifiable true;", "runTimeModifiable no;"), "runTimeModifiable is not on"},
        {replaced(kAirFoil, "runTimeModifiable true;", "// runTimeModifiable true;"), "runTimeModifiable is not set"},
        {replaced(kAirFoil, "deltaT          1;", "deltaT 1; /* note"), "cannot be read as an OpenFOAM dictionary"},
        // Directives and substitutions that set stopAt, or keep the edit from taking effect.
        {replaced(kAirFoil, "deltaT ", "#sinclude \"stopControl\"\ndeltaT "), "includes another file (#sinclude \"stopControl\" on line 24)"},
        {replaced(kAirFoil, "stopAt ", "#inputMode protect\nstopAt "), "keeps entries from being changed (#inputMode protect on line 20)"},
        {replaced(kAirFoil, "deltaT ", "#inputMode error\ndeltaT "), "(#inputMode error on line 24)"},
        {replaced(kAirFoil, "deltaT ", "stopping { stopAt writeNow; }\n$stopping;\ndeltaT "), "inserts the entries of another dictionary ($stopping; on line 25)"},
        {replaced(kAirFoil, "deltaT ", "#ifeq $a b\nstopAt writeNow;\n#endif\ndeltaT "), "has a directive (#ifeq $a b on line 24)"},
        {replaced(kAirFoil, "deltaT ", "#remove \"stop.*\"\ndeltaT "), "can remove the stopAt entry"},
        {replaced(kAirFoil, "deltaT ", "#remove (writeFormat stopAt)\ndeltaT "), "removes the stopAt entry (#remove (writeFormat stopAt) on line 24)"},
    };
    for (const auto &[text, says] : cases) {
        const WriteNowEdit edit = planWriteNow(text);
        // A refusal is asserted first, so find is never called on an empty optional.
        ASSERT_TRUE(edit.refusal) << says;
        EXPECT_NE(edit.refusal->find(says), std::string::npos) << *edit.refusal;
    }
    // yes counts as on, like true; no, false and off are refused.
    EXPECT_FALSE(planWriteNow(replaced(kAirFoil, "runTimeModifiable true;", "runTimeModifiable yes;")).refusal);
    // Directives known to leave stopAt alone.
    for (const std::string harmless : {"#inputMode merge", "#inputMode overwrite", "#includeFunc residuals",
                                       "#remove writeFormat", "#remove (writeFormat purgeWrite)"}) {
        // Each directive is put before deltaT in an otherwise untouched file. value_or keeps the
        // failure text readable when there is no refusal.
        const WriteNowEdit edit = planWriteNow(replaced(kAirFoil, "deltaT ", harmless + "\ndeltaT "));
        EXPECT_FALSE(edit.refusal) << harmless << ": " << edit.refusal.value_or("");
    }
}

TEST(ControlDictEdit, RequestWritesTheFileThroughARenameAndKeepsTheOriginal)
{
    TempDir dir;
    const fs::path file = controlDictPath(dir.path());
    // CRLF line ends and mode 0640 are set so the test can see that the rewrite keeps both.
    writeText(file, crlf(kAirFoil));
    ::chmod(file.c_str(), 0640);
    // Returns the inode number and permission bits; a changed inode shows the file was replaced
    // rather than written in place.
    const auto inode = [&] {
        struct stat s {};
        ::stat(file.c_str(), &s);
        return std::pair(s.st_ino, s.st_mode & 07777);
    };
    const auto before = inode();

    // checkStoppable gives no value when the case can be stopped, and a reason otherwise.
    EXPECT_FALSE(checkStoppable(dir.path()));
    const WriteNowOutcome out = requestWriteNow(dir.path());
    ASSERT_TRUE(out.requested) << out.message;
    EXPECT_EQ(readFile(file), crlf(replaced(kAirFoil, "stopAt          endTime;", "stopAt          writeNow;")));
    // The backup holds the bytes as they were, CRLF included.
    EXPECT_EQ(readFile(controlDictBackupPath(dir.path())), crlf(kAirFoil));
    EXPECT_NE(inode().first, before.first);   // a new file, renamed over the old one
    EXPECT_EQ(inode().second, 0640u);
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.path() / "system"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the edited file and its backup remain; the write leaves no temporary file behind.
    EXPECT_EQ(names, (std::vector<std::string>{"controlDict", "controlDict.korvane-orig"}));
}

TEST(ControlDictEdit, RequestReadsTheFileAgainAndRefusesWithoutWriting)
{
    TempDir dir;
    const fs::path file = controlDictPath(dir.path());
    writeText(file, kAirFoil);
    EXPECT_FALSE(checkStoppable(dir.path()));
    // Changed on disk after the check: the request judges the file as it is now.
    const std::string off = replaced(kAirFoil, "runTimeModifiable true;", "runTimeModifiable off;");
    writeText(file, off);
    const WriteNowOutcome out = requestWriteNow(dir.path());
    EXPECT_FALSE(out.requested);
    EXPECT_NE(out.message.find("runTimeModifiable is not on"), std::string::npos);
    // The refused request leaves the file as found and writes no backup.
    EXPECT_EQ(readFile(file), off);
    EXPECT_FALSE(fs::exists(controlDictBackupPath(dir.path())));

    TempDir empty;
    // A folder without system/controlDict gets a reason from the check, and the request is
    // refused.
    EXPECT_NE(checkStoppable(empty.path()).value_or("").find("there is no file system/controlDict"),
              std::string::npos);
    EXPECT_FALSE(requestWriteNow(empty.path()).requested);
}

TEST(ControlDictEdit, RefusesAFileThatOtherCasesShare)
{
    TempDir dir;
    const fs::path a = dir.path() / "A", b = dir.path() / "B", common = dir.path() / "common" / "controlDict";
    writeText(common, kAirFoil);
    for (const fs::path &c : {a, b}) {
        fs::create_directories(c / "system");
        // Both cases' controlDict files are relative symlinks to one shared file.
        fs::create_symlink("../../common/controlDict", controlDictPath(c));
    }
    // Only A is followed: B, which shares the file, must run on.
    const std::string says = "system/controlDict is a symbolic link (to ../../common/controlDict): a change to it "
                             "would change the file it points to, which other cases may share, so Korvane does "
                             "not write through it";
    // The check and the request refuse with the same text.
    EXPECT_NE(checkStoppable(a).value_or("").find(says), std::string::npos) << checkStoppable(a).value_or("");
    const WriteNowOutcome out = requestWriteNow(a);
    EXPECT_FALSE(out.requested);
    EXPECT_NE(out.message.find(says), std::string::npos) << out.message;
    // A hard link, and a system folder that is a link.
    const fs::path c = dir.path() / "C", d = dir.path() / "D";
    fs::create_directories(d);
    // D's system folder is itself a link, so its controlDict is reached through it. The message
    // names the canonical shared file.
    fs::create_directory_symlink("../common", d / "system");
    EXPECT_NE(requestWriteNow(d).message.find("system/controlDict is reached through a link (it is " +
                                              fs::canonical(common).string()),
              std::string::npos)
        << requestWriteNow(d).message;
    fs::create_directories(c / "system");
    // C's controlDict is a second name of the shared file. The count in the message leaves out C's
    // own name, so two names give "1 other".
    fs::create_hard_link(common, controlDictPath(c));
    EXPECT_NE(requestWriteNow(c).message.find("system/controlDict has 1 other hard link (other names of the same "
                                              "file, which other cases may share), so Korvane does not change it"),
              std::string::npos);
    // After all the refusals, the shared file is unchanged, A's link is still a link, and no
    // backup was made beside it.
    EXPECT_EQ(readFile(common), kAirFoil);
    EXPECT_TRUE(fs::is_symlink(controlDictPath(a)));
    EXPECT_FALSE(fs::exists(a / "system" / "controlDict.korvane-orig"));
}

TEST(ControlDictEdit, KeepsOwnerAndModeAndLeavesAReadOnlyFileAlone)
{
    TempDir dir;
    const fs::path file = controlDictPath(dir.path());
    writeText(file, kAirFoil);
    ::chmod(file.c_str(), 0444);
    // A file with no write bits is refused before any write, and the message gives its mode in
    // octal.
    EXPECT_EQ(checkStoppable(dir.path()).value_or(""),
              "system/controlDict is read-only (mode 0444): it was protected, so Korvane does not change it");
    EXPECT_FALSE(requestWriteNow(dir.path()).requested);
    EXPECT_EQ(readFile(file), kAirFoil);

    ::chmod(file.c_str(), 0664);
    if (::geteuid() != 0) {
        // Only the superuser may give a new file another owner; a file of someone else's is left alone.
        GTEST_SKIP() << "giving a file another owner needs the superuser";
    }
    // chown to ids that need not exist. The rewrite must carry uid, gid and mode onto both the new
    // file and the backup.
    ASSERT_EQ(::chown(file.c_str(), 12345, 23456), 0);
    ASSERT_TRUE(requestWriteNow(dir.path()).requested);
    for (const fs::path &f : {file, controlDictBackupPath(dir.path())}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 12345u) << f;
        EXPECT_EQ(st.st_gid, 23456u) << f;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << f;
    }
}

TEST(ControlDictEdit, RemovesTheTemporaryFilesOfAKilledEditAndReplacesALinkedCopy)
{
    TempDir dir;
    const fs::path system = dir.path() / "system";
    writeText(controlDictPath(dir.path()), kAirFoil);
    // Dot-prefixed names in the form of temporary files left by a killed edit. The first two are
    // removed, while .controlDict.notes does not match and stays.
    for (const std::string name : {".controlDict.Ab12Cd", ".controlDict.korvane-orig.x9Y8z7", ".controlDict.notes"})
        writeText(system / name, "partial");
    // A link where the copy goes is replaced by the copy; the file it names stays as it was.
    writeText(dir.path() / "elsewhere", "not Korvane's");
    // A symlink where the backup goes is replaced by a real file, and the file it points to is not
    // written through.
    fs::create_symlink("../elsewhere", controlDictBackupPath(dir.path()));
    ASSERT_TRUE(requestWriteNow(dir.path()).requested);
    EXPECT_EQ(readFile(dir.path() / "elsewhere"), "not Korvane's");
    EXPECT_FALSE(fs::is_symlink(controlDictBackupPath(dir.path())));
    EXPECT_EQ(readFile(controlDictBackupPath(dir.path())), kAirFoil);
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(system))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The leftover temporaries are gone, the unrelated dot file remains, and no new temporary is
    // left.
    EXPECT_EQ(names, (std::vector<std::string>{".controlDict.notes", "controlDict", "controlDict.korvane-orig"}));
}
