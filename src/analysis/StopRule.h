#pragma once
// The rule that ends a run once it is stable: every watched column (a column of a data set of
// the followed case) has a trend that stayed within one of the five ranges over the stability
// window at the latest iteration: the same "% stable" as the results table shows for that
// iteration, with the moving-average length and window as typed (never shortened for a short
// data set: the rule waits until the data set is longer than the window).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/DataSet.h"
#include "model/MonParms.h"

namespace korvane::analysis {

struct WatchedColumn {
    std::string dataSet;   // "forceCoeffs/coefficient.dat"
    std::string column;    // "Cd"
    bool operator==(const WatchedColumn &) const = default;
};

// "DATASET:COLUMN,DATASET:COLUMN" (the column after the last ":" of each item; blanks around an
// item are dropped). The error says what is wrong with the text.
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
};

struct ColumnJudgement {
    WatchedColumn watched;
    ColumnState state = ColumnState::NoDataSet;
    double relRange = 0;     // Stable, Outside: the fraction
    int32_t iteration = 0;   // the data set's latest iteration (its rows)
};

struct RuleJudgement {
    bool holds = false;      // every column Stable or StableZero (and there is one at least)
    int32_t iteration = 0;   // the latest iteration of the watched data sets
    std::vector<ColumnJudgement> columns;
};

// The rule judged on the data sets as read, with the moving average, window and ranges of the
// boxes (which APPLY has checked).
RuleJudgement judgeStopRule(const StopRule &rule,
                            const std::map<std::string, model::ReadFile> &dataSets,
                            const model::MonParmTexts &boxes);

// "Cd, Cl within 1% over 500 iterations" (the range as its box shows it).
std::string ruleText(const StopRule &rule, const model::MonParmTexts &boxes);

// One line per column of where it stands: "Cd: 0.42% (within 1%)", "Cl: 3.1% (outside 1%)",
// "p: 200 iterations so far", ...
std::string judgementText(const RuleJudgement &judgement, const StopRule &rule,
                          const model::MonParmTexts &boxes);

} // namespace korvane::analysis
