// The rule that ends a stable run, on small data sets whose last window is known: a column at and
// just past the range, all-zero columns, a trend passing 0, missing data sets and columns, data
// sets too short for the window, and the watch list of the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/CsvKinds.h"
#include "model/MonParms.h"
#include "model/NumberTexts.h"
#include "analysis/StabilityAnalysis.h"
#include "analysis/StopRule.h"

using namespace korvane::analysis;
using korvane::model::MonParmTexts;
using korvane::model::ReadFile;

namespace {

// Moving average of 2, window of 10, ranges 1 1.8 3.2 5.7 10 %.
MonParmTexts boxes()
{
    MonParmTexts b;
    b.MAits = "2";
    b.PEits = "10";
    b.pct = {"1", "1.8", "3.2", "5.7", "10"};
    return b;
}

using Column = std::function<double(int32_t)>;

ReadFile dataSet(const std::string &name, int32_t rows, const std::vector<std::pair<std::string, Column>> &columns)
{
    ReadFile f;
    f.origin = ReadFile::Origin::OpenFoamFile;
    f.sCSVfile = f.sCSVbase = name;
    f.sCSVkind = std::string(korvane::model::kResidKind);
    f.nRows = f.nRowsRead = rows;
    f.nCols = static_cast<int32_t>(columns.size()) + 1;
    f.ColTitle.resize(static_cast<std::size_t>(f.nCols) + 1);
    f.ColTitle[1] = {"Time", "1"};
    f.RawVal.recreate(f.nCols, rows);
    for (int32_t c = 2; c <= f.nCols; ++c) {
        const auto &[title, value] = columns[static_cast<std::size_t>(c - 2)];
        f.ColTitle[static_cast<std::size_t>(c)] = {title, std::to_string(c)};
        for (int32_t r = 1; r <= rows; ++r) {
            f.RawVal.at(1, r) = r;
            f.RawVal.at(c, r) = value(r);
        }
    }
    return f;
}

// 100 until row 25, then 100 + d: over the last window (rows 20..30) the trend spans d, and the
// range is d / (100 + d) of the trend at row 30.
Column stepAt25(double d)
{
    return [d](int32_t r) { return r <= 25 ? 100.0 : 100.0 + d; };
}

const std::string kCoeffs = "forceCoeffs/coefficient.dat";

StopRule rule(std::vector<std::string> columns, int range = 0)
{
    StopRule r;
    for (const std::string &c : columns)
        r.columns.push_back({kCoeffs, c});
    r.range = range;
    return r;
}

} // namespace

TEST(StopRule, AColumnAtTheRangeIsStableAndJustPastItIsNot)
{
    struct Case {
        double d;
        int range;
        ColumnState state;
    };
    // 1.03 / 101.03 = 1.02 % shows as 1.0 % (within 1 %); 1.07 / 101.07 = 1.06 % shows as 1.1 %.
    const std::vector<Case> cases = {
        {1.0, 0, ColumnState::Stable},   {1.03, 0, ColumnState::Stable},
        {1.07, 0, ColumnState::Outside}, {1.07, 1, ColumnState::Stable},
        {1.9, 1, ColumnState::Outside}, {0.0, 0, ColumnState::Stable},
    };
    for (const Case &c : cases) {
        const std::map<std::string, ReadFile> sets = {{kCoeffs, dataSet(kCoeffs, 30, {{"Cd", stepAt25(c.d)}})}};
        const RuleJudgement j = judgeStopRule(rule({"Cd"}, c.range), sets, boxes());
        ASSERT_EQ(j.columns.size(), 1u);
        EXPECT_EQ(j.columns[0].state, c.state) << c.d << " in range " << c.range;
        EXPECT_NEAR(j.columns[0].relRange, c.d / (100 + c.d), 1e-12);
        EXPECT_EQ(j.holds, c.state == ColumnState::Stable);
        EXPECT_EQ(j.iteration, 30);
    }
}

TEST(StopRule, JudgesTheSamePercentAsTheResultsTableAtTheLastIteration)
{
    // A settling oscillation, judged on two of four columns: the analysis of the whole file
    // gives the same range at its last row.
    const Column settling = [](int32_t r) { return 1 + std::exp(-r / 8.0) * std::sin(r); };
    const ReadFile f = dataSet(kCoeffs, 60, {{"Cm", settling}, {"Cd", settling}, {"Cs", stepAt25(3)}, {"Cl", stepAt25(1)}});
    const RuleJudgement j = judgeStopRule(rule({"Cl", "Cd"}), {{kCoeffs, f}}, boxes());

    korvane::model::AnalysisParameters p;
    p.nMAits = 2;
    p.nPEits = 10;
    const auto whole = AnalyseStability(f, p, korvane::model::BandLimits({1, 1.8, 3.2, 5.7, 10}));
    EXPECT_EQ(j.columns[0].relRange, whole.RelRange.at(5, 60));
    EXPECT_EQ(j.columns[1].relRange, whole.RelRange.at(3, 60));
}

