#pragma once
// Smallest and largest trend value over the stability window of every evaluated iteration.
#include <cstdint>
#include <limits>
#include <span>

namespace korvane::analysis {

// Starting values of the search: any number in the window replaces them (values of any size
// count); a window with no number at all keeps them, and its iteration entry is not written.
constexpr double kWindowMinStart = std::numeric_limits<double>::infinity();
constexpr double kWindowMaxStart = -std::numeric_limits<double>::infinity();

// One column's outputs, indexed by iteration like the trend values.
struct WindowExtremesOut {
    std::span<double> min, max;
    std::span<int32_t> minIt, maxIt;
};

// For every iteration j from L to the last index of ma: min/max of ma over j - L .. j
// (iteration 0 never counts), compared strictly so that among equal values the earliest
// iteration wins; a value that is not a number never wins. Entries below L are not touched.
// Monotonic queues make it O(rows) whatever L is.
void windowExtremes(std::span<const double> ma, int32_t L, const WindowExtremesOut &out);

// The same results by scanning every window in full, O(L x rows).
void windowExtremesScan(std::span<const double> ma, int32_t L, const WindowExtremesOut &out);

} // namespace korvane::analysis
