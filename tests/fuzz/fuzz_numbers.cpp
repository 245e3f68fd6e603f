// Number reading and number texts: the data-file and typed-text readers on any text, and every
// number text over what they read and over any bit pattern of a double (NaN, infinities,
// subnormals). Byte 1 chooses the locale's separators.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "common/NumberFormat.h"
#include "common/NumberRead.h"
#include "model/CsvKinds.h"
#include "model/MonParms.h"
#include "model/NumberTexts.h"

using namespace korvane;

namespace {

// The patterns the program formats with.
constexpr std::array<const char *, 8> kPatterns = {
    "0.0", "##.0", "##.00", "###,###,##0", "###,###,###,###", "###,###,###,##0.000",
    "###,###,###,##0.00000", "0"};

void textsOf(double x)
{
    const auto f = static_cast<float>(x);
    for (const char *pattern : kPatterns) {
        formatNumber(x, pattern);
        formatNumber(f, pattern);
    }
    numberText(x);
    numberText(f);
    digits5(f);
    model::RoundSig2(x);
    model::RoundSig4(x);
    model::ValueText4(x);
    model::StableBand(x, model::RangePercents{1, 1.8, 3.2, 5.7, 10});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const fuzz::FuzzSeparators separators(fuzz::takeByte(input));

    std::vector<double> values = {readNumber(input), model::dataFieldValue(input),
                                  model::datposFieldValue(input)};
    if (const auto typed = readLocaleNumber(input))
        values.push_back(*typed);
    if (const auto box = model::boxValue(std::string(input)))
        values.push_back(*box);
    if (input.size() >= sizeof(double)) {
        double bits = 0;
        std::memcpy(&bits, input.data(), sizeof bits);
        values.push_back(bits);
        int64_t whole = 0;
        std::memcpy(&whole, input.data(), sizeof whole);
        for (const char *pattern : kPatterns)
            formatNumber(whole, pattern);
        numberText(whole);
    }
    for (const double x : values)
        textsOf(x);
    return 0;
}