TEST(StopRule, EveryColumnMustHoldAndZeroColumnsCountAsStable)
{
    const Column zero = [](int32_t) { return 0.0; };
    // The trend passes 0 at the last row only (5, 5, ..., 5, -5 averaged over two rows).
    const Column passingZero = [](int32_t r) { return r < 30 ? 5.0 : -5.0; };
    const std::map<std::string, ReadFile> sets = {
        {kCoeffs, dataSet(kCoeffs, 30, {{"Cd", stepAt25(0.5)}, {"Cl", stepAt25(5)}, {"CmPitch", zero},
                                        {"Cs", passingZero}})},
        {"probes/p", dataSet("probes/p", 10, {{"p0", stepAt25(0)}})},
    };
    StopRule r = rule({"Cd", "CmPitch"});
    RuleJudgement j = judgeStopRule(r, sets, boxes());
    EXPECT_TRUE(j.holds);
    EXPECT_EQ(j.columns[1].state, ColumnState::StableZero);

    r = rule({"Cd", "Cl", "Cs", "Cx"});
    r.columns.push_back({"probes/p", "p0"});
    r.columns.push_back({"forces/force.dat", "total_x"});
    j = judgeStopRule(r, sets, boxes());
    EXPECT_FALSE(j.holds);
    std::vector<ColumnState> states;
    for (const ColumnJudgement &c : j.columns)
        states.push_back(c.state);
    EXPECT_EQ(states, (std::vector<ColumnState>{ColumnState::Stable, ColumnState::Outside,
                                                ColumnState::NoRelativeRange, ColumnState::NoColumn,
                                                ColumnState::TooShort, ColumnState::NoDataSet}));
    EXPECT_EQ(judgementText(j, r, boxes()),
              "Cd: 0.50% (within 1%)\r\nCl: 4.8% (not within 1%)\r\n"
              "Cs: no relative range (its trend is 0 at iteration 30)\r\n"
              "Cx: no such column in forceCoeffs/coefficient.dat\r\n"
              "p0: 10 iterations so far, more than 10 needed\r\n"
              "total_x: no data set forces/force.dat in the case (yet)");
    EXPECT_FALSE(judgeStopRule(StopRule{}, sets, boxes()).holds);
    EXPECT_EQ(ruleText(rule({"Cd", "Cl"}, 1), boxes()), "Cd, Cl within 1.8% over 10 iterations");
}

TEST(StopRule, ABelowConditionJudgesTheLatestValueAndTheRuleNeedsAllConditions)
{
    // A log's residual table (read with the values a row lacks carried forward): p_initial falls
    // to 1e-6 at the last row.
    const std::string residuals = "log.simpleFoam: residuals";
    const Column falling = [](int32_t r) { return r < 30 ? 1e-3 : 1e-6; };
    const ReadFile log = dataSet(residuals, 30, {{"p_initial", falling}, {"Ux_initial", [](int32_t) { return 2e-5; }}});
    const std::map<std::string, ReadFile> sets = {
        {kCoeffs, dataSet(kCoeffs, 30, {{"Cd", stepAt25(0.5)}, {"Cl", stepAt25(5)}})}, {residuals, log}};

    StopRule r = rule({"Cd"});
    r.columns.push_back({residuals, "p_initial", 1e-5});
    r.columns.push_back({residuals, "Ux_initial", 1e-4});
    RuleJudgement j = judgeStopRule(r, sets, boxes());
    EXPECT_TRUE(j.holds);
    EXPECT_EQ(j.columns[1].state, ColumnState::Below);
    EXPECT_DOUBLE_EQ(j.columns[1].value, 1e-6);
    EXPECT_EQ(ruleText(r, boxes()), "Cd within 1% over 10 iterations and p_initial below 1e-05 and "
                                    "Ux_initial below 1e-04");

    // Every condition must hold: a residual that is not yet low enough, a stable column that is
    // not, a limit equal to the value (not below), and data sets or columns not there.
    r = rule({"Cd", "Cl"});
    r.columns.push_back({residuals, "p_initial", 1e-6});
    r.columns.push_back({residuals, "Ux_initial", 1e-5});
    r.columns.push_back({residuals, "k_initial", 1e-5});
    r.columns.push_back({"log.simpleFoam: continuity", "global", 1e-5});
    j = judgeStopRule(r, sets, boxes());
    EXPECT_FALSE(j.holds);
    EXPECT_EQ(ruleText(r, boxes()), "Cd, Cl within 1% over 10 iterations and p_initial below 1e-06 and "
                                    "Ux_initial, k_initial, global below 1e-05");
    EXPECT_EQ(judgementText(j, r, boxes()),
              "Cd: 0.50% (within 1%)\r\nCl: 4.8% (not within 1%)\r\n"
              "p_initial: 1e-06 (not below 1e-06)\r\n"
              "Ux_initial: 2e-05 (not below 1e-05)\r\n"
              "k_initial: no such column in log.simpleFoam: residuals\r\n"
              "global: no data set log.simpleFoam: continuity in the case (yet)");

    // A rule of "below" conditions alone needs no window: one row is enough, none is not.
    StopRule belowOnly;
    belowOnly.columns.push_back({residuals, "p_initial", 1e-5});
    EXPECT_EQ(ruleText(belowOnly, boxes()), "p_initial below 1e-05");
    EXPECT_TRUE(judgeStopRule(belowOnly, {{residuals, dataSet(residuals, 1, {{"p_initial", falling}})}}, boxes())
                    .holds == false);   // 1e-3 at row 1
    j = judgeStopRule(belowOnly, {{residuals, dataSet(residuals, 0, {{"p_initial", falling}})}}, boxes());
    EXPECT_EQ(j.columns[0].state, ColumnState::NoRows);
    EXPECT_EQ(judgementText(j, belowOnly, boxes()), "p_initial: no rows in log.simpleFoam: residuals yet");
    j = judgeStopRule(belowOnly, {{residuals, dataSet(residuals, 1, {{"p_initial", [](int32_t) { return 3e-6; }}})}},
                      boxes());
    EXPECT_TRUE(j.holds);
    EXPECT_EQ(judgementText(j, belowOnly, boxes()), "p_initial: 3e-06 (below 1e-05)");
}

