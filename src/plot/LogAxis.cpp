/*
 * Turns a log10 value range into axis ticks: powers of ten, thinned to a step when two or more
 * decades show, else 1, 2 and 5 times the bordering powers; logTickText writes each label.
 */
#include "plot/LogAxis.h"

#include <algorithm>
#include <cmath>

namespace korvane::plot {

std::string logTickText(int m, int k)
{
    const std::string digit = std::to_string(m);
    // m=2, k=3 gives "2000"; m=5, k=-2 gives "0.05"; outside -3..3 the exponent form is used, as
    // in "1e+4".
    if (k >= 0 && k <= 3)
        return digit + std::string(static_cast<std::size_t>(k), '0');
    if (k < 0 && k >= -3)
        return "0." + std::string(static_cast<std::size_t>(-k - 1), '0') + digit;
    return digit + "e" + (k > 0 ? "+" : "") + std::to_string(k);
}

std::vector<LogAxisTick> logAxisTicks(double lo, double hi, int most)
{
    std::vector<LogAxisTick> ticks;
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo || most < 1)
        return ticks;
    // The 1e-9 slack keeps a bound lying on a power of ten, but for rounding, inside the range.
    const int first = static_cast<int>(std::ceil(lo - 1e-9));
    const int last = static_cast<int>(std::floor(hi + 1e-9));
    const int decades = last - first + 1;
    if (decades >= 2) {
        // Every decade where they fit; else every 2nd, 5th, 10th, ..., always on multiples.
        int step = 1;
        // Example: 12 decades, most 5: 13 > 5 gives step 2, 7 > 5 gives 5, then 3 fits.
        for (int k = 0; decades / step + 1 > most; ++k)
            step = (k % 3 == 0 ? 2 : k % 3 == 1 ? 5 : 10) * static_cast<int>(std::pow(10, k / 3));
        for (int k = first; k <= last; ++k)
            if (k % step == 0)
                ticks.push_back({static_cast<double>(k), logTickText(1, k), true});
        return ticks;
    }
    // Less than two decades in view: 1, 2 and 5 times the powers of ten that border it.
    for (int k = first - 1; k <= last; ++k)
        for (int m : {1, 2, 5}) {
            const double at = k + std::log10(static_cast<double>(m));
            if (at >= lo - 1e-9 && at <= hi + 1e-9)
                ticks.push_back({at, logTickText(m, k), m == 1, m});
        }
    // When there are too many ticks, the 2s go first, leaving the 1s and 5s.
    if (static_cast<int>(ticks.size()) > most)
        std::erase_if(ticks, [](const LogAxisTick &t) { return t.mantissa == 2; });
    return ticks;
}

} // namespace korvane::plot
