#pragma once
// Everything the histogram shows and writes as text: POI reading and checks, messages, the
// summary and band-table captions, and the report file.
#include <array>
#include <optional>
#include <string>

#include "yplus/YPlusHistogram.h"

namespace korvane::yplus {

// Value of a POI box: its whole text (blanks around it allowed) read as one number of 0 or more
// in the user's locale, with no sign and no thousands separators ("0,5" under "." is no number,
// not 5), as a 32-bit float. nullopt for an empty (or blank) box and any other text.
std::optional<float> poiValue(const std::string &boxText);

// The message for six POI texts that cannot be used (the first that is no number, or an order
// that decreases); nullopt when they can.
std::optional<std::string> poiTextsRefusal(const std::array<std::string, 6> &texts);

// Message naming the POI (index 0..5) whose text is not a number.
std::string poiNotANumberMessage(int index, const std::string &boxText);

// The order message when some POI is below the one before it; nullopt when the order is good.
std::optional<std::string> poiOrderMessage(const PoiSet &pois);

// The refusal of a first line that names no y+ or no area column: which one it lacks when the line
// names one of them or is a list of other names, else that it must be 'yPlus,Area'.
std::string wrongFirstLineMessage(const std::string &firstLine);
// Names the line (counted from 1) and shows up to 80 characters of it.
std::string badDataLineMessage(const std::string &fileName, BadLine bad, int64_t lineNumber,
                               const std::string &lineText);
std::string noDataLinesMessage(const std::string &fileName);
std::string zeroAreaMessage(const std::string &fileName);
std::string numbersOutOfRangeMessage(const std::string &fileName);
std::string cannotOpenMessage(const std::string &path, const std::string &reason);
std::string reportNotWrittenMessage(const std::string &reportPath, const std::string &reason);

// The message for a run of the file at `path` that did not reach the histogram (any outcome but
// Ok; empty for Ok). The window and korvane-cli both show this one.
std::string outcomeMessage(const YPlusRun &run, const std::string &path);

// The row-count caption shown during and after the read.
std::string rowsCaption(int32_t n);

struct YPlusLabels {
    std::string RowsT, areaTotLab, ypAveLab, ypCellAveLab, ypMaxLab, ypMinLab;
    std::array<std::string, 8> numClab;  // 0..6 bands, 7 totals
    std::array<std::string, 8> perSlab;
};
YPlusLabels labelTexts(const YPlusStats &stats, const YPlusDerived &derived);

// wall.csv with average caption 34.567 -> wall_yPlusAve_34.567.txt
std::string reportFileName(const std::string &csvFileName, const std::string &ypAveCaption);

// The picture of a histogram: wall.csv -> wall-yplus.png (a name without ".csv" keeps all of it).
std::string pictureFileName(const std::string &csvFileName);

// A picture's path as chosen, with ".png" added when it has another ending.
std::string withPngEnding(const std::string &path);

std::string pictureNotWrittenMessage(const std::string &picturePath, const std::string &reason);

// Asked for the picture of the histogram before any was made.
std::string noHistogramYetMessage();

// The five lines, each ended by CR LF.
std::string reportText(const std::string &csvFileName, const YPlusStats &stats);

} // namespace korvane::yplus
