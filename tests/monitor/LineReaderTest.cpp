/*
 * These tests check LineReader, which reads a file in blocks of the size given to its constructor.
 * countLines and, after rewind, next must agree on \n, \r\n and lone \r line ends, even when a
 * \r\n pair is split across two blocks. A file that cannot be opened or read is reported through
 * the reason string or failed().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/LineReader.h"
#include "support/TempDir.h"

using korvane::monitor::LineReader;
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
        // A two-byte block can put the \r and \n of one pair into separate reads; 1 << 20 reads
        // each file in one block.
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
    // When a folder does open, counting gives -1 and failed() is set instead of any lines.
    if (folder.open(dir.str(), reason)) {   // a folder opens on some systems but never reads
        EXPECT_EQ(folder.countLines(), -1);
        EXPECT_TRUE(folder.failed());
    }
}
