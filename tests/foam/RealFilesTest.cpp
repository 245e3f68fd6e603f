// The reader on real postProcessing files of several releases (tests/data/foam/real, laid out as
// <release>/postProcessing/<fo>/<start>/<file> from their names) and on whole cases with
// restarts and continuation files (tests/data/foam/cases).
#include <gtest/gtest.h>

#include <map>

#include "session/CaseFollower.h"
#include "foam/FoamFixtures.h"

using namespace korvane::foam;
using namespace korvane::session;
using korvane::test::TempDir;
namespace fs = std::filesystem;

namespace {

// One data set to check: the folder under the root that holds it, the name the follower lists it
// by, its row count, its column titles after the first column joined by single spaces, and the
// time and last-column value of its last row.
struct Expected {
    const char *where;   // release or case folder
    const char *name;
    int32_t rows;
    const char *titles;  // after "Time"
    double lastTime, lastValue;  // of the last row, the last column
};

// Joins the first title of columns 2 to nCols with single spaces, so the first column is left out;
// for example nCols 4 with titles Time, min, max, average gives "min max average", and nCols below
// 2 gives "", as the empty data sets expect.
std::string titlesOf(const korvane::model::ReadFile &f)
{
    std::string t;
    for (int32_t c = 2; c <= f.nCols; ++c)
        t += (c > 2 ? " " : "") + f.ColTitle[static_cast<std::size_t>(c)][0];
    return t;
}

// Checks in two passes. The first compares each folder's list of data-set names with the expected
// ones. The second reads every set on its own and checks its rows, titles and last row.
void expectDataSets(const fs::path &root, const std::vector<Expected> &expected)
{
    // The map groups names by folder, and push_back keeps the order of the table, so each folder's
    // rows must be listed in the order the follower names them.
    std::map<std::string, std::vector<std::string>> names;
    for (const Expected &e : expected)
        names[e.where].push_back(e.name);
    for (const auto &[where, list] : names) {
        CaseFollower follower(root / where);
        follower.tick();
        // The whole vector is compared, so a missing, extra or reordered name fails the folder.
        EXPECT_EQ(follower.dataSetNames(), list) << where;
    }
    for (const Expected &e : expected) {
        // Each set gets its own follower, ticked once before it is read.
        CaseFollower follower(root / e.where);
        follower.tick();
        const korvane::model::ReadFile f = follower.readFile(e.name);
        const std::string what = std::string(e.where) + " " + e.name;
        EXPECT_EQ(f.nRows, e.rows) << what;
        EXPECT_EQ(titlesOf(f), e.titles) << what;
        // An empty set has no last row, so its lastTime and lastValue, given as 0, are not
        // checked.
        if (f.nRows > 0) {
            // RawVal is indexed as (column, row) from 1: column 1 of the last row is its time, and
            // column nCols is its last value. EXPECT_DOUBLE_EQ allows a difference of a few units
            // in the last place.
            EXPECT_DOUBLE_EQ(f.RawVal.at(1, f.nRows), e.lastTime) << what;
            EXPECT_DOUBLE_EQ(f.RawVal.at(f.nCols, f.nRows), e.lastValue) << what;
        }
    }
}

} // namespace

