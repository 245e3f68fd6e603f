// The solver-log reader on every real log of tests/data/foam/solverlogs (OpenCFD v1906 to v2506
// and openfoam.org 4.1 to 13; serial and parallel), and on logs in openfoam.org's form written
// from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "foam/SolverLogFixtures.h"

using namespace korvane;
using test::findTable;
using test::readLogText;
using test::solverLogText;
using test::valueAt;

namespace {

// One expected case: a log's file name and the exact text test::logSummary must give for it, where
// each table reads as its group with two counts such as "residuals 8x9" and each event as a name
// and a step such as "End@8".
struct Golden {
    const char *file;
    const char *summary;   // test::logSummary
};

// Where an entry lists no End@ event, as for the sandtrap log and both fubs logs, its run time
// table has one row fewer than its steps; the chtMultiRegionFoam entry lists each region's tables
// under the region's name, after the tables that have no region.
const Golden kGolden[] = {
    {"v1912-interFoam-damBreak.log", "8 steps; residuals 8x9; continuity 8x3; Courant 8x5; run time 8x2; field ranges 8x3; PIMPLE 8x1; End@8"},
    {"esi1912-simpleFoam-vanediffuser.log.gz", "500 steps; residuals 500x9; continuity 500x3; run time 500x2; End@500 ParallelEnd@500"},
    {"v1912-simpleFoam-pitzDaily-40it.log", "40 steps; residuals 40x15; continuity 40x3; run time 40x2; bounding 3x4; End@40"},
    {"org41-simpleFoam-motorbike.log.gz", "500 steps; residuals 500x18; continuity 500x3; run time 500x2; bounding 2x4; End@500 ParallelEnd@500"},
    {"org13-simpleFoam-baja.log.gz", "1000 steps; residuals 1000x18; continuity 1000x3; run time 1000x2; End@1000 ParallelEnd@1000"},
    {"v1912-rhoSimpleFoam-squareBend.log", "5 steps; residuals 5x21; continuity 5x3; run time 5x2; End@5"},
    {"esi2312-pimpleFoam-TJunction.log.gz", "904 steps; residuals 904x33; continuity 904x3; Courant 904x3; run time 904x2; PIMPLE 904x1; End@904"},
    {"v1912-pimpleFoam-pitzDaily-3outer.log", "5 steps; residuals 5x24; continuity 5x3; Courant 5x3; run time 5x2; PIMPLE 5x1; End@5"},
    {"esi2506-pimpleFoam-wpp.log.gz", "46 steps; residuals 46x30; continuity 46x3; Courant 46x3; run time 46x2; PIMPLE 46x1; End@46 ParallelEnd@46"},
    {"esi2306-simpleFoam-bfs.log.gz", "2000 steps; residuals 2000x15; continuity 2000x3; run time 2000x2; bounding 308x4; End@2000"},
    {"v1912-simpleFoam-pitzDaily-np2.log", "10 steps; residuals 10x15; continuity 10x3; run time 10x2; bounding 3x4; End@10 ParallelEnd@10"},
    {"esi2312-simpleFoam-sandtrap.log.gz", "45 steps; residuals 45x18; continuity 45x3; run time 44x2;"},
    {"org8-simpleFoam-demo.log.gz", "226 steps; residuals 226x18; continuity 226x3; run time 226x2; SimpleConverged@226 End@226"},
    {"org12-foamRun-mixing.log.gz", "85 steps; residuals 85x3; Courant 1x2; run time 85x2; Warning@0 End@85"},
    {"org8-icoFoam-fubs.log.gz", "14 steps; residuals 14x15; continuity 14x3; Courant 14x2; run time 13x2;"},
    {"esi2312-simpleFoam-motorbike.log.gz", "500 steps; residuals 500x18; continuity 500x3; run time 500x2; Warning@0 Warning@0 Warning@100 End@500 ParallelEnd@500"},
    {"esi1906-icoFoam-pipe.log.gz", "50 steps; residuals 50x15; continuity 50x3; Courant 50x2; run time 50x2; End@50"},
    {"esi2312-simpleFoam-pitzDaily.log.gz", "187 steps; residuals 187x15; continuity 187x3; run time 187x2; bounding 1x4; SimpleConverged@187 End@187"},
    {"v1912-chtMultiRegionFoam-multiRegionHeater.log", "3 steps; Courant 3x1; run time 3x2; bottomWater residuals 3x18; bottomWater continuity 3x3; bottomWater Courant 3x2; bottomWater field ranges 3x2; heater residuals 3x3; heater Courant 3x2; heater field ranges 3x2; leftSolid residuals 3x3; leftSolid Courant 3x2; leftSolid field ranges 3x2; rightSolid residuals 3x3; rightSolid Courant 3x2; rightSolid field ranges 3x2; topAir residuals 3x18; topAir continuity 3x3; topAir Courant 3x2; topAir field ranges 3x2; End@3"},
    {"org8-pimpleFoam-fubs.log.gz", "3 steps; residuals 3x30; continuity 2x3; Courant 3x3; run time 2x2; bounding 2x8; PIMPLE 3x1; Warning@0"},
};

// Lines of linear solves ("Solving for p, ..."; not chtMultiRegionFoam's "Solving for fluid
// region X").
std::size_t solvingLines(const std::string &text)
{
    // Counts lines rather than matches, because each hit jumps the search to the end of its line.
    std::size_t n = 0;
    // The match may sit mid-line (after "DILUPBiCGStab:  "); when no newline follows the last hit,
    // the search restarts at npos, finds nothing and the loop ends.
    for (std::size_t at = 0; (at = text.find("Solving for ", at)) != std::string::npos; at = text.find('\n', at)) {
        // 12 is the length of "Solving for " and 13 that of "fluid region " or "solid region "; a
        // tail shorter than 13 characters gives a shorter view, which never equals either phrase
        // and so is counted.
        const std::string_view what = std::string_view(text).substr(at + 12, 13);
        // The bool adds 1 for a linear solve and 0 for a region header line.
        n += what != "fluid region " && what != "solid region ";
    }
    return n;
}

} // namespace

