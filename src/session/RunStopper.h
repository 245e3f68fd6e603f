#pragma once
// Ending a followed OpenFOAM run once it is stable. The stopper is given the case folder, the
// stop rule and the parameters, and is ticked with the follower after each of its ticks. While
// it watches, it judges the rule whenever a watched data set grew; when the rule holds it asks
// the solver to write and stop (stopAt writeNow in system/controlDict) and then watches that the
// solver did stop: the data sets stop growing and a new time folder appears, or a log file of the
// case ends with "End". Without a reaction within a time limit it says so. The stopper acts once.
//
//   auto folder = caseFolderOf(follower);        // the case whose controlDict is edited
//   if (auto why = RunStopper::checkCase(*folder)) ... // say why it cannot be stopped
//   RunStopper stopper(*folder, rule, boxes);
//   RunStopper::Event e = stopper.tick(follower, grownNames, RunStopper::Clock::now());
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/MonParms.h"
#include "analysis/StopRule.h"

namespace korvane::session {

class CaseFollower;

// The case folder a follower reads: the folder whose postProcessing folder holds what it
// follows; nullopt when the followed path is not inside such a folder.
std::optional<std::filesystem::path> caseFolderOf(const CaseFollower &follower);

class RunStopper {
public:
    // File times and the stopper's clock are the same, so that the age of a file can be told.
    using Clock = std::filesystem::file_time_type::clock;
    using TimePoint = std::filesystem::file_time_type;

    // Ended: the run ended on its own, before the solver read the request.
    enum class Phase { Watching, Requested, Stopped, Ended, NoReaction, Refused };
    struct Event {
        enum class Kind { None, Requested, Stopped, Ended, NoReaction, Refused };
        Kind kind = Kind::None;
        std::string message;
    };

    // The least time nothing of the case may grow for the solver to count as ended (longer when
    // the run's rows come slowly: kQuietGaps times the longest wait between them), how recent a
    // write must be for the case to count as running, and the least time the solver gets to react
    // (twice the quiet time when that is longer).
    static constexpr std::chrono::seconds kQuiet{30};
    static constexpr int kQuietGaps = 5;
    static constexpr std::chrono::seconds kRunning{60};
    static constexpr std::chrono::seconds kLeastReaction{60};
    // OpenFOAM takes controlDict as changed only when its time is more than fileModificationSkew
    // (10 s by default) after the time the solver last read it, so a controlDict written moments
    // before the run started is edited once it is this old, or the solver would never notice.
    static constexpr std::chrono::seconds kNoticeableAge{12};

    // Why the run of this case cannot be stopped ("Korvane cannot stop this run: ..."), or nullopt.
    static std::optional<std::string> checkCase(const std::filesystem::path &caseFolder);

    RunStopper(std::filesystem::path caseFolder, analysis::StopRule rule, model::MonParmTexts boxes);

    // One step after the follower's tick; `grown` are the data sets that tick found new or grown.
    Event tick(const CaseFollower &follower, const std::vector<std::string> &grown, TimePoint now);

    Phase phase() const { return phase_; }
    // The rule held, and the request waits until controlDict is old enough to be noticed.
    bool waitingForAge() const { return waitingForAge_; }
    bool finished() const { return phase_ != Phase::Watching && phase_ != Phase::Requested; }
    // The rule held, and the request waits for the run to write a row (a sign that it runs).
    bool waitingForGrowth() const { return waitingForGrowth_; }
    const std::filesystem::path &caseFolder() const { return case_; }
    const analysis::StopRule &rule() const { return rule_; }
    const analysis::RuleJudgement &judgement() const { return judgement_; }
    // "Cd, Cl within 1% over 500 iterations"
    std::string ruleText() const;
    // Where the run stands: the rule and a line per column, or what the stopper waits for.
    std::string statusText() const;

private:
    Event watch(const CaseFollower &follower, const std::vector<std::string> &grown, TimePoint now);
    Event awaitStop(const CaseFollower &follower, const std::vector<std::string> &grown, TimePoint now);
    Event finish(Phase phase, std::string message);
    Event request(TimePoint now, bool futureDict);
    // Why the run must not be stopped now (it is not this case's, or it has ended), or nullopt.
    std::optional<std::string> notRunning(const std::map<std::string, model::ReadFile> &dataSets,
                                          const CaseFollower &follower, TimePoint now) const;
    Event ended(const std::filesystem::path &log, const std::string &endLine);
    std::chrono::seconds quietTime() const;
    bool watches(const std::string &name) const;
    int32_t rowsNow(const CaseFollower &follower) const;
    std::set<std::string> timeFolders() const;
    std::uintmax_t logBytes() const;
    std::string stoppedAt() const;

    std::filesystem::path case_;
    analysis::StopRule rule_;
    model::MonParmTexts boxes_;
    Phase phase_ = Phase::Watching;
    analysis::RuleJudgement judgement_;
    bool judged_ = false;
    bool waitingForAge_ = false;     // the rule held while controlDict was too new to be edited
    bool waitingForGrowth_ = false;  // the rule held before the run was seen writing

    // Whether the run writes: the rows when the rule was set, and when that was.
    std::optional<int32_t> baselineRows_;
    TimePoint ruleSetAt_{};
    bool grewSinceRule_ = false;
    // The pace of the run while watching: when the watched data sets last grew, the longest wait.
    std::optional<TimePoint> lastRowGrowth_;
    TimePoint::duration longestGap_{};
    std::chrono::seconds reactionLimit_{kLeastReaction};

    // After the request.
    std::string requestText_;        // "Stop requested at iteration X (...)"
    TimePoint requestedAt_{};
    int32_t rows_ = 0;
    TimePoint lastGrowth_{};
    std::set<std::string> foldersBefore_;
    std::map<std::filesystem::path, std::uintmax_t> logSizes_;   // each log's size at the request
    std::uintmax_t logBytes_ = 0;                                // all logs' bytes at the last tick
    std::string written_;            // controlDict as Korvane wrote it
};

} // namespace korvane::session