TEST(RealFoamFiles, EveryReleaseAndFunctionObject)
{
    TempDir dir;
    // The data files lie flat in one folder, each name carrying the release, function object,
    // start folder and file. This loop rebuilds the postProcessing tree from them under a
    // temporary folder.
    for (const auto &e : fs::directory_iterator(fs::path(KORVANE_TEST_DATA) / "foam" / "real")) {
        const std::string name = e.path().filename().string();
        // SOURCES.txt is not a data file and has no underscores to split on.
        if (name == "SOURCES.txt")
            continue;
        // <release>_<fo>_<start>_<file>
        const std::size_t a = name.find('_'), b = name.find('_', a + 1), c = name.find('_', b + 1);
        fs::path to = dir.path() / name.substr(0, a) / "postProcessing" / name.substr(a + 1, b - a - 1) /
                      name.substr(b + 1, c - b - 1);
        fs::create_directories(to);
        // With default options copy_file throws if the target exists, so two names that map to the
        // same path stop the test.
        fs::copy_file(e.path(), to / name.substr(c + 1));
    }
    // Title lists shared by several rows; forces is a std::string, so rows pass it as
    // forces.c_str().
    const std::string forces = "forces_pressure_x forces_pressure_y forces_pressure_z forces_viscous_x "
                               "forces_viscous_y forces_viscous_z moments_pressure_x moments_pressure_y "
                               "moments_pressure_z moments_viscous_x moments_viscous_y moments_viscous_z";
    const char *wss = "min_x min_y min_z max_x max_y max_z";
    const char *totals = "total_x total_y total_z pressure_x pressure_y pressure_z viscous_x viscous_y viscous_z";
    // Rows of one folder must keep the follower's order of names, because expectDataSets compares
    // whole lists per folder.
    expectDataSets(dir.path(), {
        {"esi-v2006-v2012", "forceCoeffs/coefficient.dat", 7, "Cd Cs Cl CmRoll CmPitch CmYaw Cd(f) Cd(r) Cs(f) Cs(r) Cl(f) Cl(r)", 7, 0.2635088},
        {"esi-v2006-v2012", "residuals/solverInfo.dat", 10, "Ux_initial Uy_initial k_initial p_initial gammaInt_initial omega_initial ReThetat_initial", 10, 0.031854},
        {"esi-v2306", "solverInfo/solverInfo.dat", 8, "p_rgh_initial", 0.008, 0.227417},
        // force.dat and its continuation force_0.dat both start at 1: the continuation holds.
        {"esi-v2312", "forces/force.dat", 16, totals, 16, -1.017686e-17},
        {"esi-v2312", "forces/moment.dat", 16, totals, 16, 21.076},
        {"esi-v2312", "forcesCoeffs/coefficient.dat", 7, "Cd Cd(f) Cd(r) Cl Cl(f) Cl(r) CmPitch CmRoll CmYaw Cs Cs(f) Cs(r)", 7, 1.075219},
        {"esi-v2406", "probes/U", 10, "U0_x U0_y U0_z U1_x U1_y U1_z U2_x U2_y U2_z U3_x U3_y U3_z", 300, 0.548468},
        {"esi-v2406", "probes/p", 5, "p0 p1 p2 p3", 150, 101305},
        {"esi-v2412", "solverInfo/solverInfo.dat", 13, "Ux_initial Uy_initial p_initial", 13, 0.0083762},
        {"esi-v2412", "wallShearStress/wallShearStress.dat lowerWall", 1, wss, 2000, 0},
        {"esi-v2412", "wallShearStress/wallShearStress.dat lowerWallStartup", 1, wss, 2000, 0},
        {"esi-v2412", "wallShearStress/wallShearStress.dat upperWall", 1, wss, 2000, 0},
        {"esi-v2412", "wallShearStress/wallShearStress.dat upperWallStartup", 1, wss, 2000, 0},
        {"esi-v2412", "wallShearStress/wallShearStress.dat verticalWall", 1, wss, 2000, 0},
        {"esi-v2412", "yPlus/yPlus.dat lowerWall", 2, "min max average", 200, 2.967203},
        {"esi-v2412", "yPlus/yPlus.dat lowerWallStartup", 3, "min max average", 300, 1.382598},
        {"esi-v2412", "yPlus/yPlus.dat upperWall", 3, "min max average", 300, 1.737701},
        {"esi-v2412", "yPlus/yPlus.dat upperWallStartup", 3, "min max average", 300, 2.040978},
        {"esi-v2412", "yPlus/yPlus.dat verticalWall", 2, "min max average", 200, 8.97145},
        // The all-N/A row at 0 is skipped; Uz has no value in it either.
        {"org-dev2023", "residuals/residuals.dat", 5, "p Ux Uy Uz", 5, 0.4206281},
        {"org-dev2023", "yPlus/yPlus.dat buildings", 3, "min max average", 200, 17909.28},
        {"org-dev2023", "yPlus/yPlus.dat ground", 3, "min max average", 200, 13154.07},
        {"org-v10", "forces/forces.dat", 1, forces.c_str(), 0, 0},
        {"org-v10", "probes/U_out-of-domain", 0, "", 0, 0},
        // Restarted at 10000: nut is N/A everywhere, the restart's first row is all N/A.
        {"org-v10", "residuals/residuals.dat", 9, "k omega p Urelx Urely", 30000, 1.559505e-05},
        {"org-v10", "yPlus/yPlus.dat outerWall", 2, "min max average", 1000, 12.32217},
        {"org-v10", "yPlus/yPlus.dat stirrerWall", 2, "min max average", 1000, 0.01685919},
        {"org-v12", "cellMax/volFieldValue.dat", 9, "max(p) max(epsilon) max(k)", 8, 4.55463857},
        {"org-v12", "flowRateOutlet/surfaceFieldValue.dat", 8, "sum(phi)", 7, 2.539948e-04},
        {"org-v12", "residuals/residuals.dat", 9, "p Ux Uy k epsilon", 9, 0.0719544434},
        {"org-v13", "residuals/residuals.dat", 9, "Ux Uy", 2.49383e-07, 0.00422756},
        // The older probes header: names on the "# Probe" line, "# Time" alone.
        {"org-v7", "probes/p", 40, "p0 p1 p2 p3 p4 p5", 0.2, -0.00291081},
        {"org-v9", "airfoil/forces.dat", 5, forces.c_str(), 20, -0.1801079},
        {"org-v9", "forceCoeffs1/forceCoeffs.dat", 5, "Cm Cd Cl Cl(f) Cl(r)", 4, -0.4760048},
    });
}

