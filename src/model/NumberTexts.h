#pragma once
// Short number texts of the monitoring results (two and four significant digits) and the band of
// a relative range among the five percentage ranges. The decimal separator is the locale's.
#include <array>
#include <cstdint>
#include <string>

#include "model/DataSet.h"

namespace korvane::model {

// x with 2 (4) significant digits. |x| is first taken as its plain 15-digit text, then rounded
// half up on the next digit alone: 0.0997 -> "0.10", 999.96 -> "1000", 5 -> "5." (an integer
// with fewer digits keeps its separator), 0 -> "0.". Values that are not finite give "NaN",
// "Inf" or "-Inf".
std::string RoundSig2(double x);
std::string RoundSig4(double x);

// RoundSig4(x) filled with trailing zeros up to 4 digits (leading zeros count): 0.5 -> "0.500".
std::string ValueText4(double x);

// The five range limits in percent as the range boxes hold them, smallest range first.
using RangePercents = std::array<double, kRanges>;

// Band of a relative range (a fraction) for the given range boxes: the range rounded as
// RoundSig2 writes it is compared, as decimals, with limit(i) = percent(i) / 100 taken at 15
// significant digits. The band is 1 + the largest i whose limit is below the rounded range, 0
// when none is; a range that is not a number is outside every range (5). Works through the
// rounded digits on every call; BandLimits below is the fast form for many calls.
int16_t StableBand(double rel, const RangePercents &percents);

// StableBand prepared once for one set of limits. The rounded range never decreases when the
// range grows, so "limit i is below the rounded range" holds exactly from one threshold value of
// the range on; the thresholds are found once by bisection over the doubles, and each call then
// costs at most five comparisons.
class BandLimits {
public:
    explicit BandLimits(const RangePercents &percents);

    int16_t band(double rel) const
    {
        if (rel != rel)
            return kOutsideBands;
        for (int i = kRanges - 1; i >= 0; --i)
            if (rel >= from_[static_cast<std::size_t>(i)])
                return static_cast<int16_t>(i + 1);
        return 0;
    }

    // The smallest range whose rounded value lies above limit i (NaN when none does).
    double threshold(int i) const { return from_[static_cast<std::size_t>(i)]; }

private:
    std::array<double, kRanges> from_{};
};

inline int16_t StableBand(double rel, const BandLimits &limits) { return limits.band(rel); }

} // namespace korvane::model
