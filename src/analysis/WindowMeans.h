#pragma once
// The trend line of one column: the mean of the last N values at every row, summed exactly
// enough that each mean is the correctly rounded mean of its own N values (to a unit in the last
// place at most), however far the values before the window lay from them.
#include <cstdint>
#include <span>

namespace korvane::analysis {

// ma[r] for r = 1..ma.size() - 1 from raw[1..] (row 0 is unused): rows below N carry the mean of
// all rows so far, from N on the mean of rows r - N + 1 .. r. N of 1 or less copies the values
// (no smoothing); an N longer than the file averages every row so far. Returns the sum of the
// first N - 1 rows (of every row when the file is shorter).
//
// Each window is split at a multiple of N into a suffix of one block of N rows and a prefix of
// the next, both summed in double-double arithmetic from the window's own values: the cost is a
// few operations per row whatever N is, and a value that left the window leaves nothing behind.
double windowMeans(std::span<const double> raw, int32_t N, std::span<double> ma);

} // namespace korvane::analysis
