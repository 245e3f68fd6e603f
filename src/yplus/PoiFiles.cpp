/*
 * Converts the six POI texts between the stored form, which uses ".", and the box form, which uses
 * the locale's separator. It also reads the two POI files line by line and builds the text that
 * goes back into POIs-last.txt.
 */
#include "yplus/PoiFiles.h"

#include "common/Locale.h"
#include "common/TextFile.h"
#include "common/TextRoutines.h"

namespace korvane::yplus {

std::string poiFromFile(std::string line)
{
    replaceFirstChar(line, ".", getDecimalSep());
    return line;
}

std::string poiToFile(std::string boxText)
{
    replaceFirstChar(boxText, getDecimalSep(), ".");
    return boxText;
}

std::optional<PoisLast> readPoisLast(const std::string &path)
{
    auto lines = readTextLines(path);
    if (!lines || lines->size() < 8)
        return std::nullopt;
    PoisLast last;
    for (std::size_t k = 0; k < 6; ++k)
        last.pois[k] = poiFromFile((*lines)[k]);
    last.folder = (*lines)[6];
    last.drive = (*lines)[7];
    return last;
}

std::optional<PoiTexts> readPoisDefaults(const std::string &path)
{
    auto lines = readTextLines(path);
    if (!lines || lines->size() < 6)
        return std::nullopt;
    PoiTexts pois;
    for (std::size_t k = 0; k < 6; ++k)
        pois[k] = poiFromFile((*lines)[k]);
    return pois;
}

std::string poisLastText(const PoiTexts &boxTexts, const std::string &folder,
                         const std::string &drive)
{
    std::string text;
    for (const auto &box : boxTexts)
        text += poiToFile(box) + "\r\n";
    return text + folder + "\r\n" + drive + "\r\n";
}

PoiTexts builtInPois() { return {"0" + getDecimalSep() + "1", "1", "8", "20", "30", "300"}; }

} // namespace korvane::yplus
