/*
 * Reads the POI boxes into checked values or a refusal, turns each run outcome into the message
 * the user sees, and formats the summary captions, band table, report text and file names.
 * poiTextsRefusal reads the boxes in order through poiValue and stops at the first one that is no
 * number; only when all six read does poiOrderMessage check their order. outcomeMessage sends each
 * YPlusRun::Outcome to one message builder, giving them the bare file name, except CannotOpen,
 * which shows the whole path. labelTexts and reportText only format numbers already in YPlusStats
 * and YPlusDerived; the only values they work out are percentages and the report's two averages.
 */
#include "yplus/YPlusTexts.h"

#include "common/TextRoutines.h"

#include <cmath>
#include <filesystem>
#include <string_view>

#include "common/NumberFormat.h"
#include "common/NumberRead.h"
#include "common/Utf8.h"

namespace korvane::yplus {

namespace {

// Each two-line message and each report line uses CR LF as its line end.
const char *const kCrLf = "\r\n";
// The one pattern for the summary amounts; the minimum y+ gets its own pattern with more decimals.
const char *const kAmountPattern = "###,###,###,##0.000";

std::string_view trimBlanks(std::string_view text)
{
    // Only spaces and tabs count as blanks, so a box holding nothing but blanks trims to an empty
    // text.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A first line that is not a y+ file's header can be anything, even a whole binary file: the
// message shows enough of it to recognise it, never pages of it, and no control bytes.
std::string shownLine(const std::string &line)
{
    bool cut = false;
    // The ellipsis is added only when shownText sets cut, so a line that fits the 80 characters is
    // shown as it is.
    const std::string shown = shownText(line, 80, &cut);
    return cut ? shown + "..." : shown;
}

} // namespace

std::optional<float> poiValue(const std::string &boxText)
{
    // Blanks around the text are allowed, as in the box's own check while typing.
    const std::string text(trimBlanks(boxText));
    // A leading sign is refused before any reading, so "-0" and "+1" are no POI and every POI
    // stays at 0 or more.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    std::optional<double> value = readPlainLocaleNumber(text);
    if (!value)
        return std::nullopt;
    // A double beyond a float's range turns infinite here and is then refused: 1e39 reads as a
    // number but is no POI.
    float poi = static_cast<float>(*value);
    if (!std::isfinite(poi))
        return std::nullopt;
    return poi;
}

std::optional<std::string> poiTextsRefusal(const std::array<std::string, 6> &texts)
{
    PoiSet pois{};
    // Boxes are checked from the first to the sixth, and the first unreadable box decides the
    // message; the boxes after it are not read.
    for (int k = 0; k < kPois; ++k) {
        const auto value = poiValue(texts[static_cast<std::size_t>(k)]);
        if (!value)
            return poiNotANumberMessage(k, texts[static_cast<std::size_t>(k)]);
        pois[k] = *value;
    }
    return poiOrderMessage(pois);
}

std::string poiNotANumberMessage(int index, const std::string &boxText)
{
    // The index counts from 0 and the message counts from 1, so box 0 appears as "POI 1".
    return "POI " + std::to_string(index + 1) + " is '" + boxText +
           "', which does not read as a number of 0 or more." + kCrLf +
           "Please fix it and try again...";
}

std::optional<std::string> poiOrderMessage(const PoiSet &pois)
{
    bool inOrder = true;
    // Every neighbouring pair is compared and only a strict decrease counts, so equal POIs such as
    // 1, 2, 2, 5 are in order.
    for (int j = 1; j < kPois; ++j)
        if (pois[j] < pois[j - 1])
            inOrder = false;
    if (inOrder)
        return std::nullopt;
    std::string text = "I see your 5 POI values as ";
    for (int k = 0; k < kPois; ++k)
        text += (k > 0 ? ", " : "") + numberText(pois[k]);
    return text + "." + kCrLf +
           "There can be no POIs that are less than the previous POI, please fix and try again...";
}

std::string wrongFirstLineMessage(const std::string &firstLine)
{
    // A first line of names (ParaView's "Save Data" of other arrays) is told which name it lacks.
    bool y = false, area = false, quoted = false, number = false;
    std::size_t fields = 0;
    // fields is raised only when the loop goes on past a comma, so when it breaks fields holds the
    // comma count: "a,b,c" ends at 2.
    for (std::size_t start = 0;; ++fields) {
        const std::size_t comma = firstLine.find(',', start);
        // With no comma left, the length npos takes the rest of the line as the last name.
        std::string_view name = std::string_view(firstLine).substr(start, comma == std::string::npos ? comma : comma - start);
        // Quotes are stripped only when a name both starts and ends with one; one such name is
        // enough to mark the line as quoted.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            name = name.substr(1, name.size() - 2);
            quoted = true;
        }
        // Only the first field decides: if it starts with a digit, a sign or a dot, it looks like
        // a data line and is never read as names.
        if (fields == 0)
            number = !name.empty() && (std::string_view("0123456789+-.").find(name.front()) != std::string_view::npos);
        y = y || name == "yPlus" || name == "yPlus [-]";
        area = area || name == "Area";
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // A ParaView header quotes its names and holds more than two columns; an unquoted pair of
    // names is the two-column line that the old text describes.
    const bool names = !number && (quoted || fields >= 2);   // fields counts the commas
    if (names && !(y && area)) {
        const char *missing = y ? "no Area column" : area ? "no yPlus column" : "no yPlus and no Area column";
        return std::string(missing) +
               ": export the yPlus and Area arrays (Cell Size filter) with ParaView's \"Save Data\"; "
               "this file's first line is '" + shownLine(firstLine) + "'.";
    }
    return "The first line of the file must be 'yPlus,Area' or 'yPlus [-],Area' and this files' "
           "first line is '" +
           shownLine(firstLine) + "'.";
}

std::string badDataLineMessage(const std::string &fileName, BadLine bad, int64_t lineNumber,
                               const std::string &lineText)
{
    // The line is shown up to 80 characters: enough to find it in the file.
    const std::string what = bad == BadLine::TooFewColumns ? " has fewer columns than its first line names: '"
                             : bad == BadLine::TooLong     ? " is longer than a face line can be: '"
                             : bad == BadLine::NotANumber  ? " has a y+ or an area that is not a number: '"
                             : bad == BadLine::NegativeArea ? " has a negative area: '"
                                                           : " holds no comma: '";
    return "Line " + std::to_string(lineNumber) + " of the file '" + fileName + "'" + what +
           shownText(lineText, 80) + "'" + kCrLf +
           "A y+ file needs one line per wall face: its y+ value, a comma and its area. "
           "No histogram was made.";
}

std::string noDataLinesMessage(const std::string &fileName)
{
    return "The file '" + fileName + "' has no data lines after its first line." + kCrLf +
           "A y+ file needs one line per wall face: its y+ value, a comma and its area.";
}

std::string zeroAreaMessage(const std::string &fileName)
{
    return "The face areas in the file '" + fileName + "' add up to 0." + kCrLf +
           "Without an area there are no area averages or area shares, so no histogram was made.";
}

std::string numbersOutOfRangeMessage(const std::string &fileName)
{
    return "The y+ values or face areas in the file '" + fileName +
           "' are too large to add up, or there are more than 2147483647 faces." + kCrLf +
           "No histogram was made.";
}

std::string cannotOpenMessage(const std::string &path, const std::string &reason)
{
    return "Can not open the file '" + path + "': " + reason;
}

std::string reportNotWrittenMessage(const std::string &reportPath, const std::string &reason)
{
    return "The report file '" + reportPath + "' could not be written: " + reason;
}

std::string outcomeMessage(const YPlusRun &run, const std::string &path)
{
    // Only the last part of the path is kept for the messages that name the file; CannotOpen gets
    // the full path.
    const std::string fileName = std::filesystem::path(path).filename().string();
    switch (run.outcome) {
    case YPlusRun::Outcome::Ok:
        return {};
    case YPlusRun::Outcome::CannotOpen:
        return cannotOpenMessage(path, run.reason);
    case YPlusRun::Outcome::WrongFirstLine:
        return wrongFirstLineMessage(run.firstLine);
    case YPlusRun::Outcome::NoDataLines:
        return noDataLinesMessage(fileName);
    case YPlusRun::Outcome::ZeroArea:
        return zeroAreaMessage(fileName);
    case YPlusRun::Outcome::NumbersOutOfRange:
        return numbersOutOfRangeMessage(fileName);
    case YPlusRun::Outcome::BadDataLine:
        return badDataLineMessage(fileName, run.badLine, run.badLineNumber, run.badLineText);
    }
    // Reached only for a value outside the listed outcomes; it gives the same empty text as Ok.
    return {};
}

std::string rowsCaption(int32_t n) { return formatNumber(n, "###,###,###,###"); }

YPlusLabels labelTexts(const YPlusStats &stats, const YPlusDerived &derived)
{
    YPlusLabels l;
    l.RowsT = rowsCaption(stats.n);
    l.areaTotLab = formatNumber(stats.sumA, kAmountPattern);
    l.ypAveLab = formatNumber(derived.areaAverage, kAmountPattern);
    l.ypCellAveLab = formatNumber(derived.cellAverage, kAmountPattern);
    l.ypMaxLab = formatNumber(stats.maxY, kAmountPattern);
    l.ypMinLab = formatNumber(stats.minY, "###,###,###,##0.00000");
    for (int k = 0; k < kBands; ++k) {
        // BandFrac holds fractions; the percentage is worked out in 32-bit floats, as fracSum was
        // summed.
        float percent = derived.BandFrac[k] * 100.0f;
        l.perSlab[k] = formatNumber(percent, "0.0") + "%";
        l.numClab[k] = formatNumber(stats.BandCount[k], "###,###,##0") + " (" +
                       formatNumber(derived.countShare[k], "0.0") + "%)";
    }
    float totalPercent = derived.fracSum * 100.0f;
    // Index 7 is the total row: fracSum and countSum were summed in band order, so a total that is
    // not exactly 100 % shows the rounding of the bands.
    l.perSlab[7] = formatNumber(totalPercent, "0.0") + "%";
    l.numClab[7] = formatNumber(derived.countSum, "###,###,##0");
    return l;
}

std::string reportFileName(const std::string &csvFileName, const std::string &ypAveCaption)
{
    // The name without its last four characters, the ".csv".
    std::size_t chars = utf8Length(csvFileName);
    std::size_t keepChars = chars > 4 ? chars - 4 : 0;
    std::size_t pos = 0;
    for (std::size_t c = 0; c < keepChars; ++c)
        pos += utf8CharLength(csvFileName, pos);
    return csvFileName.substr(0, pos) + "_yPlusAve_" + ypAveCaption + ".txt";
}

std::string pictureFileName(const std::string &csvFileName)
{
    // Here the ending is checked in bytes and without case, so "wall.CSV" gives "wall-yplus.png";
    // a name that is exactly ".csv" keeps it and gives ".csv-yplus.png".
    const bool csv = csvFileName.size() > 4 && endsWithNoCase(csvFileName, ".csv");
    return csvFileName.substr(0, csvFileName.size() - (csv ? 4 : 0)) + "-yplus.png";
}

std::string withPngEnding(const std::string &path)
{
    return withEnding(path, ".png");
}

std::string pictureNotWrittenMessage(const std::string &picturePath, const std::string &reason)
{
    return "The picture '" + picturePath + "' could not be written: " + reason;
}

std::string noHistogramYetMessage()
{
    return "There is no y+ histogram yet.\r\nClick a y+ csv file in the list to make one.";
}

std::string reportText(const std::string &csvFileName, const YPlusStats &stats)
{
    // Only a run with faces and area is reported; the guards keep any other caller finite.
    double areaAverage = stats.sumA != 0 ? stats.sumYA / stats.sumA : 0;
    double cellAverage = stats.n != 0 ? stats.sumY / stats.n : 0;
    return csvFileName + kCrLf +
           "Cells = " + numberText(stats.n) + kCrLf +
           "Total Area = " + numberText(stats.sumA) + kCrLf +
           "yPlus area Average = " + numberText(areaAverage) + kCrLf +
           "yPlus cell Average = " + numberText(cellAverage) + kCrLf;
}

} // namespace korvane::yplus
