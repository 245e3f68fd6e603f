#pragma once
// What OpenFOAM itself says of a wall patch's y+ at one time, read from the files its function
// objects write: yPlus.dat (min, max and face average per wall patch) and the surfaceFieldValue
// file of areaAverage(yPlus) (the patch's face count and area in its header).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foam/CaseWallFaces.h"
#include "yplus/YPlusHistogram.h"

namespace korvane::test {

struct YPlusOracle {
    std::string faces, area, min, max, average, areaAverage;   // as OpenFOAM wrote them
};

inline YPlusOracle readYPlusOracle(const std::filesystem::path &yPlusDat,
                                   const std::filesystem::path &surfaceFieldValueDat,
                                   const std::string &time, const std::string &patch)
{
    YPlusOracle o;
    std::ifstream y(yPlusDat);
    for (std::string line; std::getline(y, line);) {
        std::istringstream in(line);
        std::string t, p;
        if (in >> t >> p && t == time && p == patch)
            in >> o.min >> o.max >> o.average;
    }
    std::ifstream s(surfaceFieldValueDat);
    for (std::string line; std::getline(s, line);) {
        std::istringstream in(line);
        std::string first, key, colon;
        in >> first;
        if (first == "#") {
            in >> key >> colon;
            if (key == "Faces")
                in >> o.faces;
            else if (key == "Area")
                in >> o.area;
        } else if (first == time) {
            in >> o.areaAverage;
        }
    }
    return o;
}

// A number as OpenFOAM's function objects write it: 7 significant digits, "%e".
inline std::string foamNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", v);
    return buf;
}

// Our figures of the faces against OpenFOAM's own. `exact`: to every digit OpenFOAM wrote, for
// fields read as the solver held them (binary files). An ascii field holds its values to the
// case's writePrecision (6 digits by default), so its sums can differ from the solver's in the
// 6th digit: they are held to 6e-6 of the value.
inline void expectOracle(const foam::WallFaces &faces, const YPlusOracle &o, bool exact, const std::string &what)
{
    const yplus::PoiSet pois{0.1f, 1, 8, 20, 30, 300};
    const auto run = yplus::computeYPlusFaces(faces.ys.data(), faces.areas.data(), faces.ys.size(), pois);
    ASSERT_EQ(run.outcome, yplus::YPlusRun::Outcome::Ok) << what;
    ASSERT_FALSE(o.faces.empty() || o.areaAverage.empty() || o.average.empty()) << what << ": no oracle";
    EXPECT_EQ(std::to_string(run.stats.n), o.faces) << what;
    const std::pair<double, std::string> figures[] = {
        {run.stats.sumA, o.area}, {run.stats.minY, o.min}, {run.stats.maxY, o.max},
        {run.derived.cellAverage, o.average}, {run.derived.areaAverage, o.areaAverage}};
    const char *names[] = {"Area", "min", "max", "average", "areaAverage"};
    for (int i = 0; i < 5; ++i) {
        const auto &[ours, theirs] = figures[i];
        if (exact)
            EXPECT_EQ(foamNumber(ours), theirs) << what << ": " << names[i];
        else
            EXPECT_NEAR(ours, std::stod(theirs), 6e-6 * std::abs(std::stod(theirs))) << what << ": " << names[i];
    }
}

} // namespace korvane::test
