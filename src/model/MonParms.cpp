/*
 * Keeps the parameter boxes as texts and moves them to and from "MonParms.txt", checks them and
 * reads them as numbers. LoadMonParms fills the boxes from at most eight lines, swapping "." for
 * the locale's separator, and then runs checkMonParms; when that refuses, the boxes fall back to
 * the defaults. monParmsFileText does the reverse swap. checkMonParms is the one validation;
 * MonParmsValid gives only its message, and CheckMonParmsChanged compares boxValue readings with
 * the values in effect. scaledRangeText and rangePercents read box text without the "0" prefix.
 */
#include "model/MonParms.h"

#include <algorithm>
#include <cmath>

#include "common/Locale.h"
#include "common/NumberFormat.h"
#include "common/NumberRead.h"
#include "common/TextFile.h"
#include "common/TextRoutines.h"

namespace korvane::model {
namespace {

// 16383 also keeps the int16_t casts in checkMonParms within range.
constexpr double kMaxIterations = 16383;   // twice of it still fits the 16-bit scroll range

std::string withSep(const char *whole, const char *fraction)
{
    return std::string(whole) + getDecimalSep() + fraction;
}

// The name of a box in a message: its label, and for the three alike range labels its place.
std::string boxName(int box)
{
    // Box 0 is the moving average, 1 the stability window and 2..6 the range boxes 0..4: box 4
    // gives b = 2, "Next largest range to isolate (%)" (range box 3 of 5).
    if (box == 0)
        return std::string("\"") + kMAitsCaption + "\"";
    if (box == 1)
        return std::string("\"") + kPEitsCaption + "\"";
    const int b = box - 2;
    return "\"" + rangeCaption(b) + "\" (range box " + std::to_string(b + 1) + " of 5)";
}

const std::string &boxText(const MonParmTexts &boxes, int box)
{
    return box == 0 ? boxes.MAits : box == 1 ? boxes.PEits : boxes.pct[static_cast<std::size_t>(box - 2)];
}

bool wholeIn(double v, double low, double high)
{
    // NaN fails v == floor(v); infinity passes it but fails v <= high.
    return v == std::floor(v) && v >= low && v <= high;
}

} // namespace

const char *const kMAitsCaption = "# of Iterations in moving average filter";
const char *const kPEitsCaption = "# of Iterations for ORSI % calculations";

std::string rangeCaption(int b)
{
    if (b == 0)
        return "Smallest percentage range to isolate (%)";
    if (b == kRanges - 1)
        return "Largest percentage range to isolate (%)";
    return "Next largest range to isolate (%)";
}

MonParmTexts defaultMonParmTexts()
{
    return MonParmTexts{"50", "500", {"1", withSep("1", "8"), withSep("3", "2"), withSep("5", "7"), "10"}, 1};
}

std::optional<double> boxValue(const std::string &text)
{
    return readPlainLocaleNumber("0" + text);
}

MonParmsSource LoadMonParms(const std::string &path, MonParmTexts &boxes, std::string *refusal)
{
    // An unreadable file resets the check box as well, to the default 1.
    const auto lines = readTextLines(path);
    if (!lines) {
        boxes = defaultMonParmTexts();
        return MonParmsSource::Defaults;
    }
    // Kept only so that a refusal can keep the check box the file set.
    const MonParmTexts before = boxes;
    const std::string sep = getDecimalSep();
    for (std::size_t i = 0; i < lines->size() && i < 8; ++i) {
        std::string line = (*lines)[i];
        if (i == 7) {
            // The check box: the leading number of the line as the file writes it (".").
            const double v = std::nearbyint(readNumber(line));
            boxes.minWhileMon = static_cast<int>(std::clamp(v, 0.0, 2.0));
            break;
        }
        // Under a "," locale "1.8" shows as "1,8" in its box.
        replaceFirstChar(line, ".", sep);
        if (i == 0)
            boxes.MAits = line;
        else if (i == 1)
            boxes.PEits = line;
        else
            boxes.pct[i - 2] = line;
    }
    // Boxes the file has no line for keep their earlier text and are checked with the rest.
    const MonParmsCheck checked = checkMonParms(boxes);
    if (!checked.values) {
        boxes = defaultMonParmTexts();
        boxes.minWhileMon = before.minWhileMon;
        if (refusal)
            *refusal = checked.refusal;
        return MonParmsSource::Refused;
    }
    return MonParmsSource::File;
}

std::string monParmsFileText(const MonParmTexts &boxes)
{
    const std::string sep = getDecimalSep();
    std::string text;
    for (int box = 0; box < 2 + kRanges; ++box) {
        std::string line = boxText(boxes, box);
        // Under a "." locale this swap changes nothing.
        replaceFirstChar(line, sep, ".");
        text += line + "\r\n";
    }
    // The check box is written as a whole number on the eighth line.
    text += std::to_string(boxes.minWhileMon) + "\r\n";
    return text;
}

std::optional<std::string> SaveMonParms(const std::string &path, const MonParmTexts &boxes)
{
    return writeTextFile(path, monParmsFileText(boxes));
}

MonParmsCheck checkMonParms(const MonParmTexts &boxes)
{
    MonParmsCheck checked;
    std::array<double, 2 + kRanges> value{};
    for (int box = 0; box < 2 + kRanges; ++box) {
        const std::string &text = boxText(boxes, box);
        const std::optional<double> v = boxValue(text);
        // An empty box is no value either (it would read as 0).
        if (!v || text.find_first_not_of(" ") == std::string::npos) {
            checked.refusal = "Please type a number into " + boxName(box) + ": \"" + text +
                              "\" is not a number.";
            return checked;
        }
        value[static_cast<std::size_t>(box)] = *v;
    }
    // Each range must be strictly larger than the one above it: 1, 1.8, 1.8 is refused at i = 2.
    for (int i = 1; i < kRanges; ++i)
        if (value[static_cast<std::size_t>(2 + i - 1)] >= value[static_cast<std::size_t>(2 + i)]) {
            checked.refusal = "Please make sure that percentages increase from top to bottom";
            return checked;
        }
    // Written as !(>= 2) so NaN is refused too. 2.5 passes this test and fails the whole-number
    // test below; 20000 fails the upper bound of 16383.
    if (!(value[0] >= 2))
        checked.refusal = "2 is the minimum value for Moving Average iterations.... Please use a "
                          "number >= 2 ";
    else if (!wholeIn(value[0], 2, kMaxIterations))
        checked.refusal = "Please use a whole number from 2 to 16383 for " + boxName(0) + ".";
    else if (!wholeIn(value[1], 1, kMaxIterations))
        checked.refusal = "Please use a whole number from 1 to 16383 for " + boxName(1) + ".";
    if (!checked.refusal.empty())
        return checked;
    MonParmValues v;
    // Both values are whole numbers within 1..16383 here, so the casts keep them exactly.
    v.MAits = static_cast<int16_t>(value[0]);
    v.PEits = static_cast<int16_t>(value[1]);
    for (int b = 0; b < kRanges; ++b)
        v.pct[static_cast<std::size_t>(b)] = value[static_cast<std::size_t>(2 + b)];
    // The check box is passed on unchecked.
    v.minWhileMon = boxes.minWhileMon;
    checked.values = v;
    return checked;
}

std::optional<std::string> MonParmsValid(const MonParmTexts &boxes)
{
    MonParmsCheck checked = checkMonParms(boxes);
    if (checked.values)
        return std::nullopt;
    return std::move(checked.refusal);
}

bool CheckMonParmsChanged(const MonParmTexts &boxes, int16_t nMAitsApplied, int16_t nPEitsApplied,
                          const std::array<float, kRanges> &PctApplied)
{
    const std::optional<double> ma = boxValue(boxes.MAits);
    const std::optional<double> pe = boxValue(boxes.PEits);
    // Compared as numbers, not text: a box holding "50.0" (with the locale's separator) against an
    // applied 50 is no change.
    if (!ma || *ma != nMAitsApplied || !pe || *pe != nPEitsApplied)
        return true;
    for (int b = 0; b < kRanges; ++b) {
        const std::optional<double> v = boxValue(boxes.pct[static_cast<std::size_t>(b)]);
        // Rounding the box value to float first lets "1.8" equal the float 1.8 stored in
        // PctApplied; comparing the double 1.8 with it would differ.
        if (!v || static_cast<float>(*v) != PctApplied[static_cast<std::size_t>(b)])
            return true;
    }
    return false;
}

std::string scaledRangeText(const std::string &text, bool larger)
{
    // Without the "0" prefix an empty text is no number and is returned unchanged. Under a ","
    // locale "1,8" scaled up gives "18".
    const std::optional<double> v = readLocaleNumber(text);
    if (!v)
        return text;
    return numberText(larger ? *v * 10 : *v / 10);
}

std::array<double, kRanges> rangePercents(const MonParmTexts &boxes)
{
    std::array<double, kRanges> percents{};
    for (int b = 0; b < kRanges; ++b)
        percents[static_cast<std::size_t>(b)] =
            readLocaleNumber(boxes.pct[static_cast<std::size_t>(b)]).value_or(0);
    return percents;
}

} // namespace korvane::model
