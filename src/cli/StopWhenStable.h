#pragma once
// korvane-cli stability CASE --follow --stop-when-stable [--watch "DATASET:COLUMN[<VALUE],..."]
// [--range N]: follows the case and ends its run once the watched columns are stable (and those
// given a value are below it). Without --watch the first data set with columns Cd and Cl is
// watched, as soon as there is one.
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
    std::string watch;   // "DATASET:COLUMN[<VALUE],..."; empty: Cd and Cl of the first data set with both
    int range = 0;       // 0..4, smallest range first (--range 1..5)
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
