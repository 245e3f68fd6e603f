/*
 * Watches a followed case until its stop rule holds, asks the solver to write and stop by editing
 * controlDict, and then works out how the run ended. Each tick is given the names of the data sets
 * that grew. In the Watching phase, watch judges the rule again and checks that the case is really
 * being written before request edits the file. In the Requested phase, awaitStop looks for an
 * ended log, a quiet spell or too long a wait. request saves the time folders, the log sizes and
 * the total log bytes, which stoppedAt, ended and awaitStop later compare against. Every outcome
 * goes through finish, which sets a last phase in which tick returns empty events.
 */
#include "session/RunStopper.h"

#include <algorithm>
#include <fstream>

#include "session/CaseFollower.h"
#include "session/RunLogs.h"
#include "foam/ControlDictEdit.h"

namespace korvane::session {
namespace fs = std::filesystem;

namespace {

using Kind = RunStopper::Event::Kind;

// The folder that holds the nearest postProcessing folder at or above `p`.
std::optional<fs::path> aboveProcessing(fs::path p)
{
    // Walks up one component at a time. A relative path whose top is postProcessing gives ".", and
    // the loop ends at the root, where a path is its own parent.
    for (; !p.empty(); p = p.parent_path()) {
        if (p.filename() == "postProcessing")
            return p.parent_path().empty() ? fs::path(".") : p.parent_path();
        if (p == p.parent_path())
            break;
    }
    return std::nullopt;
}

// Whether the real path of `file` (every link resolved) is inside the real folder `folder`.
bool inside(const fs::path &file, const fs::path &folder)
{
    std::error_code ec;
    // folder must already be canonical, since only the file is resolved here. The comparison is by
    // whole components, so /x/case2/f is not inside /x/case.
    const fs::path f = fs::canonical(file, ec);
    if (ec)
        return false;
    const auto di = std::mismatch(f.begin(), f.end(), folder.begin(), folder.end()).second;
    return di == folder.end();
}

// How the run of a log ended: from the events the follower read of it (when it reads that log), or
// from the log's last lines (a log the follower does not read, or one it has not read to the end).
std::optional<std::string> endOf(const CaseFollower &follower, const fs::path &log)
{
    if (auto end = follower.logs().endOfRun(log))
        return end;
    return endOfRun(log);
}

} // namespace

std::optional<fs::path> caseFolderOf(const CaseFollower &follower)
{
    // "." or "0/coefficient.dat" name their folders only once made whole. Links stay as they are:
    // the case is the folder the path names, not where a link leads.
    std::error_code ec;
    fs::path path = fs::absolute(follower.path(), ec).lexically_normal();
    // A path that cannot be made absolute is used as it was given.
    if (ec)
        path = follower.path();
    // A trailing separator leaves an empty file name, which would hide the folder's own name.
    if (!path.has_filename() && path.has_parent_path())
        path = path.parent_path();
    switch (follower.kind()) {
    case FollowedPath::CaseFolder:
        return path;
    case FollowedPath::PostProcessingFolder:
    case FollowedPath::FunctionObjectFolder:
        return aboveProcessing(path);
    case FollowedPath::DataFile:
        if (auto folder = aboveProcessing(path))
            return folder;
        // A solver log followed on its own: the case it lies in.
        if (std::error_code e; isSolverLogName(path.filename().string()) &&
                               fs::is_regular_file(path.parent_path() / "system" / "controlDict", e))
            return path.parent_path();
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> RunStopper::checkCase(const fs::path &caseFolder)
{
    if (auto why = foam::checkStoppable(caseFolder))
        return "Korvane cannot stop this run: " + *why + ".";
    return std::nullopt;
}

RunStopper::RunStopper(fs::path caseFolder, analysis::StopRule rule, model::MonParmTexts boxes)
    : case_(std::move(caseFolder)), rule_(std::move(rule)), boxes_(std::move(boxes))
{
}

std::string RunStopper::ruleText() const { return analysis::ruleText(rule_, boxes_); }

std::string RunStopper::statusText() const
{
    // While a wait is pending, the wait is shown in place of the judgement; otherwise the
    // judgement text appears only once the rule has been judged.
    switch (phase_) {
    case Phase::Watching:
        if (waitingForGrowth_)
            return ruleText() + " holds at iteration " + std::to_string(judgement_.iteration) +
                   "; the stop is requested once the run writes a new row, as only a run that is seen "
                   "running is stopped.";
        if (waitingForAge_)
            return ruleText() + " holds at iteration " + std::to_string(judgement_.iteration) +
                   "; the stop is requested once system/controlDict is " + std::to_string(kNoticeableAge.count()) +
                   " seconds old, as the solver notices only a change made more than 10 seconds after "
                   "its last.";
        return "Stops the run when " + ruleText() +
               (judged_ ? ":\r\n" + analysis::judgementText(judgement_, rule_, boxes_) : ".");
    case Phase::Requested:
        return requestText_ + "; waiting for the solver to stop.";
    // The phases after the stop has finished show nothing.
    default:
        return {};
    }
}

bool RunStopper::watches(const std::string &name) const
{
    const std::vector<analysis::WatchedColumn> all = analysis::allWatched(rule_);
    return std::any_of(all.begin(), all.end(), [&](const analysis::WatchedColumn &w) { return w.dataSet == name; });
}

RunStopper::Event RunStopper::finish(Phase phase, std::string message)
{
    phase_ = phase;
    Event e;
    // Any phase other than Stopped, Ended and NoReaction is reported as Refused. The phase is
    // stored, so the tick after this one returns empty events.
    e.kind = phase == Phase::Stopped      ? Kind::Stopped
             : phase == Phase::Ended      ? Kind::Ended
             : phase == Phase::NoReaction ? Kind::NoReaction
                                          : Kind::Refused;
    e.message = std::move(message);
    return e;
}

RunStopper::Event RunStopper::tick(const CaseFollower &follower, const std::vector<std::string> &grown,
                                   TimePoint now)
{
    switch (phase_) {
    case Phase::Watching:
        return watch(follower, grown, now);
    case Phase::Requested:
        return awaitStop(follower, grown, now);
    default:
        return {};
    }
}

std::chrono::seconds RunStopper::quietTime() const
{
    // The quiet time follows the pace of the run. It is the longest gap seen between two growths
    // of a watched data set, times kQuietGaps, rounded up to whole seconds, and never less than
    // kQuiet. For example, a product of 6.9 s becomes 7 s.
    return std::max<std::chrono::seconds>(kQuiet,
                                          std::chrono::ceil<std::chrono::seconds>(longestGap_ * kQuietGaps));
}

RunStopper::Event RunStopper::watch(const CaseFollower &follower, const std::vector<std::string> &grown,
                                    TimePoint now)
{
    // Only the growth of a data set the rule watches counts here; other data sets of the case may
    // grow unnoticed.
    const bool watchedGrew = std::any_of(grown.begin(), grown.end(), [&](const std::string &n) { return watches(n); });
    // Rows the follower read before the rule was set say nothing of whether the run still writes.
    const int32_t rows = rowsNow(follower);
    // The first tick only records the rows already read and the time, so growth is measured from
    // the moment the rule was set.
    if (!baselineRows_) {
        baselineRows_ = rows;
        ruleSetAt_ = now;
    } else if (watchedGrew) {
        // Once a watched data set has more rows than at the baseline, this stays true.
        grewSinceRule_ = grewSinceRule_ || rows > *baselineRows_;
        if (lastRowGrowth_)
            longestGap_ = std::max(longestGap_, now - *lastRowGrowth_);
        lastRowGrowth_ = now;
        // The pace of the run sets how long the solver gets to react.
        reactionLimit_ = std::max(kLeastReaction, 2 * quietTime());
    }
    // The rule is judged again only on the first tick, after a wait, or when a watched data set
    // grew; otherwise the last judgement stands.
    const bool changed = !judged_ || waitingForAge_ || waitingForGrowth_ || watchedGrew;
    if (!changed)
        return {};
    std::map<std::string, model::ReadFile> dataSets;
    // Each watched data set is read once, even when several columns of the rule come from it. One
    // the follower does not have is left out of the map.
    for (const analysis::WatchedColumn &w : analysis::allWatched(rule_))
        if (!dataSets.count(w.dataSet) && follower.contains(w.dataSet))
            dataSets.emplace(w.dataSet, follower.readFile(w.dataSet));
    judgement_ = analysis::judgeStopRule(rule_, dataSets, boxes_);
    judged_ = true;
    // Clearing both waits here means a wait lasts only until the next tick, which judges again and
    // sets the wait again if it still applies.
    waitingForAge_ = false;
    waitingForGrowth_ = false;
    if (!judgement_.holds)
        return {};

    // Only a case that is being written, with data sets of its own, is stopped.
    if (auto why = notRunning(dataSets, follower, now))
        return finish(Phase::Refused, "Korvane did not stop the run: " + *why);
    // A rule that holds on rows read before it was set is not acted on until the run is seen to
    // write a new row.
    if (!grewSinceRule_) {
        waitingForGrowth_ = true;
        return {};
    }

    std::error_code ageError;
    const TimePoint dictWritten = fs::last_write_time(foam::controlDictPath(case_), ageError);
    // A file dated in the future would never be old enough: it counts as old.
    const bool future = !ageError && dictWritten > now + std::chrono::seconds(1);
    // The solver would not notice a change to a controlDict younger than kNoticeableAge, so the
    // request waits. The case is checked now, so a case that cannot be stopped is refused at once
    // rather than after the wait.
    if (!ageError && !future && now - dictWritten < kNoticeableAge) {
        if (auto why = foam::checkStoppable(case_))
            return finish(Phase::Refused, "Korvane cannot stop this run: " + *why + ".");
        waitingForAge_ = true;
        return {};
    }
    return request(now, future);
}

std::optional<std::string> RunStopper::notRunning(const std::map<std::string, model::ReadFile> &dataSets,
                                                  const CaseFollower &follower, TimePoint now) const
{
    // Every file of every judged data set must lie inside the real case folder. When the case
    // folder itself cannot be resolved, the first file checked already gives the refusal.
    const std::string holds = ruleText() + " holds at iteration " + std::to_string(judgement_.iteration);
    std::error_code ec;
    const fs::path realCase = fs::canonical(case_, ec);
    std::optional<TimePoint> newest;
    for (const auto &[name, file] : dataSets)
        for (const fs::path &path : follower.dataSetFiles(name)) {
            if (ec || !inside(path, realCase)) {
                std::error_code linkError;
                return "the data set " + name + " does not come from the case " + case_.string() + " (" +
                       fs::weakly_canonical(path, linkError).string() +
                       " is not inside the case folder), so the run that writes it is not this case's.";
            }
            std::error_code timeError;
            const TimePoint t = fs::last_write_time(path, timeError);
            if (!timeError)
                newest = newest ? std::max(*newest, t) : t;
        }
    const std::string notWritten = holds + ", but the data sets did not grow in the last minute, so the case is "
                                           "not being written (the solver has ended, or it runs elsewhere).";
    // The case counts as not written when no file time could be read (or no data set was judged),
    // when the newest file is older than kRunning, or when no watched row has arrived in more than
    // kRunning since the rule was set.
    if (!newest || now - *newest > kRunning || (!grewSinceRule_ && now - ruleSetAt_ > kRunning))
        return notWritten;
    // A log that ended before the data sets were last written (a mesher's) is not the run's.
    if (const auto log = newestLog(case_); log && log->written >= *newest - std::chrono::seconds(2))
        if (const auto end = endOf(follower, log->path))
            return holds + ", but " + log->path.filename().string() + " ends with \"" + *end +
                   "\", so the run has ended.";
    return std::nullopt;
}

RunStopper::Event RunStopper::request(TimePoint now, bool futureDict)
{
    // These baselines are taken before controlDict is edited, so that growth and new time folders
    // are measured from the request.
    foldersBefore_ = timeFolders();
    for (const RunLog &log : runLogs(case_))
        logSizes_[log.path] = log.size;
    logBytes_ = logBytes();
    const foam::WriteNowOutcome request = foam::requestWriteNow(case_);
    if (!request.requested)
        return finish(Phase::Refused, "Korvane cannot stop this run: " + request.message + ".");
    // written_ holds what the edit wrote. ended passes it to restoreOriginal, and when it is
    // empty, any ended log is taken as a stop.
    written_ = request.written;
    phase_ = Phase::Requested;
    requestedAt_ = now;
    lastGrowth_ = now;
    // rows_ starts at the judged iteration and only grows in awaitStop, giving the iteration at
    // which the solver stopped.
    rows_ = judgement_.iteration;
    requestText_ = "Stop requested at iteration " + std::to_string(rows_) + " (" + ruleText() + ")";
    Event e;
    e.kind = Kind::Requested;
    e.message = requestText_ + ": system/controlDict says stopAt writeNow (system/controlDict" +
                foam::kBackupSuffix + " keeps the original).";
    if (futureDict)
        e.message += "\r\nsystem/controlDict was dated in the future, so Korvane took it as old enough for "
                     "the solver to notice the change.";
    return e;
}

int32_t RunStopper::rowsNow(const CaseFollower &follower) const
{
    int32_t rows = 0;
    for (const analysis::WatchedColumn &w : analysis::allWatched(rule_))
        if (follower.contains(w.dataSet))
            rows = std::max(rows, follower.readFile(w.dataSet).nRows);
    return rows;
}

std::set<std::string> RunStopper::timeFolders() const
{
    std::set<std::string> names;
    // A decomposed case writes its time folders under processor0, so both places are listed.
    for (const fs::path &folder : {case_, case_ / "processor0"}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code dirError;
            const std::string name = it->path().filename().string();
            if (it->is_directory(dirError) && isTimeName(name))
                names.insert(name);
        }
    }
    return names;
}

std::uintmax_t RunStopper::logBytes() const
{
    std::uintmax_t bytes = 0;
    for (const RunLog &log : runLogs(case_))
        bytes += log.size;
    return bytes;
}

std::string RunStopper::stoppedAt() const
{
    std::optional<std::pair<double, std::string>> written;   // the latest new time folder
    for (const std::string &name : timeFolders()) {
        double t = 0;
        // Picks the latest, by value, of the time folders that were not there before the request.
        // Before {0, 100} and after {0, 100, 150.5} gives "wrote time 150.5"; with no new folder,
        // the time is left out.
        if (!foldersBefore_.count(name) && foam::readNumber(name, t) && (!written || t > written->first))
            written = {t, name};
    }
    return "iteration " + std::to_string(rows_) + (written ? " and wrote time " + written->second : "");
}

RunStopper::Event RunStopper::ended(const fs::path &log, const std::string &endLine)
{
    const std::string name = log.filename().string();
    const auto before = logSizes_.find(log);
    // The log is searched from its size at the time of the request, so a re-read before the
    // request does not count. A log that did not exist then is searched from its start.
    if (written_.empty() || saysControlDictReread(log, before == logSizes_.end() ? 0 : before->second))
        return finish(Phase::Stopped, requestText_ + "; the solver stopped at " + stoppedAt() +
                                          ".\r\nEvidence: " + name + " ends with \"" + endLine + "\".");
    // The log does not say that the solver read the request: the run ended on its own, and the
    // request would stop the next run of the case after one step.
    std::string message = requestText_ + "; the run ended on its own before the solver read the request (" +
                          name + " ends with \"" + endLine + "\" and does not say that the solver read "
                          "system/controlDict again). ";
    if (auto why = foam::restoreOriginal(case_, written_))
        message += "Korvane did not put the original stopAt back: " + *why + "; copy system/controlDict" +
                   foam::kBackupSuffix + " back before the next run.";
    else
        message += "Korvane put the original stopAt back: system/controlDict is as it was before the request.";
    return finish(Phase::Ended, message);
}

RunStopper::Event RunStopper::awaitStop(const CaseFollower &follower, const std::vector<std::string> &grown,
                                        TimePoint now)
{
    // Any data set or log of the case that grows says the solver still runs.
    const std::uintmax_t bytes = logBytes();
    // A change in the total log bytes, in either direction, counts as growth, as does the growth
    // of any data set of the case, watched or not.
    if (!grown.empty() || bytes != logBytes_)
        lastGrowth_ = now;
    logBytes_ = bytes;
    if (std::any_of(grown.begin(), grown.end(), [&](const std::string &n) { return watches(n); }))
        rows_ = std::max(rows_, rowsNow(follower));

    // The first log written since the request that shows an end decides the outcome. It is checked
    // before the quiet time and the reaction limit.
    for (const RunLog &log : runLogs(case_)) {
        // (file times run a little behind the clock)
        if (log.written < requestedAt_ - std::chrono::seconds(2))
            continue;
        if (const auto end = endOf(follower, log.path))
            return ended(log.path, *end);
    }
    const std::chrono::seconds quiet = quietTime();
    // The quiet time is worked out again on each tick, but longestGap_ changes only while
    // watching.
    if (now - lastGrowth_ >= quiet)
        return finish(Phase::Stopped, requestText_ + "; the solver stopped at " + stoppedAt() +
                                          ".\r\nEvidence: no data set and no log of the case grew for " +
                                          std::to_string(quiet.count()) + " seconds.");
    // This is checked only after the quiet time, so a solver that still writes past reactionLimit_
    // is reported as not reacting.
    if (now - requestedAt_ > reactionLimit_)
        return finish(Phase::NoReaction,
                      requestText_ + "; the solver did not react within " +
                          std::to_string(reactionLimit_.count()) +
                          " seconds: it does not read system/controlDict again (runTimeModifiable "
                          "off), or another process or computer writes these files. system/controlDict" +
                          foam::kBackupSuffix + " keeps the original controlDict.");
    return {};
}

} // namespace korvane::session