// For each golden log: the summary must match, every solve line must be accounted for, and the
// solves summed from the residual tables must agree with the reader's count.
TEST(RealSolverLogs, EveryLogGivesItsTablesAndEvents)
{
    for (const Golden &g : kGolden) {
        const std::string text = solverLogText(g.file);
        // ASSERT inside the loop ends the whole test at the first log whose text is empty, so no
        // later log is checked.
        ASSERT_FALSE(text.empty()) << g.file;
        const foam::SolverLogReader r = readLogText(text);
        EXPECT_EQ(test::logSummary(r), g.summary) << g.file;
        // Every "Solving for" line counted once: in a step, as a diagonal solve, or before the
        // first step (these logs hold no damaged line).
        const foam::LogCounts &c = r.counts();
        EXPECT_EQ(c.solves + c.diagonal + c.outsideSteps, solvingLines(text)) << g.file;
        EXPECT_EQ(c.damaged, 0u) << g.file;
        // Solves rebuilt from the residual tables alone, to be compared with the reader's own
        // count below.
        std::size_t solvesInTables = 0;
        for (const foam::LogTable &t : r.tables())
            if (t.group == "residuals")
                for (std::size_t col = 0; col < t.columns.size(); ++col) {
                    const std::string &name = t.columns[col];
                    // "_iters" is 6 characters, so "Ux_iters" looks for a "Ux_solves" column; only
                    // when none exists does each step with an iteration count add one solve.
                    const bool solves = name.ends_with("_solves"), iters = name.ends_with("_iters");
                    // A field's solves, counted once per field (not per component of a coupled one).
                    if (solves || (iters && std::find(t.columns.begin(), t.columns.end(),
                                                      name.substr(0, name.size() - 6) + "_solves") == t.columns.end()))
                        for (double v : t.values[col])
                            solvesInTables += std::isnan(v) ? 0 : (solves ? static_cast<std::size_t>(v) : 1);
                }
        // Equal only if the counts of all solve lines agree with those of the tables.
        EXPECT_EQ(solvesInTables, c.solves) << g.file;
    }
}

