#pragma once
// A "force" data set as the folder watch leaves it: 30 columns (time first) of 100 000
// iterations, trends that settle with noise on top, ready for the analysis (N = 50, L = 500).
#include <cmath>
#include <random>

#include "model/AnalysisTables.h"
#include "model/DataSet.h"

namespace bench {

inline void fillForceDataSet(korvane::model::DataSet &d, int32_t cols = 30, int32_t rows = 100000)
{
    d.sCSVkind = "force";
    d.nCols = cols;
    d.nRows = rows;
    d.nRowsRead = rows;
    d.nMAits = 50;
    d.nPEits = 500;
    d.RawVal.recreate(cols, rows);
    std::mt19937 random(17);
    std::normal_distribution<double> noise(0, 1);
    for (int32_t r = 1; r <= rows; ++r)
        d.RawVal.at(1, r) = r * 0.001;
    for (int32_t c = 2; c <= cols; ++c) {
        const double level = 100.0 * (c % 5 + 1) * (c % 2 ? 1 : -1);
        for (int32_t r = 1; r <= rows; ++r) {
            const double settle = std::exp(-r / 20000.0);
            d.RawVal.at(c, r) = level * (1 + 0.5 * settle) + level * 0.02 * (0.1 + settle) * noise(random);
        }
    }
    korvane::model::recreateAnalysisTables(d);
}

} // namespace bench
