#pragma once
// korvane-cli stability CASE --follow --stop-when-stable [--watch "DATASET:COLUMN[<VALUE|~PERCENT%],..."]...
// [--range N] [--scale COLUMN=VALUE]: follows the case and ends its run once the watched columns
// are stable (those given a value below it, those given a percentage with their mean known within
// it). Each --watch is a set of conditions; the run is stopped when all of any one set hold.
// Without --watch the first data set with columns Cd and Cl is watched, as soon as there is one.
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "session/RunStopper.h"
#include "model/MonParms.h"

namespace korvane::session {
class CaseFollower;
}

namespace korvane::cli {

struct StopOptions {
    bool enabled = false;
    // "DATASET:COLUMN[<VALUE|~PERCENT%],...", one set of conditions each; none: Cd and Cl of the
    // first data set with both
    std::vector<std::string> watch;
    int range = 0;       // 0..4, smallest range first (--range 1..5)
    std::map<std::string, double> scales;   // --scale COLUMN=VALUE: the scale of a "known within" column
};

// --range's value: 1..5; nullopt (and a usage message) otherwise.
std::optional<std::string> parseStopRange(const std::string &text, StopOptions &options);

class StopWhenStable {
public:
    StopWhenStable(StopOptions options, model::MonParmTexts boxes, std::ostream &out, std::ostream &err);
    ~StopWhenStable();

    // Before the first tick: the exit status when this case cannot be stopped.
    std::optional<int> start(const session::CaseFollower &follower);
    // After each tick of the follower: the exit status once the stop is done with (0 when the
    // solver stopped on request).
    std::optional<int> tick(const session::CaseFollower &follower, const std::vector<std::string> &grown);

private:
    StopOptions options_;
    model::MonParmTexts boxes_;
    std::ostream &out_, &err_;
    std::filesystem::path case_;
    std::unique_ptr<session::RunStopper> stopper_;
    bool toldWaiting_ = false;
    bool toldAge_ = false;
    bool toldGrowth_ = false;
    bool announced_ = false;
};

} // namespace korvane::cli