// Single cells read back at given times, checked against the numbers printed in the logs.
TEST(RealSolverLogs, NamedValues)
{
    {
        const auto r = readLogText(solverLogText("v1912-pimpleFoam-pitzDaily-3outer.log"));
        const auto tables = r.tables();
        // An empty region names the table that belongs to no region.
        const foam::LogTable *courant = findTable(tables, "", "Courant");
        EXPECT_EQ(valueAt(courant, "deltaT", 0.000191558), 7.10757e-05);
        EXPECT_EQ(valueAt(courant, "Co_max", 0.000191558), 8.49477);
        const foam::LogTable *res = findTable(tables, "", "residuals");
        EXPECT_EQ(valueAt(res, "p_initial", 0.000191558), 0.0206092);
        // p_iters is the first p solve's count (12), while p_totalIters below adds all six solves
        // of the step: 12 + 24 + 4 + 21 + 6 + 22 = 89.
        EXPECT_EQ(valueAt(res, "p_iters", 0.000191558), 12);
        EXPECT_EQ(valueAt(res, "p_lastFinal", 0.000191558), 6.90283e-08);
        EXPECT_EQ(valueAt(res, "p_totalIters", 0.000191558), 12 + 24 + 4 + 21 + 6 + 22);
        // Six p solves in a step of three outer iterations (see PIMPLE below) gives two per outer
        // iteration.
        EXPECT_EQ(valueAt(res, "p_solves", 0.000191558), 6);
        EXPECT_EQ(valueAt(findTable(tables, "", "PIMPLE"), "outerIterations", 0.000191558), 3);
        EXPECT_EQ(valueAt(findTable(tables, "", "continuity"), "cumulative", 0.000191558), 7.45074e-06);
    }
    {
        const auto r = readLogText(solverLogText("v1912-chtMultiRegionFoam-multiRegionHeater.log"));
        const auto tables = r.tables();
        // Only tables that carry a region add to the set, so this gives exactly the five region
        // names.
        std::set<std::string> regions;
        for (const foam::LogTable &t : tables)
            if (!t.region.empty())
                regions.insert(t.region);
        EXPECT_EQ(regions, (std::set<std::string>{"bottomWater", "heater", "leftSolid", "rightSolid", "topAir"}));
        EXPECT_EQ(valueAt(findTable(tables, "bottomWater", "residuals"), "Ux_initial", 0.00264017), 0.36159385);
        EXPECT_EQ(valueAt(findTable(tables, "topAir", "residuals"), "Ux_initial", 0.00264017), 0.60493814);
        // Each region keeps its own continuity table, so the same time gives a different
        // cumulative error in bottomWater and in topAir.
        EXPECT_EQ(valueAt(findTable(tables, "bottomWater", "continuity"), "cumulative", 0.00120005), -2.4272002e-06);
        EXPECT_EQ(valueAt(findTable(tables, "topAir", "continuity"), "cumulative", 0.00120005), 4.1215138e-06);
        // The Courant and diffusion numbers printed after step 1 are those of step 2.
        EXPECT_EQ(valueAt(findTable(tables, "bottomWater", "Courant"), "Co_max", 0.00264017), 0.0002859036);
        EXPECT_EQ(valueAt(findTable(tables, "heater", "Courant"), "diffusionNo_max", 0.00264017), 0.0024000963);
        // deltaT lives in the regionless Courant table, which holds one column in this log
        // (Courant 3x1 above).
        EXPECT_EQ(valueAt(findTable(tables, "", "Courant"), "deltaT", 0.00120005), 0.001200048);
        EXPECT_EQ(valueAt(findTable(tables, "heater", "field ranges"), "T_max", 0.00120005), 500);
    }
    {
        // icoFoam: its Courant line after "Time =" goes with that step.
        const auto r = readLogText(solverLogText("org8-icoFoam-fubs.log.gz"));
        EXPECT_EQ(valueAt(findTable(r.tables(), "", "Courant"), "Co_max", 0.001), 14.1385016);
    }
    {
        // foamRun: "Time = 1s"; the function object's solve after step 1's ExecutionTime is step 1's.
        const auto r = readLogText(solverLogText("org12-foamRun-mixing.log.gz"));
        EXPECT_EQ(valueAt(findTable(r.tables(), "", "residuals"), "T_initial", 1), 0.0490254);
    }
    {
        const auto r = readLogText(solverLogText("v1912-interFoam-damBreak.log"));
        const auto tables = r.tables();
        // interFoam's Courant table also holds the interface Courant number, here 0 at this time.
        EXPECT_EQ(valueAt(findTable(tables, "", "Courant"), "interfaceCo_max", 0.00262605), 0);
        EXPECT_EQ(valueAt(findTable(tables, "", "Courant"), "Co_max", 0.00262605), 0.107249);
        // The field ranges columns come in the order the reader builds them: the phase fraction
        // first, then alpha.water's min and max.
        EXPECT_EQ(findTable(tables, "", "field ranges")->columns,
                  (std::vector<std::string>{"Phase-1_fraction", "alpha.water_min", "alpha.water_max"}));
    }
}

