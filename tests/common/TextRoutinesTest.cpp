/*
 * Checks small text and file helpers: replacing the first separator, collapsing and removing
 * spaces, counting CRLF pairs, testing for a regular file, reading lines with any line end,
 * writing files whole and escaping text for display. Most tests run a table of inputs through one
 * call and compare the results. The file tests work in a TempDir, and the failed-write test lowers
 * the file-size limit and ignores SIGXFSZ only around a single call, restoring both before it
 * checks anything.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "common/TextFile.h"
#include "common/TextRoutines.h"
#include "support/TempDir.h"

using namespace korvane;

TEST(ReplaceFirstChar, SwapsOnlyTheFirstOccurrenceAndOneCharacter)
{
    // Only the first character of find is looked for and only the first character of repl goes in
    // its place, a character being a whole UTF-8 sequence, so in "ab.cd" the find text "b." swaps
    // just the "b".
    struct Case { std::string text, find, repl, expected; };
    const Case cases[] = {
        {"1.2.3", ".", ",", "1,2.3"},
        {"2.5", ".", ",;", "2,5"},          // only the first character of the replacement
        {"2.5", ".", "", "2.5"},            // empty replacement changes nothing
        {"25", ".", ",", "25"},             // nothing found
        {"2,5", ",", ".", "2.5"},
        {"1.5", ".", "\xE2\x80\xAF", "1\xE2\x80\xAF" "5"}, // a three-byte separator is one character
        {"1\xE2\x80\xAF" "5", "\xE2\x80\xAF", ".", "1.5"},
        {"ab.cd", "b.", "X", "aX.cd"},      // the rest of a longer find text stays
    };
    for (const auto &c : cases) {
        std::string t = c.text;
        replaceFirstChar(t, c.find, c.repl);
        EXPECT_EQ(t, c.expected) << c.text;
    }
}

TEST(SpaceRoutines, CollapseRemoveAndCount)
{
    // NoDoubleSpaces changes the string in place and also returns it; only runs of ' ' collapse,
    // so tabs stay as they are.
    std::string line = "one      two    three  ";
    EXPECT_EQ(NoDoubleSpaces(line), "one two three ");
    EXPECT_EQ(line, "one two three ");
    std::string withTabs = "a\t\tb  c";
    EXPECT_EQ(NoDoubleSpaces(withTabs), "a\t\tb c");

    std::string abc = "a b  c";
    // noSpaces removes only ' ' and returns the new length: " a\r\n\tb " keeps a, CR, LF, tab and
    // b, which is 5 characters.
    EXPECT_EQ(noSpaces(abc), 3);
    EXPECT_EQ(abc, "abc");
    std::string keepsBreaks = " a\r\n\tb ";
    EXPECT_EQ(noSpaces(keepsBreaks), 5);

    // A pair counts only when CR is directly followed by LF: "\r\r\n" holds one and "\n\r" none.
    EXPECT_EQ(CrLfsInThis("x\r\n\r\n"), 2);
    EXPECT_EQ(CrLfsInThis("\r\r\n"), 1);
    EXPECT_EQ(CrLfsInThis("\n\r"), 0);
}

TEST(Exists, RegularFilesOnly)
{
    test::TempDir dir;
    // True only for a regular file that exists; an empty path and a folder both give false.
    EXPECT_FALSE(Exists(""));
    EXPECT_FALSE(Exists(dir.str()));
    EXPECT_FALSE(Exists(dir.str() + "/missing.txt"));
    EXPECT_TRUE(Exists(dir.write("here.txt", "x")));
}

TEST(TextFile, ReadsEveryLineEndAndWritesBytesAsGiven)
{
    test::TempDir dir;
    const auto path = dir.write("mixed.txt", "a\r\nb\nc\rd\r\n\r\ne");
    // CRLF, LF and a lone CR each end one line; the empty line between two CRLFs is kept, and the
    // last line needs no end.
    auto lines = readTextLines(path);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));

    std::string reason;
    // A failed read gives a result that tests false and fills the optional reason.
    EXPECT_FALSE(readTextLines(dir.str() + "/none.txt", &reason));
    EXPECT_FALSE(reason.empty());

    // Gives nothing on success and a message on failure; the bytes, CRLFs included, are written as
    // given.
    EXPECT_FALSE(writeTextFile(dir.str() + "/out.txt", "x\r\ny\r\n"));
    EXPECT_EQ(dir.read("out.txt"), "x\r\ny\r\n");
    auto failure = writeTextFile(dir.str() + "/no/such/folder/out.txt", "x");
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->empty());
}

TEST(TextFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string good = "the good analysis\r\n";
    const auto path = dir.write("1791204v278.txt", good);
    // Uncommon permissions that the replacement file must carry over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A file-size limit fails the write part-way, as a full disk does.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, the oversize write returns EFBIG instead of ending the test process;
    // the old handler is kept so it can be restored.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit changes, to 8 bytes, so the 100-byte write stops part-way and the old
    // limit can be set back.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = writeTextFile(path, std::string(100, 'x'));
    // Restored at once so that the later writes and TempDir's cleanup run without the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, std::strerror(EFBIG));
    EXPECT_EQ(dir.read("1791204v278.txt"), good);
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"1791204v278.txt"});

    // A good write replaces the text and keeps the file's permissions; a link stays a link.
    EXPECT_FALSE(writeTextFile(path, "new\r\n"));
    EXPECT_EQ(dir.read("1791204v278.txt"), "new\r\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A write through a symlink must change the file it points to, not put a plain file in place
    // of the link.
    fs::create_symlink(path, dir.path() / "link.txt");
    EXPECT_FALSE(writeTextFile((dir.path() / "link.txt").string(), "via link\r\n"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
    EXPECT_EQ(dir.read("1791204v278.txt"), "via link\r\n");
}

TEST(ShownText, ControlAndInvalidBytesEscapedAndCutToItsLength)
{
    // max counts characters, not bytes, and cut tells whether the text was shortened; a tab
    // becomes "\t", while other control bytes, NUL included, and bytes that are not valid UTF-8
    // become "\x" escapes in uppercase hex.
    struct Case { std::string text; std::size_t max; std::string shown; bool cut; };
    const Case cases[] = {
        {"yPlus;Area", 80, "yPlus;Area", false},
        {"a\tb\x1b[31mred\r", 80, "a\\tb\\x1B[31mred\\x0D", false},   // a terminal escape
        {"caf\xC3\xA9 \xE2\x80\xAF", 80, "caf\xC3\xA9 \xE2\x80\xAF", false}, // valid UTF-8 stays
        {"\xFF\xC3(\xED\xA0\x80", 80, "\\xFF\\xC3(\\xED\\xA0\\x80", false},  // no UTF-8
        {std::string(100, 'x'), 80, std::string(80, 'x'), true},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9", true},          // characters, not bytes
        {std::string("a\0b", 3), 80, "a\\x00b", false},
    };
    for (const auto &c : cases) {
        bool cut = false;
        EXPECT_EQ(shownText(c.text, c.max, &cut), c.shown) << c.shown;
        EXPECT_EQ(cut, c.cut) << c.shown;
    }
}
