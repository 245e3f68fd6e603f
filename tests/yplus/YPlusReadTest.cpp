/*
 * Tests computeYPlus end to end on files written into a temporary folder. Each run checks the
 * first line, reads the file in blocks of a given size on a given number of threads, and returns a
 * YPlusRun with its outcome, the first line, the accumulated stats and the derived values, or the
 * number and text of the first bad line. The tests demand that line ends, block sizes and thread
 * counts never change the sums, that a bad line anywhere refuses the whole file with nothing
 * counted, and that progress reports come in order on the calling thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "yplus/YPlusHistogram.h"
#include "yplus/YPlusTexts.h"

using namespace korvane::yplus;
using Outcome = YPlusRun::Outcome;

namespace {

const PoiSet kBuiltIn{0.1f, 1, 8, 20, 30, 300};

// Writes content as wall.csv in a fresh temporary folder and runs it with the built-in POIs.
YPlusRun runOn(const std::string &content, const YPlusReadOptions &options = {},
               const std::function<void(int32_t)> &progress = {})
{
    korvane::test::TempDir dir;
    return computeYPlus(dir.write("wall.csv", content), kBuiltIn, progress, options);
}

// Everything a run accumulates, compared bit for bit.
void expectSameStats(const YPlusStats &a, const YPlusStats &b, const std::string &what)
{
    EXPECT_EQ(a.n, b.n) << what;
    EXPECT_EQ(a.sumY, b.sumY) << what;
    EXPECT_EQ(a.sumA, b.sumA) << what;
    EXPECT_EQ(a.sumYA, b.sumYA) << what;
    EXPECT_EQ(a.maxY, b.maxY) << what;
    EXPECT_EQ(a.minY, b.minY) << what;
    EXPECT_EQ(a.BandArea, b.BandArea) << what;
    EXPECT_EQ(a.BandCount, b.BandCount) << what;
    EXPECT_EQ(a.BandYA, b.BandYA) << what;
}

// Each item is followed by the line end, the last one too.
std::string lines(const std::vector<std::string> &items, const std::string &end)
{
    std::string text;
    for (const auto &item : items)
        text += item + end;
    return text;
}

// Faces with digits of every length, so that block ends fall at every place in a line.
std::string manyFaces(int count, const std::string &end)
{
    std::string text = "yPlus,Area" + end;
    for (int i = 0; i < count; ++i)
        text += std::to_string((i * 7919) % 4000 / 10.0) + "," +
                std::to_string(1 + i % 13) + "e-0" + std::to_string(1 + i % 7) + end;
    return text;
}

} // namespace

// The faces land in bands 0, 2, 5 and 6, so band 2 holds area 2 of 5.
TEST(YPlusRead, SmallFile)
{
    YPlusRun run = runOn("yPlus,Area\n0.05,0.5\n5,2\n50,1.5\n400,1\n");
    ASSERT_EQ(run.outcome, Outcome::Ok);
    EXPECT_EQ(run.firstLine, "yPlus,Area");
    EXPECT_EQ(run.stats.n, 4);
    EXPECT_EQ(run.stats.sumA, 5);
    EXPECT_EQ(run.stats.sumYA, 0.025 + 10 + 75 + 400);
    EXPECT_EQ(run.stats.maxY, 400);
    EXPECT_EQ(run.stats.minY, 0.05);
    EXPECT_EQ(run.stats.BandCount, (std::array<int32_t, 7>{1, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(run.derived.BandFrac[2], 0.4f);
    EXPECT_EQ(run.derived.countSum, 4);
}

// Blank and whitespace-only lines sit between the faces, and the header uses the "yPlus [-]" name.
TEST(YPlusRead, EveryLineEndGivesTheSameResult)
{
    const std::vector<std::string> items{"yPlus [-],Area", "0.5,1", "  ", "12,2.5e-3", "",
                                         "350,4"};
    const YPlusRun lf = runOn(lines(items, "\n"));
    ASSERT_EQ(lf.outcome, Outcome::Ok);
    EXPECT_EQ(lf.stats.n, 3);                 // blank lines are not faces
    for (const char *end : {"\r\n", "\r"}) {
        YPlusRun run = runOn(lines(items, end));
        ASSERT_EQ(run.outcome, Outcome::Ok);
        // The label tells the two ends apart by their length, 2 or 1.
        expectSameStats(run.stats, lf.stats, "line end of " + std::to_string(std::string(end).size()));
    }
    // Mixed ends and a last line without any end.
    YPlusRun mixed = runOn("yPlus [-],Area\r\n0.5,1\n  \r12,2.5e-3\r\n\n350,4");
    expectSameStats(mixed.stats, lf.stats, "mixed");
}

TEST(YPlusRead, BlockSizesAndThreadsDoNotChangeTheSums)
{
    for (const char *end : {"\r\n", "\r", "\n"}) {
        const std::string text = manyFaces(800, end);
        // A block of 1 MiB holds the whole file and serves as the reference.
        const YPlusRun whole = runOn(text, {1 << 20, 1});
        ASSERT_EQ(whole.outcome, Outcome::Ok);
        ASSERT_EQ(whole.stats.n, 800);
        // Small blocks put a block end at every place of a line, between CR and LF too.
        for (std::size_t block = 24; block <= 48; ++block) {
            for (int threads : {1, 2}) {
                YPlusRun run = runOn(text, {block, threads});
                ASSERT_EQ(run.outcome, Outcome::Ok) << block;
                expectSameStats(run.stats, whole.stats,
                                "block " + std::to_string(block) + " threads " +
                                    std::to_string(threads));
            }
        }
    }
}

// Each run has one header and two faces, so the count shows that no line end was taken twice.
TEST(YPlusRead, CrLfSplitOverTwoBlocksIsOneLineEnd)
{
    // A block of 16 bytes ends right between the CR and the LF of the first line.
    YPlusRun run = runOn("yPlus [-],Area\r\n1,2\r\n3,4\r\n", {16, 1});
    ASSERT_EQ(run.outcome, Outcome::Ok);
    EXPECT_EQ(run.stats.n, 2);
    // And between those of a data line.
    run = runOn("yPlus,Area\r\n12345678,2\r\n3,4\r\n", {22, 1});
    ASSERT_EQ(run.outcome, Outcome::Ok);
    EXPECT_EQ(run.stats.n, 2);
    // 12345678 + 3: the first face's y is read whole, not cut at the block end.
    EXPECT_EQ(run.stats.sumY, 12345681);
}

// The long line is 106 bytes, more than the 32-byte block, and is refused with the TooLong code.
TEST(YPlusRead, ALineLongerThanABlockRefusesTheFileByItsNumber)
{
    // Cut, the line would read "5,1" and lose the rest of its area: never silently.
    const std::string longLine = "5,1" + std::string(100, '0') + ",3";
    for (int threads : {1, 2}) {
        const YPlusRun run = runOn("yPlus,Area\n7,2\n\n" + longLine + "\n7,2\n", {32, threads});
        ASSERT_EQ(run.outcome, Outcome::BadDataLine) << threads;
        EXPECT_EQ(run.badLine, BadLine::TooLong);
        EXPECT_EQ(run.badLineNumber, 4);
        EXPECT_EQ(run.badLineText, longLine.substr(0, 32));
        EXPECT_EQ(run.stats.n, 0);
    }
    // A byte-order mark before the first line is not part of it.
    const YPlusRun bom = runOn("\xEF\xBB\xBFyPlus,Area\n5,1\n");
    ASSERT_EQ(bom.outcome, Outcome::Ok);
    EXPECT_EQ(bom.firstLine, "yPlus,Area");
}

// 25000 faces give reports at 10000 and 20000 only, none for the last 5000.
TEST(YPlusRead, ProgressEveryTenThousandFacesInOrder)
{
    std::vector<int32_t> seen;
    bool onCallingThread = true;
    const auto caller = std::this_thread::get_id();
    YPlusRun run = runOn(manyFaces(25000, "\n"), {4096, 2}, [&](int32_t n) {
        seen.push_back(n);
        onCallingThread = onCallingThread && std::this_thread::get_id() == caller;
    });
    ASSERT_EQ(run.outcome, Outcome::Ok);
    EXPECT_EQ(seen, (std::vector<int32_t>{10000, 20000}));
    EXPECT_TRUE(onCallingThread);
}

// Each refusal keeps the first line that was read, even when the file is refused for its data.
TEST(YPlusRead, RefusedFiles)
{
    struct Case { const char *what; std::string content; Outcome outcome; const char *firstLine; };
    const Case cases[] = {
        {"letter case", "yplus,area\n1,2\n", Outcome::WrongFirstLine, "yplus,area"},
        {"trailing blank", "yPlus,Area \n1,2\n", Outcome::WrongFirstLine, "yPlus,Area "},
        {"empty file", "", Outcome::WrongFirstLine, ""},
        {"data first", "1,2\r\n3,4\r\n", Outcome::WrongFirstLine, "1,2"},
        {"header only", "yPlus,Area\r\n", Outcome::NoDataLines, "yPlus,Area"},
        {"blank lines only", "yPlus,Area\n\n   \n\t\n", Outcome::NoDataLines, "yPlus,Area"},
        {"no areas", "yPlus,Area\n1,0\n5,0\n", Outcome::ZeroArea, "yPlus,Area"},
        {"names without Area", "\"yPlus\",\"p\"\n1,2\n", Outcome::WrongFirstLine, "\"yPlus\",\"p\""},
        {"a negative area", "yPlus,Area\n1,2\n5,-2\n", Outcome::BadDataLine, "yPlus,Area"},
        {"sums overflow", "yPlus,Area\n1e200,1e200\n", Outcome::NumbersOutOfRange, "yPlus,Area"},
        {"band average beyond a float", "yPlus,Area\n1e40,1\n", Outcome::NumbersOutOfRange,
         "yPlus,Area"},
    };
    for (const auto &c : cases) {
        YPlusRun run = runOn(c.content);
        EXPECT_EQ(run.outcome, c.outcome) << c.what;
        EXPECT_EQ(run.firstLine, c.firstLine) << c.what;
    }
}

TEST(YPlusRead, ALineThatIsNoFaceIsRefusedByItsNumberWhereverItFalls)
{
    // Blank lines count in the line number; the bad line sits far into the file so that small
    // blocks and two threads put it into a late block.
    std::string text = manyFaces(300, "\n") + "\n  \n" + "foo\n" + "1,2\n";
    // Line number 304: header 1, 300 faces, the empty and the whitespace line, then "foo".
    for (const YPlusReadOptions options : {YPlusReadOptions{1 << 20, 1}, YPlusReadOptions{64, 2}}) {
        const YPlusRun run = runOn(text, options);
        ASSERT_EQ(run.outcome, Outcome::BadDataLine) << options.blockBytes;
        EXPECT_EQ(run.badLine, BadLine::NoComma);
        EXPECT_EQ(run.badLineNumber, 1 + 300 + 2 + 1) << options.blockBytes;
        EXPECT_EQ(run.badLineText, "foo");
        EXPECT_EQ(run.stats.n, 0);   // nothing of the file is reported
    }
    // The names put yPlus at index 1 and Area at 2, so "4,5" has too few fields.
    const YPlusRun few = runOn("\"p\",\"yPlus\",\"Area\"\n1,2,3\n4,5\n");
    ASSERT_EQ(few.outcome, Outcome::BadDataLine);
    EXPECT_EQ(few.badLine, BadLine::TooFewColumns);
    EXPECT_EQ(few.badLineNumber, 3);
    EXPECT_EQ(few.badLineText, "4,5");

    // Numbers that cannot be an area are refused with their line, never counted: no negative
    // total area, no shares of 200 % and -100 %.
    const YPlusRun negative = runOn("yPlus,Area\n1,0.2\n2,-0.4\n");
    ASSERT_EQ(negative.outcome, Outcome::BadDataLine);
    EXPECT_EQ(negative.badLine, BadLine::NegativeArea);
    EXPECT_EQ(negative.badLineNumber, 3);
    // rfind with start 0 only matches at the front, so this checks a prefix of the message.
    EXPECT_EQ(badDataLineMessage("w.csv", negative.badLine, 3, negative.badLineText).rfind(
                  "Line 3 of the file 'w.csv' has a negative area: '2,-0.4'", 0),
              0u);
    const YPlusRun word = runOn("yPlus,Area\n1,0.2\n1,abc\n");
    ASSERT_EQ(word.outcome, Outcome::BadDataLine);
    EXPECT_EQ(word.badLine, BadLine::NotANumber);
    EXPECT_EQ(badDataLineMessage("w.csv", word.badLine, 3, word.badLineText).rfind(
                  "Line 3 of the file 'w.csv' has a y+ or an area that is not a number: '1,abc'", 0),
              0u);
}

// Each file holds the same five faces in a different column layout; the sums must equal those of
// the plain two-column file.
TEST(YPlusRead, ParaViewSaveDataFilesGiveTheSameSumsAsTheTwoColumnFile)
{
    const std::vector<std::pair<std::string, std::string>> faces = {
        {"0.05", "0.5"}, {"5", "2"}, {"50", "1.5e-3"}, {"400", "1"}, {"12.25", "3"}};
    const auto file = [&](const std::string &header, auto line) {
        std::string text = header + "\r\n";
        for (const auto &[y, a] : faces)
            text += line(y, a) + "\r\n";
        return text;
    };
    const YPlusRun exact = runOn(file("yPlus,Area", [](auto y, auto a) { return y + "," + a; }));
    ASSERT_EQ(exact.outcome, Outcome::Ok);
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"quoted names", file("\"yPlus\",\"Area\"", [](auto y, auto a) { return y + "," + a; })},
        {"other arrays", file("\"Normals:0\",\"yPlus [-]\",\"U:0\",\"Area\",\"Points:0\",\"Points:1\",\"Points:2\"",
                              [](auto y, auto a) { return "0.1," + y + ",-3.5," + a + ",1,2,3"; })},
        {"Area first", file("Area,p,yPlus", [](auto y, auto a) { return a + ",101325," + y; })},
    };
    for (const auto &c : cases) {
        // Default options and 40-byte blocks on two threads.
        for (const YPlusReadOptions options : {YPlusReadOptions{}, YPlusReadOptions{40, 2}}) {
            const YPlusRun run = runOn(c.text, options);
            ASSERT_EQ(run.outcome, Outcome::Ok) << c.what;
            expectSameStats(run.stats, exact.stats, c.what);
        }
    }
}

TEST(YPlusRead, MissingFileCannotBeOpened)
{
    korvane::test::TempDir dir;
    // The reason for the failure must not be empty.
    YPlusRun run = computeYPlus((dir.path() / "absent.csv").string(), kBuiltIn);
    EXPECT_EQ(run.outcome, Outcome::CannotOpen);
    EXPECT_FALSE(run.reason.empty());
    // A folder path is refused as well.
    run = computeYPlus(dir.str(), kBuiltIn);   // a folder
    EXPECT_EQ(run.outcome, Outcome::CannotOpen);
}
