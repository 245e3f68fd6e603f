// The stop rule's "known within" condition and its sets of conditions, on synthetic runs judged as
// they grow: AR(1) noise about a known mean stops once the mean is known and the stopped value is
// within the tolerance; a slow drift never stops; a zero-mean oscillation stops on its scale only.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "model/CsvKinds.h"
#include "model/MonParms.h"
#include "analysis/StopRule.h"

using namespace korvane::analysis;
using korvane::model::MonParmTexts;
using korvane::model::ReadFile;

namespace {

const std::string kCoeffs = "forceCoeffs/coefficient.dat";

MonParmTexts boxes()
{
    MonParmTexts b;
    b.MAits = "2";
    b.PEits = "10";
    b.pct = {"1", "1.8", "3.2", "5.7", "10"};
    return b;
}

// A data set of the first `rows` values of each column (time = row number).
ReadFile dataSet(int32_t rows, const std::vector<std::pair<std::string, std::vector<double>>> &columns)
{
    ReadFile f;
    f.origin = ReadFile::Origin::OpenFoamFile;
    f.sCSVfile = f.sCSVbase = kCoeffs;
    f.sCSVkind = std::string(korvane::model::kResidKind);
    f.nRows = f.nRowsRead = rows;
    f.nCols = static_cast<int32_t>(columns.size()) + 1;
    f.ColTitle.resize(static_cast<std::size_t>(f.nCols) + 1);
    f.ColTitle[1] = {"Time", "1"};
    f.RawVal.recreate(f.nCols, rows);
    for (int32_t c = 2; c <= f.nCols; ++c) {
        const auto &[title, values] = columns[static_cast<std::size_t>(c - 2)];
        f.ColTitle[static_cast<std::size_t>(c)] = {title, std::to_string(c)};
        for (int32_t r = 1; r <= rows; ++r) {
            f.RawVal.at(1, r) = r;
            f.RawVal.at(c, r) = values[static_cast<std::size_t>(r - 1)];
        }
    }
    return f;
}

// AR(1) noise of the given innovation size about 0, with a fixed seed.
std::vector<double> ar1(std::size_t n, double phi, double sigma, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0, sigma);
    std::vector<double> x(n);
    double e = 0;
    for (double &v : x)
        v = e = phi * e + normal(random);
    return x;
}

std::vector<double> plus(std::vector<double> x, const std::function<double(std::size_t)> &f)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] += f(i);
    return x;
}

StopRule knownRule(const std::string &column, double percent)
{
    StopRule r;
    r.columns = {WatchedColumn{kCoeffs, column, std::nullopt, percent}};
    return r;
}

// The first row count (in steps of `step`) at which the rule holds, judged as the run grows.
std::optional<int32_t> firstStop(const StopRule &rule, const std::vector<std::pair<std::string, std::vector<double>>> &columns,
                                 int32_t step, RuleJudgement *at = nullptr)
{
    const auto rows = static_cast<int32_t>(columns.front().second.size());
    for (int32_t n = step; n <= rows; n += step) {
        const RuleJudgement j = judgeStopRule(rule, {{kCoeffs, dataSet(n, columns)}}, boxes());
        if (j.holds) {
            if (at)
                *at = j;
            return n;
        }
    }
    return std::nullopt;
}

} // namespace

