// The parameter file "MonParms.txt" and the POI files: reading, then everything the panels do
// with what was read (validation, the change check, the 10x scaling, the texts written back).
// Byte 1 chooses the locale's separators.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "model/MonParms.h"
#include "model/NumberTexts.h"
#include "yplus/PoiFiles.h"
#include "yplus/YPlusTexts.h"

using namespace korvane;

namespace {

void monParms(const std::string &path)
{
    model::MonParmTexts boxes = model::designedMonParmTexts();
    model::LoadMonParms(path, boxes);
    model::MonParmsValid(boxes);
    model::CheckMonParmsChanged(boxes, 50, 500, {1, 2, 4, 8, 16});
    model::monParmsFileText(boxes);
    for (const std::string &pct : boxes.pct) {
        model::scaledRangeText(pct, true);
        model::scaledRangeText(pct, false);
    }
    const model::BandLimits limits(model::rangePercents(boxes));
    limits.band(0.01);
}

void pois(const yplus::PoiTexts &texts)
{
    yplus::PoiSet values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto value = yplus::poiValue(texts[i]);
        if (!value) {
            yplus::poiNotANumberMessage(static_cast<int>(i), texts[i]);
            return;
        }
        values[i] = *value;
        yplus::poiToFile(texts[i]);
    }
    yplus::poiOrderMessage(values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const fuzz::FuzzSeparators separators(fuzz::takeByte(input));
    const std::string &path = fuzz::inputFile(input);

    monParms(path);
    if (const auto last = yplus::readPoisLast(path)) {
        pois(last->pois);
        yplus::poisLastText(last->pois, last->folder, last->drive);
    }
    if (const auto defaults = yplus::readPoisDefaults(path))
        pois(*defaults);
    return 0;
}
