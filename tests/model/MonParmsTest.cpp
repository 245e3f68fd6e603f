/*
 * Tests for the monitoring parameter boxes: their default texts, saving and loading the parameter
 * file, the validation messages, the check for changes against the applied values and the scaling
 * of range texts. ScopedSeparators sets the decimal separator (its first argument) for as long as
 * it lives, so each test chooses point or comma before it makes any text. The file stores points
 * on CRLF lines whatever the locale, and loading writes the values back with the current
 * separator. LoadMonParms fills a MonParmTexts in place and tells whether it used the file, the
 * defaults or refused the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Locale.h"
#include "model/MonParms.h"
#include "support/TempDir.h"

using namespace korvane;
using namespace korvane::model;
using korvane::test::TempDir;

namespace {

const std::string kIncrease = "Please make sure that percentages increase from top to bottom";
// The dots and the trailing space belong to the message, and EXPECT_EQ compares it byte for byte.
const std::string kMinimum =
    "2 is the minimum value for Moving Average iterations.... Please use a number >= 2 ";

// The fields go in the order moving average, ORSI window, five ranges, check box; the check box is
// always 1 here.
MonParmTexts boxesWith(std::string ma, std::string pe, std::array<std::string, 5> pct)
{
    return MonParmTexts{std::move(ma), std::move(pe), std::move(pct), 1};
}

} // namespace

TEST(MonParms, DefaultsUseTheLocaleSeparator)
{
    ScopedSeparators comma(",", ".");
    const MonParmTexts d = defaultMonParmTexts();
    EXPECT_EQ(d.MAits, "50");
    EXPECT_EQ(d.PEits, "500");
    // Under a comma locale the ranges with a fraction show commas, while whole numbers such as
    // "10" have no separator.
    EXPECT_EQ(d.pct, (std::array<std::string, 5>{"1", "1,8", "3,2", "5,7", "10"}));
    EXPECT_EQ(d.minWhileMon, 1);
    // The boxes start with the same set: one set of defaults everywhere.
    EXPECT_EQ(designedMonParmTexts().pct, d.pct);
}

TEST(MonParms, FileRoundTripUnderACommaLocale)
{
    TempDir dir;
    const std::string path = (dir.path() / "MonParms.txt").string();
    {
        ScopedSeparators comma(",", ".");
        MonParmTexts boxes = defaultMonParmTexts();
        // A typed comma value must come out with a point in the file, as the expected text on the
        // next lines shows.
        boxes.pct[4] = "10,5";
        boxes.minWhileMon = 0;
        // SaveMonParms gives no message when it succeeds.
        ASSERT_EQ(SaveMonParms(path, boxes), std::nullopt);
        // The eight lines are the moving average, the window, the five ranges and the check box
        // state, each ending in CRLF.
        EXPECT_EQ(dir.read("MonParms.txt"), "50\r\n500\r\n1\r\n1.8\r\n3.2\r\n5.7\r\n10.5\r\n0\r\n");

        // Starting from the designed set means every value that differs from it can only have come
        // from the file.
        MonParmTexts loaded = designedMonParmTexts();
        EXPECT_EQ(LoadMonParms(path, loaded), MonParmsSource::File);
        EXPECT_EQ(loaded.pct, (std::array<std::string, 5>{"1", "1,8", "3,2", "5,7", "10,5"}));
        EXPECT_EQ(loaded.minWhileMon, 0);
    }
    // The same file under a point locale reads with points.
    ScopedSeparators point(".", ",");
    MonParmTexts loaded = designedMonParmTexts();
    LoadMonParms(path, loaded);
    EXPECT_EQ(loaded.pct[1], "1.8");
}

TEST(MonParms, ShortFilesFillOnlyTheirBoxesAndLineEightIsRounded)
{
    ScopedSeparators point(".", ",");
    TempDir dir;
    const std::string path = dir.write("MonParms.txt", "20\n300\r\n0.5");
    MonParmTexts boxes = designedMonParmTexts();
    boxes.minWhileMon = 2;
    EXPECT_EQ(LoadMonParms(path, boxes), MonParmsSource::File);
    EXPECT_EQ(boxes.MAits, "20");
    EXPECT_EQ(boxes.PEits, "300");
    EXPECT_EQ(boxes.pct, (std::array<std::string, 5>{"0.5", "1.8", "3.2", "5.7", "10"}));
    // With no eighth line the check box keeps the 2 set above.
    EXPECT_EQ(boxes.minWhileMon, 2);

    const struct {
        const char *line8;
        int value;
    } cases[] = {{"1", 1}, {"0.5", 0}, {"1.5", 2}, {"2.5", 2}, {"1 tick", 1}, {"x", 0}, {"7", 2}, {"-1", 0}};
    for (const auto &c : cases) {
        dir.write("MonParms.txt", std::string("2\r\n2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n") + c.line8 +
                                      "\r\n9\r\n");
        MonParmTexts b = designedMonParmTexts();
        LoadMonParms(path, b);
        EXPECT_EQ(b.minWhileMon, c.value) << c.line8;
    }
}

TEST(MonParms, MissingFileGivesTheDefaults)
{
    ScopedSeparators comma(",", ".");
    TempDir dir;
    MonParmTexts boxes = designedMonParmTexts();
    // A missing file is not refused: the boxes get the defaults, written with the current
    // separator.
    EXPECT_EQ(LoadMonParms((dir.path() / "MonParms.txt").string(), boxes), MonParmsSource::Defaults);
    EXPECT_EQ(boxes.pct[1], "1,8");
}

// A file whose values APPLY would refuse loads nothing: the boxes show the defaults (the check
// box keeps its state) and the caller is told why.
TEST(MonParms, FileWithRefusedValuesLoadsNothing)
{
    ScopedSeparators point(".", ",");
    TempDir dir;
    const struct {
        const char *text, *refusal;
    } cases[] = {
        {"50\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n0\r\n",
         "Please use a whole number from 1 to 16383 for \"# of Iterations for ORSI % calculations\"."},
        {"50\r\n500\r\n1\r\n2\r\n2\r\n4\r\n5\r\n0\r\n", "Please make sure that percentages increase from top to bottom"},
        {"50\r\nabc\r\n", "Please type a number into \"# of Iterations for ORSI % calculations\": \"abc\" is not a number."},
    };
    for (const auto &c : cases) {
        const std::string path = dir.write("MonParms.txt", c.text);
        MonParmTexts boxes = designedMonParmTexts();
        // A check box of 0 differs from the defaults, so the test can see that a refusal leaves it
        // alone.
        boxes.minWhileMon = 0;
        std::string refusal;
        // The reason comes back through the optional pointer.
        EXPECT_EQ(LoadMonParms(path, boxes, &refusal), MonParmsSource::Refused) << c.text;
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(boxes.PEits, "500") << c.text;
        EXPECT_EQ(boxes.pct, defaultMonParmTexts().pct) << c.text;
        EXPECT_EQ(boxes.minWhileMon, 0);
    }
}

TEST(MonParms, ValidationMessages)
{
    ScopedSeparators comma(",", ".");
    const std::array<std::string, 5> good = {"1", "1,8", "3,2", "5,7", "10"};
    const struct {
        MonParmTexts boxes;
        std::optional<std::string> message;
    } cases[] = {
        {boxesWith("50", "500", good), std::nullopt},
        {boxesWith("2", "16383", {"0", "0,5", "1", "2", "3"}), std::nullopt},
        // A window of 0 would measure nothing; an empty box is no number (it is not 0).
        {boxesWith("50", "0", good),
         "Please use a whole number from 1 to 16383 for \"# of Iterations for ORSI % calculations\"."},
        {boxesWith("2", "16383", {"", "0,5", "1", "2", "3"}),
         "Please type a number into \"Smallest percentage range to isolate (%)\" (range box 1 of 5): \"\" is not a number."},
        // No thousands separators: "0.5" in a comma locale is no number, not 5.
        {boxesWith("50", "500", {"0.5", "1,8", "3,2", "5,7", "10"}),
         "Please type a number into \"Smallest percentage range to isolate (%)\" (range box 1 of 5): \"0.5\" is not a number."},
        {boxesWith("50", "500", {"1", "2", "2", "8", "16"}), kIncrease},
        {boxesWith("50", "500", {"10", "2", "4", "8", "16"}), kIncrease},
        {boxesWith("1", "500", good), kMinimum},
        {boxesWith("", "500", good),
         "Please type a number into \"# of Iterations in moving average filter\": \"\" is not a number."},
        {boxesWith("1,5", "500", good), kMinimum},
        // The ranges are checked before the moving average.
        {boxesWith("1", "500", {"1", "1", "3", "5", "10"}), kIncrease},
        {boxesWith("abc", "500", good),
         "Please type a number into \"# of Iterations in moving average filter\": \"abc\" is not a number."},
        {boxesWith("50", "-5", good),
         "Please type a number into \"# of Iterations for ORSI % calculations\": \"-5\" is not a number."},
        {boxesWith("50", "500", {"1", "1,8", "three", "5,7", "10"}),
         "Please type a number into \"Next largest range to isolate (%)\" (range box 3 of 5): \"three\" is not a number."},
        {boxesWith("2,5", "500", good),
         "Please use a whole number from 2 to 16383 for \"# of Iterations in moving average filter\"."},
        {boxesWith("16384", "500", good),
         "Please use a whole number from 2 to 16383 for \"# of Iterations in moving average filter\"."},
        {boxesWith("50", "16384", good),
         "Please use a whole number from 1 to 16383 for \"# of Iterations for ORSI % calculations\"."},
        {boxesWith("50", "0,5", good),
         "Please use a whole number from 1 to 16383 for \"# of Iterations for ORSI % calculations\"."},
    };
    // No message means the boxes would be accepted.
    for (const auto &c : cases)
        EXPECT_EQ(MonParmsValid(c.boxes), c.message) << c.boxes.MAits << " / " << c.boxes.PEits;
}

TEST(MonParms, ChangeCheckAgainstTheAppliedValues)
{
    ScopedSeparators comma(",", ".");
    const MonParmTexts boxes = defaultMonParmTexts();
    // These floats are the defaults as the analysis stores them.
    const std::array<float, 5> applied = {1, 1.8f, 3.2f, 5.7f, 10};
    EXPECT_FALSE(CheckMonParmsChanged(boxes, 50, 500, applied));
    EXPECT_TRUE(CheckMonParmsChanged(boxes, 51, 500, applied));
    EXPECT_TRUE(CheckMonParmsChanged(boxes, 50, 499, applied));
    // A change in a single range is enough.
    EXPECT_TRUE(CheckMonParmsChanged(boxes, 50, 500, {1, 1.8f, 3.2f, 5.7f, 11}));
    // Before any file everything applied is 0: the first edit offers APPLY.
    EXPECT_TRUE(CheckMonParmsChanged(boxes, DataSet{}));

    MonParmTexts typed = boxes;
    typed.pct[1] = "1,800000001";   // the same 32-bit float
    EXPECT_FALSE(CheckMonParmsChanged(typed, 50, 500, applied));
    // 50,4 is not taken as 50: a fraction counts as a change.
    typed.MAits = "50,4";
    EXPECT_TRUE(CheckMonParmsChanged(typed, 50, 500, applied));
    // A box that cannot be read counts as changed.
    typed.MAits = "fifty";
    EXPECT_TRUE(CheckMonParmsChanged(typed, 50, 500, applied));
}

TEST(MonParms, TenTimesLargerAndSmaller)
{
    ScopedSeparators comma(",", ".");
    const std::array<std::string, 5> ranges = {"1", "1,8", "3,2", "5,7", "10"};
    const std::array<std::string, 5> larger = {"10", "18", "32", "57", "100"};
    const std::array<std::string, 5> smaller = {"0,1", "0,18", "0,32", "0,57", "1"};
    for (std::size_t b = 0; b < 5; ++b) {
        // Scaling moves the separator by one place and writes with the current separator: 1,8
        // becomes 18 and 0,18.
        EXPECT_EQ(scaledRangeText(ranges[b], true), larger[b]);
        EXPECT_EQ(scaledRangeText(ranges[b], false), smaller[b]);
    }
    // Small results switch to exponent form with a capital E.
    EXPECT_EQ(scaledRangeText("0,0001", false), "1E-05");
    // Unreadable text comes back unchanged.
    EXPECT_EQ(scaledRangeText("abc", true), "abc");
    // rangePercents reads the five range texts under the current separator.
    EXPECT_EQ(rangePercents(defaultMonParmTexts()), (std::array<double, 5>{1, 1.8, 3.2, 5.7, 10}));
}