TEST(MeanStopRule, AStationaryRunStopsOnceItsMeanIsKnownWithinTheTolerance)
{
    // AR(1) noise (phi 0.8) about 0.32, the tolerance 0.5 %: every replicate stops, with the
    // interval about the true mean and the value within the tolerance.
    const double mean = 0.32;
    int covered = 0, within = 0;
    const int replicates = 20;
    for (int k = 0; k < replicates; ++k) {
        const std::vector<double> cd = plus(ar1(6000, 0.8, 0.004, 100 + k), [&](std::size_t) { return mean; });
        RuleJudgement j;
        const auto stop = firstStop(knownRule("Cd", 0.5), {{"Cd", cd}}, 200, &j);
        ASSERT_TRUE(stop) << "replicate " << k;
        const ColumnJudgement &c = j.columns.at(0);
        EXPECT_EQ(c.state, ColumnState::Known);
        EXPECT_GE(c.stats.nEff, kKnownMinNEff);
        EXPECT_LE(c.stats.halfWidth, 0.005 * std::abs(c.stats.mean));
        covered += std::abs(c.stats.mean - mean) <= c.stats.halfWidth;
        within += std::abs(c.stats.mean - mean) <= 0.005 * mean;
        EXPECT_LE(std::abs(c.stats.mean - mean), 0.01 * mean) << "replicate " << k;
        EXPECT_EQ(j.holdingSet, std::optional<std::size_t>(0));
    }
    // Judged again at every step and stopped at the first that holds, the interval is a little
    // short at the stop (16 of these 20 cover the true mean); these bounds catch a rule that
    // stops on a mean that is not known at all.
    EXPECT_GE(covered, replicates * 3 / 4);
    EXPECT_GE(within, replicates * 3 / 4);

    // Before it holds, the judgement says what is missing; once it holds, the decision line says
    // what is known.
    const std::vector<double> cd = plus(ar1(3000, 0.8, 0.004, 7), [&](std::size_t) { return mean; });
    const RuleJudgement early = judgeStopRule(knownRule("Cd", 0.5), {{kCoeffs, dataSet(30, {{"Cd", cd}})}}, boxes());
    EXPECT_FALSE(early.holds);
    EXPECT_EQ(early.columns.at(0).state, ColumnState::NotKnown);
    EXPECT_EQ(judgementText(early, knownRule("Cd", 0.5), boxes()).rfind("Cd: too short, not known within ±0.5 % yet: ", 0),
              0u)
        << judgementText(early, knownRule("Cd", 0.5), boxes());
    EXPECT_EQ(knownMeansText(early), "");
    RuleJudgement j;
    ASSERT_TRUE(firstStop(knownRule("Cd", 0.5), {{"Cd", cd}}, 500, &j));
    const std::string line = knownMeansText(j);
    EXPECT_EQ(line.rfind("Cd = 0.3", 0), 0u) << line;
    EXPECT_NE(line.find(" ± "), std::string::npos) << line;
    EXPECT_NE(line.find(" (95 %, n_eff "), std::string::npos) << line;
    EXPECT_TRUE(line.find("), no transient cut, drift ") != std::string::npos ||
                line.find("), transient cut at ") != std::string::npos)
        << line;
    EXPECT_NE(line.find(" %/1000 it"), std::string::npos) << line;
    EXPECT_NE(judgementText(j, knownRule("Cd", 0.5), boxes()).find(", within ±0.5 %)"), std::string::npos)
        << judgementText(j, knownRule("Cd", 0.5), boxes());
}

TEST(MeanStopRule, ADriftingRunNeverStops)
{
    // 2 % of the mean over the run, under AR(1) noise: the rule never holds, and the column reads
    // "drifting" at the end.
    const std::vector<double> cd =
        plus(ar1(8000, 0.5, 0.00005, 11), [](std::size_t i) { return 0.32 * (1 + 0.02 * static_cast<double>(i) / 8000); });
    RuleJudgement j;
    EXPECT_FALSE(firstStop(knownRule("Cd", 1), {{"Cd", cd}}, 250, &j));
    const RuleJudgement last = judgeStopRule(knownRule("Cd", 1), {{kCoeffs, dataSet(8000, {{"Cd", cd}})}}, boxes());
    EXPECT_EQ(last.columns.at(0).stats.state, StatState::Drifting);
    EXPECT_EQ(judgementText(last, knownRule("Cd", 1), boxes()).rfind("Cd: drifting (", 0), 0u)
        << judgementText(last, knownRule("Cd", 1), boxes());
}

TEST(MeanStopRule, AZeroMeanOscillationStopsOnItsScale)
{
    // A lift oscillating about 0 with period 37 (amplitude 0.5) and some noise.
    const std::vector<double> cl = plus(ar1(6000, 0.5, 0.02, 21), [](std::size_t i) {
        return 0.5 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 37);
    });
    // Against |mean| (about 0) it is never known.
    EXPECT_FALSE(firstStop(knownRule("Cl", 1), {{"Cl", cl}}, 500));
    StopRule scaled = knownRule("Cl", 1);
    scaled.scales["Cl"] = 0.5;
    RuleJudgement j;
    const auto stop = firstStop(scaled, {{"Cl", cl}}, 250, &j);
    ASSERT_TRUE(stop);
    EXPECT_EQ(j.columns.at(0).stats.state, StatState::Oscillating);
    EXPECT_LE(std::abs(j.columns.at(0).stats.mean), 0.005);
    EXPECT_EQ(ruleText(scaled, boxes()), "Cl known within ±1 % of 0.5 (95 %)");
}