TEST(StopRule, WatchListNamesDataSetsAndColumns)
{
    const WatchList ok = parseWatchList("forceCoeffs/coefficient.dat:Cd, forceCoeffs/coefficient.dat:Cl,"
                                        "yPlus/yPlus.dat wall:average, a:b:c,a:b:c");
    ASSERT_FALSE(ok.error);
    EXPECT_EQ(ok.columns, (std::vector<WatchedColumn>{{kCoeffs, "Cd"}, {kCoeffs, "Cl"},
                                                     {"yPlus/yPlus.dat wall", "average"}, {"a:b", "c"}}));

    // What users type: columns after the first take the data set before them; a log's data set
    // (a name with ": ") and "below" conditions.
    const WatchList typed = parseWatchList("forceCoeffs/coefficient.dat:Cd,Cl, log.simpleFoam: residuals:p_initial<1e-5,"
                                           " Ux_initial < +2E-4 ,Cm");
    ASSERT_FALSE(typed.error) << *typed.error;
    const std::string residuals = "log.simpleFoam: residuals";
    EXPECT_EQ(typed.columns, (std::vector<WatchedColumn>{{kCoeffs, "Cd"}, {kCoeffs, "Cl"},
                                                        {residuals, "p_initial", 1e-5},
                                                        {residuals, "Ux_initial", 2e-4}, {residuals, "Cm"}}));

    const std::string example = " (for example forceCoeffs/coefficient.dat:Cd,Cl or "
                                "\"log.simpleFoam: residuals:p_initial<1e-5\")";
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"", "an empty item: name DATASET:COLUMN between the commas"},
        {"a:b,,c:d", "an empty item: name DATASET:COLUMN between the commas"},
        {"Cd", "'Cd' names no data set: the first column needs one, DATASET:COLUMN"},
        {"Cd,forceCoeffs/coefficient.dat:Cl", "'Cd' names no data set: the first column needs one, DATASET:COLUMN"},
        {"forceCoeffs/coefficient.dat:", "'forceCoeffs/coefficient.dat:' names no column"},
        {":Cd", "':Cd' names no data set before ':'"},
        {"log.simpleFoam: residuals:p_initial<", "'log.simpleFoam: residuals:p_initial<' has no value after '<'"},
        {"a:p<1e-5x", "'1e-5x' after '<' in 'a:p<1e-5x' is no number"},
        // a comma ends the item: 1.5 is written with a point
        {"a:p<1,5", "'5' is a number, not a column: items are split at commas, and values are written "
                    "with a point (1.5)"},
        {"a:p<abc", "'abc' after '<' in 'a:p<abc' is no number"},
        {"a:p<inf", "'inf' after '<' in 'a:p<inf' is no number"},
        {"a:<1e-5", "'a:<1e-5' names no column"},
    };
    for (const auto &[text, why] : bad) {
        const WatchList w = parseWatchList(text);
        ASSERT_TRUE(w.error) << text;
        EXPECT_EQ(*w.error, why + example) << text;
        EXPECT_TRUE(w.columns.empty());
    }
}
