#pragma once
// The rule that ends a run once it is stable. It holds when all of its conditions hold, each on a
// column of a data set of the followed case (a postProcessing file or a solver log's table):
// - "within the range": the column's trend stayed within one of the five ranges over the
//   stability window at the latest iteration: the same "% stable" as the results table shows for
//   that iteration, with the moving-average length and window as typed (never shortened for a
//   short data set: the rule waits until the data set is longer than the window);
// - "below a value": the column's value at its data set's latest row is below the value (a value
//   that row lacks is the one before it, as everywhere in a data set), for example the initial
//   residual of p below 1e-5.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/DataSet.h"
#include "model/MonParms.h"

namespace korvane::analysis {

// A limit as the rule's texts show it: the shortest text that reads back as the same number
// ("1e-05", "0.001").
std::string limitText(double value);

struct WatchedColumn {
    WatchedColumn() = default;
    WatchedColumn(std::string dataSet_, std::string column_, std::optional<double> below_ = std::nullopt)
        : dataSet(std::move(dataSet_)), column(std::move(column_)), below(below_)
    {
    }
    std::string dataSet;   // "forceCoeffs/coefficient.dat", "log.simpleFoam: residuals"
    std::string column;    // "Cd", "p_initial"
    // Set: the column must be below this value; unset: it must be stable within the range.
    std::optional<double> below;
    bool operator==(const WatchedColumn &) const = default;
};

// "DATASET:COLUMN,COLUMN,DATASET:COLUMN<VALUE": items split at commas, blanks around them
// dropped. The column is after the last ":" of an item, so data set names may hold ":"
// ("log.simpleFoam: residuals:p_initial"); an item without ":" takes the data set of the item
// before it ("forceCoeffs/coefficient.dat:Cd,Cl"). "<VALUE" after a column makes it a "below"
// condition. The error says what is wrong with the text.
struct WatchList {
    std::vector<WatchedColumn> columns;
    std::optional<std::string> error;
};
WatchList parseWatchList(std::string_view text);

struct StopRule {
    std::vector<WatchedColumn> columns;
    int range = 0;   // 0..4: the range box, smallest first
};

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
};

struct ColumnJudgement {
    WatchedColumn watched;
    ColumnState state = ColumnState::NoDataSet;
    double relRange = 0;     // Stable, Outside: the fraction
    double value = 0;        // Below, NotBelow: the value at the latest iteration
    int32_t iteration = 0;   // the data set's latest iteration (its rows)
};

struct RuleJudgement {
    bool holds = false;      // every column Stable, StableZero or Below (and there is one at least)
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

} // namespace korvane::analysis
