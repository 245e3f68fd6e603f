#include "session/RunStopper.h"

#include <algorithm>
#include <fstream>

#include "session/CaseFollower.h"
#include "foam/ControlDictEdit.h"

namespace korvane::session {
namespace fs = std::filesystem;

namespace {

using Kind = RunStopper::Event::Kind;

// The folder that holds the nearest postProcessing folder at or above `p`.
std::optional<fs::path> aboveProcessing(fs::path p)
{
    for (; !p.empty(); p = p.parent_path()) {
        if (p.filename() == "postProcessing")
            return p.parent_path().empty() ? fs::path(".") : p.parent_path();
        if (p == p.parent_path())
            break;
    }
    return std::nullopt;
}

bool inside(const fs::path &file, const fs::path &folder)
{
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    const fs::path d = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const auto di = std::mismatch(f.begin(), f.end(), d.begin(), d.end()).second;
    return di == d.end();
}

// The last non-empty lines of a text file (its last 4 KB).
std::vector<std::string> lastLines(const fs::path &file, std::size_t count)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    std::vector<std::string> lines;
    std::size_t end = tail.size();
    while (lines.size() < count && end > 0) {
        std::size_t begin = tail.find_last_of("\r\n", end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::string line = tail.substr(begin, end - begin);
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t") + 1);
        if (!line.empty())
            lines.push_back(line);
        if (begin == 0)
            break;
        end = begin - 1;
    }
    return lines;
}

} // namespace

std::optional<fs::path> caseFolderOf(const CaseFollower &follower)
{
    switch (follower.kind()) {
    case FollowedPath::CaseFolder:
        return follower.path();
    case FollowedPath::PostProcessingFolder:
    case FollowedPath::FunctionObjectFolder:
    case FollowedPath::DataFile:
        return aboveProcessing(follower.path());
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
    switch (phase_) {
    case Phase::Watching:
        if (waitingForAge_)
            return ruleText() + " holds at iteration " + std::to_string(judgement_.iteration) +
                   "; the stop is requested once system/controlDict is " + std::to_string(kNoticeableAge.count()) +
                   " seconds old, as the solver notices only a change made more than 10 seconds after "
                   "its last.";
        return "Stops the run when " + ruleText() +
               (judged_ ? ":\r\n" + analysis::judgementText(judgement_, rule_, boxes_) : ".");
    case Phase::Requested:
        return requestText_ + "; waiting for the solver to stop.";
    default:
        return {};
    }
}

bool RunStopper::watches(const std::string &name) const
{
    return std::any_of(rule_.columns.begin(), rule_.columns.end(),
                       [&](const analysis::WatchedColumn &w) { return w.dataSet == name; });
}

RunStopper::Event RunStopper::finish(Phase phase, std::string message)
{
    phase_ = phase;
    Event e;
    e.kind = phase == Phase::Stopped ? Kind::Stopped : phase == Phase::NoReaction ? Kind::NoReaction : Kind::Refused;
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

RunStopper::Event RunStopper::watch(const CaseFollower &follower, const std::vector<std::string> &grown,
                                    TimePoint now)
{
    const bool changed = !judged_ || waitingForAge_ || std::any_of(grown.begin(), grown.end(),
                                                 [&](const std::string &n) { return watches(n); });
    if (!changed)
        return {};
    std::map<std::string, model::ReadFile> dataSets;
    for (const analysis::WatchedColumn &w : rule_.columns)
        if (!dataSets.count(w.dataSet) && follower.contains(w.dataSet))
            dataSets.emplace(w.dataSet, follower.readFile(w.dataSet));
    judgement_ = analysis::judgeStopRule(rule_, dataSets, boxes_);
    judged_ = true;

    // The pace of the run sets how long the solver gets to react: ten iterations, a minute at least.
    if (!firstSeen_ && judgement_.iteration > 0)
        firstSeen_ = {judgement_.iteration, now};
    else if (firstSeen_ && judgement_.iteration > firstSeen_->first + 1) {
        const auto perIteration = (now - firstSeen_->second) / (judgement_.iteration - firstSeen_->first);
        reactionLimit_ = std::max<std::chrono::seconds>(
            kLeastReaction, std::chrono::duration_cast<std::chrono::seconds>(perIteration * 10));
    }
    waitingForAge_ = false;
    if (!judgement_.holds)
        return {};

    // Only a case that is being written, with data sets of its own, is stopped.
    std::optional<TimePoint> newest;
    for (const auto &[name, file] : dataSets)
        for (const fs::path &path : follower.dataSetFiles(name)) {
            if (!inside(path, case_ / "postProcessing"))
                return finish(Phase::Refused, "Korvane did not stop the run: the data set " + name +
                                                  " does not come from the case " + case_.string() +
                                                  " (" + path.string() + " is not in its postProcessing folder).");
            std::error_code ec;
            const TimePoint t = fs::last_write_time(path, ec);
            if (!ec)
                newest = newest ? std::max(*newest, t) : t;
        }
    if (!newest || now - *newest > kRunning)
        return finish(Phase::Refused,
                      "Korvane did not stop the run: " + ruleText() + " holds at iteration " +
                          std::to_string(judgement_.iteration) +
                          ", but the data sets did not grow in the last minute, so the case is not "
                          "being written (the solver has ended, or it runs elsewhere).");

    std::error_code ageError;
    const TimePoint dictWritten = fs::last_write_time(foam::controlDictPath(case_), ageError);
    if (!ageError && now - dictWritten < kNoticeableAge) {
        if (auto why = foam::checkStoppable(case_))
            return finish(Phase::Refused, "Korvane cannot stop this run: " + *why + ".");
        waitingForAge_ = true;
        return {};
    }

    foldersBefore_ = timeFolders();
    const foam::WriteNowOutcome request = foam::requestWriteNow(case_);
    if (!request.requested)
        return finish(Phase::Refused, "Korvane cannot stop this run: " + request.message + ".");
    phase_ = Phase::Requested;
    requestedAt_ = now;
    lastGrowth_ = now;
    rows_ = judgement_.iteration;
    requestText_ = "Stop requested at iteration " + std::to_string(rows_) + " (" + ruleText() + ")";
    Event e;
    e.kind = Kind::Requested;
    e.message = requestText_ + ": system/controlDict says stopAt writeNow (system/controlDict" +
                foam::kBackupSuffix + " keeps the original).";
    return e;
}

int32_t RunStopper::rowsNow(const CaseFollower &follower) const
{
    int32_t rows = 0;
    for (const analysis::WatchedColumn &w : rule_.columns)
        if (follower.contains(w.dataSet))
            rows = std::max(rows, follower.readFile(w.dataSet).nRows);
    return rows;
}

std::set<std::string> RunStopper::timeFolders() const
{
    std::set<std::string> names;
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

bool RunStopper::logSaysEnd(TimePoint since) const
{
    std::error_code ec;
    for (fs::directory_iterator it(case_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || it->path().filename().string().rfind("log", 0) != 0)
            continue;
        const TimePoint written = fs::last_write_time(it->path(), fileError);
        // (file times run a little behind the clock)
        if (fileError || written < since - std::chrono::seconds(2))
            continue;
        for (const std::string &line : lastLines(it->path(), 3))
            if (line == "End")
                return true;
    }
    return false;
}

RunStopper::Event RunStopper::awaitStop(const CaseFollower &follower, const std::vector<std::string> &grown,
                                        TimePoint now)
{
    if (std::any_of(grown.begin(), grown.end(), [&](const std::string &n) { return watches(n); })) {
        const int32_t rows = rowsNow(follower);
        if (rows != rows_) {
            rows_ = rows;
            lastGrowth_ = now;
        }
    }
    std::optional<std::pair<double, std::string>> written;   // the latest new time folder
    for (const std::string &name : timeFolders()) {
        double t = 0;
        if (!foldersBefore_.count(name) && foam::readNumber(name, t) && (!written || t > written->first))
            written = {t, name};
    }
    const bool ended = logSaysEnd(requestedAt_);
    if (ended || (written && now - lastGrowth_ >= kQuiet)) {
        std::string message = requestText_ + "; the solver stopped at iteration " + std::to_string(rows_);
        message += written ? " and wrote time " + written->second + "." : ".";
        return finish(Phase::Stopped, message);
    }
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
