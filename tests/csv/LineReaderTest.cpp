#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TextFile.h"
#include "csv/LineReader.h"
#include "support/TempDir.h"

using korvane::csv::LineReader;
using korvane::test::TempDir;

// Every kind of line end, split across blocks as small as two bytes: the count and the lines
// agree with each other and with the text.
TEST(LineReader, CountsAndSplitsEveryKindOfLineEnd)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"ab\r\ncd\ref\ngh", {"ab", "cd", "ef", "gh"}},
        {"abc\r\r\n\r\ndefgh\r", {"abc", "", "", "defgh"}},
        {std::string(5000, 'x') + "\r\ny", {std::string(5000, 'x'), "y"}},
    };
    TempDir dir;
    for (const auto &c : cases) {
        const std::string path = dir.write("f.csv", c.text);
        for (std::size_t block : {2, 3, 4, 7, 1 << 20}) {
            LineReader reader(block);
            std::string reason;
            ASSERT_TRUE(reader.open(path, reason)) << reason;
            EXPECT_EQ(reader.countLines(), static_cast<int64_t>(c.lines.size()))
                << '"' << c.text.substr(0, 20) << "\" block " << block;
            ASSERT_TRUE(reader.rewind());
            std::vector<std::string> lines;
            for (std::string_view line; reader.next(line);)
                lines.emplace_back(line);
            EXPECT_EQ(lines, c.lines) << '"' << c.text.substr(0, 20) << "\" block " << block;
            EXPECT_FALSE(reader.failed());
        }
    }
}

TEST(LineReader, ReportsWhatCannotBeRead)
{
    TempDir dir;
    std::string reason;
    LineReader missing;
    EXPECT_FALSE(missing.open((dir.path() / "none.csv").string(), reason));
    EXPECT_FALSE(reason.empty());
    LineReader folder;
    if (folder.open(dir.str(), reason)) {   // a folder opens on some systems but never reads
        EXPECT_EQ(folder.countLines(), -1);
        EXPECT_TRUE(folder.failed());
    }
}

// Windows tools start a UTF-8 file with a byte-order mark: it is not part of the first line,
// for the monitored files and the settings files alike; a later one is text.
TEST(LineReader, AByteOrderMarkAtTheStartIsSkipped)
{
    TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    const auto path = dir.write("bom.csv", bom + "Time (s),PO\r\n" + bom + "1,2\r\n");
    for (std::size_t block : {2u, 4096u}) {
        LineReader reader(block);
        std::string reason;
        ASSERT_TRUE(reader.open(path, reason));
        std::vector<std::string> lines;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::string_view line; reader.next(line);)
                lines.emplace_back(line);
            reader.rewind();
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"Time (s),PO", bom + "1,2", "Time (s),PO",
                                                   bom + "1,2"}))
            << block;
    }
    EXPECT_EQ(korvane::readTextLines(dir.write("MonParms.txt", bom + "50\r\n500\r\n")),
              (std::vector<std::string>{"50", "500"}));
}

// A line longer than the longest is handed out cut, the rest of it skipped, whatever the
// blocks and the line ends; the lines after it are whole.
TEST(LineReader, ALineLongerThanTheLongestIsCutAndTheNextOneIsWhole)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
        std::vector<bool> cut;
    } cases[] = {
        {"abcdefgh\nij", {"abcd", "ij"}, {true, false}},
        {"abcdefgh\r\nij\r\n", {"abcd", "ij"}, {true, false}},
        {"abcdefgh\rij", {"abcd", "ij"}, {true, false}},
        {"abcd\nefghijklmnop", {"abcd", "efgh"}, {false, true}},
        {"ab\n" + std::string(100, 'x') + "\r\n\r\nz", {"ab", "xxxx", "", "z"}, {false, true, false, false}},
    };
    TempDir dir;
    for (const auto &c : cases) {
        const std::string path = dir.write("f.csv", c.text);
        for (std::size_t block : {2, 3, 4, 7, 1 << 20}) {
            LineReader reader(block);
            reader.setLongestLine(4);
            std::string reason;
            ASSERT_TRUE(reader.open(path, reason));
            std::vector<std::string> lines;
            std::vector<bool> cut;
            for (std::string_view line; reader.next(line);) {
                lines.emplace_back(line);
                cut.push_back(reader.lineCut());
            }
            EXPECT_EQ(lines, c.lines) << "block " << block;
            EXPECT_EQ(cut, c.cut) << "block " << block;
        }
    }
}
