#pragma once
// The rule that ends a run once it is stable. It holds when all of its conditions hold, each on a
// column of a data set of the followed case (a postProcessing file or a solver log's table):
// - "within the range": the column's trend stayed within one of the five ranges over the
//   stability window at the latest iteration: the same "% stable" as the results table shows for
//   that iteration, with the moving-average length and window as typed (never shortened for a
//   short data set: the rule waits until the data set is longer than the window);
// - "below a value": the column's value at its data set's latest row is below the value (a value
//   that row lacks is the one before it, as everywhere in a data set), for example the initial
//   residual of p below 1e-5;
// - "known within": the mean of the column's stationary part is known within ±x % (95 %) of
//   |mean|, or of the column's scale when one is given (a quantity whose mean is 0): the kept
//   part does not drift and holds at least 20 independent samples (see ColumnStatistics.h).
// A rule may have other sets of conditions beside the first: it then holds when all the
// conditions of any one set hold ("Cd known within 0.5 % and p below 1e-4, or Cd, Cl within 1 %").
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/ColumnStatistics.h"
#include "model/DataSet.h"
#include "model/MonParms.h"

namespace korvane::analysis {

// A limit as the rule's texts show it: the shortest text that reads back as the same number
// ("1e-05", "0.001").
std::string limitText(double value);

struct WatchedColumn {
    WatchedColumn() = default;
    WatchedColumn(std::string dataSet_, std::string column_, std::optional<double> below_ = std::nullopt,
                  std::optional<double> knownWithin_ = std::nullopt)
        : dataSet(std::move(dataSet_)), column(std::move(column_)), below(below_), knownWithin(knownWithin_)
    {
    }
    std::string dataSet;   // "forceCoeffs/coefficient.dat", "log.simpleFoam: residuals"
    std::string column;    // "Cd", "p_initial"
    // Set: the column must be below this value; unset: it must be stable within the range.
    std::optional<double> below;
    // Set: the column's mean must be known within ± this many percent (0.5 for ±0.5 %) at 95 %.
    std::optional<double> knownWithin;
    bool operator==(const WatchedColumn &) const = default;
};

// "DATASET:COLUMN,COLUMN,DATASET:COLUMN<VALUE": items split at commas, blanks around them
// dropped. The column is after the last ":" of an item, so data set names may hold ":"
// ("log.simpleFoam: residuals:p_initial"); an item without ":" takes the data set of the item
// before it ("forceCoeffs/coefficient.dat:Cd,Cl"). "<VALUE" after a column makes it a "below"
// condition; "~PERCENT%" after a column ("Cd~0.5%") a "known within" condition. The error says
// what is wrong with the text.
struct WatchList {
    std::vector<WatchedColumn> columns;
    std::optional<std::string> error;
};
WatchList parseWatchList(std::string_view text);

struct StopRule {
    std::vector<WatchedColumn> columns;
    int range = 0;   // 0..4: the range box, smallest first
    // Other sets of conditions: the rule holds when all of `columns` hold, or all of one of these.
    std::vector<std::vector<WatchedColumn>> otherSets = {};
    // The reference scale of a column by its name, for "known within" (--scale Cl=0.5).
    std::map<std::string, double> scales = {};
};

// Every set of the rule, the first (`columns`) first.
std::vector<std::vector<WatchedColumn>> ruleSets(const StopRule &rule);
// Every watched column of every set, each once.
std::vector<WatchedColumn> allWatched(const StopRule &rule);

// How a watched column stands at its data set's latest iteration.
enum class ColumnState {
    Stable,           // its % stable is within the range
    StableZero,       // trend 0 all over the window (an all-zero column): stable, 0 %
    Outside,          // its % stable is above the range
    NoRelativeRange,  // trend 0 at the iteration, not 0 elsewhere in the window
    TooLarge,         // values too large to average
    TooShort,         // not more iterations than the window yet
    NoDataSet,        // the case has no such data set (yet)
    NoColumn,         // its data set has no such column
    Below,            // a "below" condition: the latest value is below the limit
    NotBelow,         // a "below" condition: the latest value is not below it (or is no number)
    NoRows,           // its data set has no rows yet
    Known,            // a "known within" condition: the mean is known within the tolerance
    NotKnown,         // a "known within" condition: not (yet)
};

struct ColumnJudgement {
    WatchedColumn watched;
    ColumnState state = ColumnState::NoDataSet;
    double relRange = 0;     // Stable, Outside: the fraction
    double value = 0;        // Below, NotBelow: the value at the latest iteration
    int32_t iteration = 0;   // the data set's latest iteration (its rows)
    std::size_t set = 0;     // the set of conditions it belongs to (0: the rule's `columns`)
    ColumnStatistics stats = {};   // Known, NotKnown: the column's statistics
    double cutTime = kNoFigure;   // Known, NotKnown: the time (iteration) of the first kept row
};

struct RuleJudgement {
    // every column of a set Stable, StableZero, Below or Known (and the set has one at least)
    bool holds = false;
    std::optional<std::size_t> holdingSet;   // the first set that holds
    int32_t iteration = 0;   // the latest iteration of the watched data sets
    std::vector<ColumnJudgement> columns;
};

// The rule judged on the data sets as read, with the moving average, window and ranges of the
// boxes (which APPLY has checked).
RuleJudgement judgeStopRule(const StopRule &rule,
                            const std::map<std::string, model::ReadFile> &dataSets,
                            const model::MonParmTexts &boxes);

// "Cd, Cl within 1% over 500 iterations and p_initial below 1e-05" (the range as its box shows
// it; columns below the same value together).
std::string ruleText(const StopRule &rule, const model::MonParmTexts &boxes);

// One line per column of where it stands: "Cd: 0.42% (within 1%)", "Cl: 3.1% (outside 1%)",
// "p: 200 iterations so far", "p_initial: 3.2e-06 (below 1e-05)", ...
std::string judgementText(const RuleJudgement &judgement, const StopRule &rule,
                          const model::MonParmTexts &boxes);

// What the "known within" columns of the set that holds say, for the decision line:
// "Cd = 0.3205 ± 0.0004 (95 %, n_eff 41), transient cut at 1345, drift 0.02 %/1000 it" (columns
// joined by "; "); empty when the rule does not hold or the set has no such column.
std::string knownMeansText(const RuleJudgement &judgement);

} // namespace korvane::analysis
