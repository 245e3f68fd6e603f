#pragma once
// The column statistics of `korvane-cli stability`: --stats prints a table per analysed data set
// (state, cut, mean and half-width, n_eff, drift, period, and why), --stats-csv OUT.csv writes
// one row per analysed column; --from ITER sets the cut and --scale COL=VALUE a column's scale.
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/DataSet.h"

namespace korvane::cli {

struct StatsOptions {
    bool table = false;                    // --stats
    std::string csv;                       // --stats-csv OUT.csv
    std::optional<double> from;            // --from ITER: the first iteration (time) kept
    std::map<std::string, double> scales;  // --scale COL=VALUE
    // --follow: a data set's table is printed when it is first analysed; afterwards a line per
    // column whose state changed.
    bool follow = false;

    bool any() const { return table || !csv.empty(); }
};

// Reads the statistics option at args[i], if it is one (moving i past its value): true when it
// was; `problem` says what is wrong with it.
bool parseStatsOption(const std::vector<std::string> &args, std::size_t &i, StatsOptions &o,
                      std::optional<std::string> &problem);

// What is wrong with the options together (--from and --scale need --stats or --stats-csv).
std::optional<std::string> checkStatsOptions(const StatsOptions &o);

// The statistics of the analysed data sets, in the order they come; a data set that comes again
// (a follow) replaces its rows.
class StatsReport {
public:
    explicit StatsReport(const StatsOptions &o) : o_(o) {}

    // The statistics of every analysed column of `data`, named `name` (empty for a csv file);
    // the table on `out` with --stats (in a follow, after the first time, a line per change of a
    // column's state: "Cd of forceCoeffs/coefficient.dat at 2700: transient -> stable (why)").
    void add(const model::DataSet &data, const std::string &name, std::ostream &out);

    // Writes the csv file of --stats-csv, if asked: false (and the reason on `err`) when it could
    // not be written.
    bool writeCsv(std::ostream &out, std::ostream &err) const;

private:
    const StatsOptions &o_;
    std::vector<std::string> order_;                       // data sets as they came
    std::map<std::string, std::vector<std::string>> rows_;  // data set -> its csv rows
    struct Told {
        int state;          // analysis::StatState
        std::string text;   // its stateText
    };
    std::map<std::string, std::map<std::string, Told>> told_;   // data set -> column -> state told
};

} // namespace korvane::cli
