#pragma once
// The labels of a log scale's vertical axis: powers of ten ("1e-5", "0.001", "1", "100"), and
// where only one or none lies in view, 2 and 5 times them too, so that a plot always reads.
#include <string>
#include <vector>

namespace korvane::plot {

struct LogAxisTick {
    double at = 0;        // log10 of the value: where it goes on the axis
    std::string text;     // "1e-5", "2e-5", "0.01", "1", "1000"
    bool decade = false;  // a power of ten (a grid line goes with it)
    int mantissa = 1;     // 1, 2 or 5 times the power of ten
};

// The ticks between lo and hi (log10 of the smallest and largest value in view), at most
// `most` of them: decades are thinned to every 2nd, 5th, 10th ... where more would not fit.
std::vector<LogAxisTick> logAxisTicks(double lo, double hi, int most);

// "1e-5", "2e-5", "0.01", "5", "1000", "1e+4" style: k = the power of ten, m = 1, 2 or 5.
std::string logTickText(int m, int k);

} // namespace korvane::plot