namespace {

// A log of OpenCFD's form rewritten as openfoam.org writes it: "Time = 1s", "PIMPLE: Iteration 1",
// the region's name padded in front of every line of the region, CR LF line ends and three-digit
// exponents.
std::string orgForm(const std::string &text, std::size_t width)
{
    // region holds the name from the last "Solving for fluid/solid region" line until a "Time ="
    // or "ExecutionTime" line clears it.
    std::string out, region;
    std::size_t start = 0;
    // The word boundary limits the match to exponents of exactly two digits, so one that already
    // has three is left as it is.
    static const std::regex exponent("e([-+])([0-9][0-9])\\b");
    static const std::regex regionLine("^Region: (\\w+) (.*)$");
    static const std::regex continuity("^time step continuity errors \\((\\w+)\\)(.*)$");
    // Pads the name to width columns: "bottomWater" (11 characters) at width 13 gains two blanks,
    // as the check in the test below expects.
    auto prefixed = [&](const std::string &name, const std::string &line) {
        return name + std::string(width - name.size(), ' ') + line;
    };
    while (start < text.size()) {
        // A last line without a newline is still taken whole; a final newline yields no extra
        // empty line, since start then equals the size.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        // Region header lines are dropped and only remembered; both prefixes are 25 characters
        // long, so substr(25) is the region's name.
        if (line.starts_with("Solving for fluid region ") || line.starts_with("Solving for solid region ")) {
            region = line.substr(25);
            continue;
        }
        if (line.starts_with("Time = ")) {
            // Appending "s" turns "Time = 0.1" into "Time = 0.1s", and a new step ends the current
            // region.
            line += "s";
            region.clear();
        } else if (line.starts_with("ExecutionTime")) {
            region.clear();
        } else if (line.starts_with("PIMPLE: iteration")) {
            // Index 8 is the "i" just after "PIMPLE: ", which turns "iteration" into "Iteration".
            line[8] = 'I';
        }
        // Lines that name their region themselves are moved to the front form first; only other
        // non-empty lines get the remembered region, so none is prefixed twice.
        if (std::regex_match(line, m, regionLine))
            line = prefixed(m[1], m[2]);
        else if (std::regex_match(line, m, continuity))
            line = prefixed(m[1], "time step continuity errors" + std::string(m[2]));
        else if (!region.empty() && !line.empty())
            line = prefixed(region, line);
        // The "#" stands in for the inserted 0, since "$10" would be taken as a reference to group
        // 10; "8.540479e-10" thus becomes "8.540479e-010".
        line = std::regex_replace(line, exponent, "e$1#$2");
        std::replace(line.begin(), line.end(), '#', '0');
        // Each line ends in CR LF, the last one included.
        out += line + "\r\n";
    }
    return out;
}

} // namespace

// The reader must give identical tables and summaries for the OpenCFD log and for its rewrite in
// openfoam.org's form.
TEST(RealSolverLogs, OpenFoamOrgFormGivesTheSameTables)
{
    for (const char *name : {"v1912-chtMultiRegionFoam-multiRegionHeater.log", "v1912-pimpleFoam-pitzDaily-3outer.log",
                             "v1912-simpleFoam-pitzDaily-40it.log"}) {
        const std::string text = solverLogText(name);
        const std::string org = orgForm(text, 13);
        // At least one "Time =" line must have gained its "s" right before a CR LF, or the rewrite
        // did nothing.
        ASSERT_NE(org.find("s\r\n"), std::string::npos);
        // Only the chtMultiRegionFoam log has region lines, so only it is checked for a padded
        // region prefix and a three-digit exponent.
        if (text.find("fluid region") != std::string::npos) {
            ASSERT_NE(org.find("bottomWater  DILUPBiCGStab:  Solving for Ux, Initial residual = 1, Final residual = "
                               "8.540479e-010"), std::string::npos);
        }
        const auto a = readLogText(text), b = readLogText(org);
        EXPECT_TRUE(test::sameTables(a.tables(), b.tables())) << name;
        EXPECT_EQ(test::logSummary(a), test::logSummary(b)) << name;
    }
}
