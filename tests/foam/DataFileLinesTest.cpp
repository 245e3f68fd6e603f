// Lines too long to hold, wherever they fall against the read chunks, and files rewritten in
// place after they were taken for no data file.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "foam/DataFileReader.h"
#include "foam/FoamFixtures.h"

using namespace korvane::foam;
using korvane::test::TempDir;
using korvane::test::appendText;
using korvane::test::writeText;
using testing::ElementsAre;

namespace {

std::string rows(int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += std::to_string(i) + " " + std::to_string(i * 10) + "\n";
    return text;
}

std::vector<double> timesOf(const DataFileReader &r)
{
    return r.series().empty() ? std::vector<double>{} : r.series()[0].times;
}

std::vector<double> expectedTimes(int from, int to, int skipped = 0)
{
    std::vector<double> times;
    for (int i = from; i <= to; ++i)
        if (i != skipped)
            times.push_back(i);
    return times;
}

} // namespace

TEST(FoamDataFileLines, ALongLineIsSkippedWhereverItFallsAgainstTheChunks)
{
    TempDir dir;
    const auto file = dir.path() / "coefficient.dat";
    const std::string comment = "# " + std::string(100, 'c') + "\n";
    const std::string badRow = "21 " + std::string(100, '5') + "\n";
    const std::string text = "# Time Cd\n" + rows(1, 20) + comment + badRow + rows(22, 40);
    // Every chunk size puts the long lines at other places against the chunks; the file is read
    // whole and in pieces of every size, as a file that grows while it is followed.
    for (std::size_t chunk : {1u, 7u, 16u, 33u, 64u, 4096u}) {
        for (std::size_t piece : {1u, 5u, 13u, 50u, 101u, 1000u}) {
            writeText(file, "");
            DataFileReader r(file, {32, chunk});
            for (std::size_t at = 0; at < text.size(); at += piece) {
                appendText(file, text.substr(at, piece));
                r.update();
            }
            ASSERT_TRUE(r.isDataFile()) << chunk << " " << piece;
            EXPECT_EQ(timesOf(r), expectedTimes(1, 40, 21)) << chunk << " " << piece;
        }
    }
}

TEST(FoamDataFileLines, ARealSizedCommentInAFollowedFile)
{
    // A 1.2 MB comment line between rows that are written before and after it.
    TempDir dir;
    const auto file = dir.path() / "coefficient.dat";
    writeText(file, "# Time Cd\n" + rows(1, 500));
    DataFileReader r(file);
    r.update();
    appendText(file, "# " + std::string(700000, 'c'));
    r.update();
    appendText(file, std::string(500000, 'c') + "\n" + rows(501, 700));
    r.update();
    EXPECT_EQ(timesOf(r).size(), 700u);
    appendText(file, rows(701, 710));
    EXPECT_EQ(r.update(), DataFileReader::Update::Grew);
    EXPECT_EQ(timesOf(r).back(), 710);
}

TEST(FoamDataFileLines, ALongLineBeforeAnyHeaderIsNoDataFile)
{
    TempDir dir;
    const auto file = dir.path() / "plot";
    // A long comment before the header is still a comment.
    writeText(file, "# " + std::string(100, 'c') + "\n# Time Cd\n" + rows(1, 3));
    DataFileReader comment(file, {32, 16});
    comment.update();
    EXPECT_EQ(timesOf(comment), expectedTimes(1, 3));
    // Anything else that long (a binary file without line ends) is no data file, read no further.
    writeText(file, std::string(1000, '\x01') + "\n# Time Cd\n" + rows(1, 3));
    DataFileReader binary(file, {32, 16});
    binary.update();
    EXPECT_FALSE(binary.isDataFile());
    EXPECT_TRUE(binary.isNotData());
}

TEST(FoamDataFileLines, AFileTakenForNoDataFileIsReadAgainWhenRewritten)
{
    TempDir dir;
    const auto file = dir.path() / "residuals.dat";
    writeText(file, "1 2\n# Time p\n3 4\n");      // rows before the header
    DataFileReader r(file);
    r.update();
    ASSERT_FALSE(r.isDataFile());
    r.update();
    EXPECT_FALSE(r.isDataFile());

    writeText(file, "# Time p\n1 2\n3 4\n5 6\n");  // written anew in place, longer
    r.update();
    ASSERT_TRUE(r.isDataFile());
    EXPECT_THAT(timesOf(r), ElementsAre(1, 3, 5));

    // The same size, written anew: seen by its time of change.
    writeText(file, "7 8\n# Time p\n9 9\n");
    r.update();
    EXPECT_FALSE(r.isDataFile());
    writeText(file, "# Time p\n7 8\n9 9\n");
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    r.update();
    ASSERT_TRUE(r.isDataFile());
    EXPECT_THAT(timesOf(r), ElementsAre(7, 9));
}