// Whole case folders, rather than single files, so restarts and continuation files in their own
// layout are read together.
TEST(RealFoamFiles, WholeCasesWithRestartsAndContinuationFiles)
{
    TempDir dir;
    // Each named case is set up under dir by unpackCase before any follower looks at it.
    for (const char *name : {"esi-v2306-cylinder", "esi-v2312-airfoil", "esi-v2412-bfs", "org-v10-cstr"})
        korvane::test::unpackCase(name, dir);
    const char *wss = "min_x min_y min_z max_x max_y max_z";
    const char *totals = "total_x total_y total_z pressure_x pressure_y pressure_z viscous_x viscous_y viscous_z";
    // The same two passes as above: each case's list of names, then each set's rows, titles and
    // last row.
    expectDataSets(dir.path(), {
        // solverInfo_0.dat repeats solverInfo.dat from its first time.
        {"esi-v2306-cylinder", "solverInfo/solverInfo.dat", 1000, "p_rgh_initial", 1, 0.847728},
        {"esi-v2312-airfoil", "forces/force.dat", 1000, totals, 1000, -4.111108e-18},
        {"esi-v2312-airfoil", "forces/moment.dat", 1000, totals, 1000, 2.359887},
        {"esi-v2312-airfoil", "forcesCoeffs/coefficient.dat", 1000, "Cd Cd(f) Cd(r) Cl Cl(f) Cl(r) CmPitch CmRoll CmYaw Cs Cs(f) Cs(r)", 1000, -2.53061},
        {"esi-v2412-bfs", "solverInfo/solverInfo.dat", 1500, "Ux_initial Uy_initial p_initial", 1500, 3.238e-05},
        {"esi-v2412-bfs", "wallShearStress/wallShearStress.dat lowerWall", 16, wss, 2000, 0},
        {"esi-v2412-bfs", "wallShearStress/wallShearStress.dat lowerWallStartup", 16, wss, 2000, 0},
        {"esi-v2412-bfs", "wallShearStress/wallShearStress.dat upperWall", 16, wss, 2000, 0},
        {"esi-v2412-bfs", "wallShearStress/wallShearStress.dat upperWallStartup", 16, wss, 2000, 0},
        {"esi-v2412-bfs", "wallShearStress/wallShearStress.dat verticalWall", 16, wss, 2000, 0},
        {"esi-v2412-bfs", "yPlus/yPlus.dat lowerWall", 15, "min max average", 1500, 1.375318},
        {"esi-v2412-bfs", "yPlus/yPlus.dat lowerWallStartup", 15, "min max average", 1500, 1.373427},
        {"esi-v2412-bfs", "yPlus/yPlus.dat upperWall", 15, "min max average", 1500, 1.743354},
        {"esi-v2412-bfs", "yPlus/yPlus.dat upperWallStartup", 15, "min max average", 1500, 2.044047},
        {"esi-v2412-bfs", "yPlus/yPlus.dat verticalWall", 15, "min max average", 1500, 2.632368},
        // Every probe outside the mesh, in both start folders.
        {"org-v10-cstr", "probes/U", 0, "", 0, 0},
        {"org-v10-cstr", "probes/p", 0, "", 0, 0},
        {"org-v10-cstr", "yPlus/yPlus.dat outerWall", 81, "min max average", 80000, 17.0375},
        {"org-v10-cstr", "yPlus/yPlus.dat stirrerWall", 81, "min max average", 80000, 6.834176},
    });
}