TEST(MeanStopRule, SetsOfConditionsHoldWhenAnyOneSetHoldsInFull)
{
    // Cd known within 0.5 % (it is), p below 1e-4 (it is not); or Cl within the range (it is).
    const std::vector<double> cd = plus(ar1(3000, 0.5, 0.001, 31), [](std::size_t) { return 0.32; });
    const std::vector<double> p(3000, 2e-4);
    const std::vector<double> cl(3000, 1.2);
    const std::vector<std::pair<std::string, std::vector<double>>> columns = {{"Cd", cd}, {"p", p}, {"Cl", cl}};
    StopRule rule;
    rule.columns = {WatchedColumn{kCoeffs, "Cd", std::nullopt, 0.5}, WatchedColumn{kCoeffs, "p", 1e-4}};
    rule.otherSets = {{WatchedColumn{kCoeffs, "Cl"}}};
    EXPECT_EQ(ruleText(rule, boxes()),
              "p below 1e-04 and Cd known within ±0.5 % (95 %), or Cl within 1% over 10 iterations");
    const std::map<std::string, ReadFile> data = {{kCoeffs, dataSet(3000, columns)}};
    RuleJudgement j = judgeStopRule(rule, data, boxes());
    EXPECT_TRUE(j.holds);
    EXPECT_EQ(j.holdingSet, std::optional<std::size_t>(1));
    EXPECT_EQ(knownMeansText(j), "");   // the set that holds has no "known within" column
    const std::string text = judgementText(j, rule, boxes());
    EXPECT_NE(text.find("p: 0.0002 (not below 1e-04)\r\nor\r\nCl: "), std::string::npos) << text;

    // Without the other set the rule does not hold; with p below its limit the first set holds.
    StopRule first = rule;
    first.otherSets.clear();
    EXPECT_FALSE(judgeStopRule(first, data, boxes()).holds);
    rule.columns[1].below = 1e-3;
    j = judgeStopRule(rule, data, boxes());
    EXPECT_TRUE(j.holds);
    EXPECT_EQ(j.holdingSet, std::optional<std::size_t>(0));
    EXPECT_EQ(knownMeansText(j).rfind("Cd = 0.3", 0), 0u) << knownMeansText(j);
    EXPECT_EQ(allWatched(rule).size(), 3u);
}

TEST(MeanStopRule, WatchListReadsKnownWithinConditions)
{
    const WatchList typed = parseWatchList("forceCoeffs/coefficient.dat:Cd~0.5%, Cl ~ 1 % ,p<1e-4,Cm");
    ASSERT_FALSE(typed.error) << *typed.error;
    EXPECT_EQ(typed.columns, (std::vector<WatchedColumn>{{kCoeffs, "Cd", std::nullopt, 0.5},
                                                        {kCoeffs, "Cl", std::nullopt, 1.0},
                                                        {kCoeffs, "p", 1e-4},
                                                        {kCoeffs, "Cm"}}));
    // A "~" in the data set's name is part of the name.
    const WatchList home = parseWatchList("run~2/coefficient.dat:Cd");
    ASSERT_FALSE(home.error);
    EXPECT_EQ(home.columns, (std::vector<WatchedColumn>{{"run~2/coefficient.dat", "Cd"}}));

    const std::string example = " (for example forceCoeffs/coefficient.dat:Cd,Cl or "
                                "\"log.simpleFoam: residuals:p_initial<1e-5\")";
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"a:Cd~", "'a:Cd~' has no percentage after '~' (COLUMN~0.5% for its mean known within ±0.5 %)"},
        {"a:Cd~%", "'a:Cd~%' has no percentage after '~' (COLUMN~0.5% for its mean known within ±0.5 %)"},
        {"a:Cd~0.5", "'a:Cd~0.5' needs '%' after its percentage ('a:Cd~0.5%' for its mean known within ±0.5 %)"},
        {"a:Cd~0%", "'0%' after '~' in 'a:Cd~0%' is no percentage above 0 (COLUMN~0.5% for its mean known within ±0.5 %)"},
        {"a:Cd~-1%", "'-1%' after '~' in 'a:Cd~-1%' is no percentage above 0 (COLUMN~0.5% for its mean known within ±0.5 %)"},
        {"a:Cd~x%", "'x%' after '~' in 'a:Cd~x%' is no percentage above 0 (COLUMN~0.5% for its mean known within ±0.5 %)"},
        {"a:~1%", "'a:~1%' names no column"},
    };
    for (const auto &[text, why] : bad) {
        const WatchList w = parseWatchList(text);
        ASSERT_TRUE(w.error) << text;
        EXPECT_EQ(*w.error, why + example) << text;
    }
}
