/*
 * Follows the solver logs of a case. Each tick finds the log files and has their readers read what
 * was added. It then groups the logs that hold solver steps by application, orders each group by
 * date, and names one data set per table after the group's oldest file. A signature per group
 * tells which data sets changed since the tick before. readFile joins a data set's tables across
 * its group and holds back the newest log's open step, while takeEvents and endOfRun work from the
 * events the readers collected.
 */
#include "session/CaseLogs.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace korvane::session {
namespace fs = std::filesystem;

namespace {

// Gives the shortest text that reads back as the same double: 40 gives "40" and 0.005 gives
// "0.005"; 32 chars hold any double this way.
std::string timeText(double t)
{
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, t);
    return std::string(text, r.ptr);
}

} // namespace

std::string LogEventNote::text() const
{
    std::string t = log + ": ";
    // An event met before the first solver step (step 0) has no time to name.
    if (event.step > 0)
        t += "Time = " + timeText(event.time) + ": ";
    // Each line after the first is indented four spaces, so "a\nb" becomes "a\n    b" and a
    // multi-line event reads as one note.
    for (char c : event.text) {
        t += c;
        if (c == '\n')
            t += "    ";
    }
    return t;
}

CaseLogs::CaseLogs(fs::path path, bool oneFile, foam::ReadLimits limits)
    : path_(std::move(path)), oneFile_(oneFile), limits_(limits)
{
}

void CaseLogs::findFiles()
{
    std::vector<fs::path> found;
    if (oneFile_) {
        found.push_back(path_);
    } else {
        std::error_code ec;
        for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec))
            if (isSolverLogName(it->path().filename().string()) && it->is_regular_file(ec))
                found.push_back(it->path());
    }
    // Logs no longer found are dropped with their readers; a file found again keeps its reader, so
    // only what was added gets read.
    std::erase_if(logs_, [&](const auto &item) {
        return std::find(found.begin(), found.end(), fs::path(item.first)) == found.end();
    });
    for (const fs::path &p : found) {
        LogEntry &entry = logs_[p.string()];
        if (!entry.reader)
            entry.reader = std::make_unique<foam::SolverLogReader>(p, limits_);
    }
}

std::vector<std::string> CaseLogs::tick()
{
    findFiles();
    // The logs of each solver, oldest first.
    std::map<std::string, std::vector<const foam::SolverLogReader *>> groups;
    for (auto &[path, entry] : logs_) {
        entry.reader->update();
        if (!entry.reader->hasSolverSteps())
            continue;
        const std::string &app = entry.reader->application();
        // A log whose application is empty is grouped alone under its own file name.
        groups[app.empty() ? entry.reader->path().filename().string() : app].push_back(entry.reader.get());
    }
    std::map<std::string, DataSetEntry> sets;
    for (auto &[app, logs] : groups) {
        // The sort is stable, so logs of equal date keep the byte order of their paths from the
        // map.
        std::stable_sort(logs.begin(), logs.end(), [](const auto *a, const auto *b) {
            return a->dateDays() < b->dateDays();
        });
        const std::string logName = logs.front()->path().filename().string();
        std::string signature;
        for (const foam::SolverLogReader *log : logs)
            // What the data sets show: the whole steps (the open one waits, see readFile).
            signature += log->path().string() + ':' + std::to_string(log->generation()) + ':' +
                         std::to_string(log->steps() - (log->openStepTime() ? 1 : 0)) + ':' +
                         std::to_string(log->events().size()) + ';';
        for (const foam::SolverLogReader *log : logs)
            for (const foam::LogTable &t : log->tableHeads()) {
                // Every table of every log in the group maps to the same group, so a table that
                // only a later log has still covers the whole group.
                DataSetEntry &set = sets[foam::logDataSetName(logName, t)];
                set.logs = logs;
                set.signature = signature;
            }
    }
    std::vector<std::string> changed;
    for (const auto &[name, set] : sets) {
        auto before = dataSets_.find(name);
        // A name that vanished since the last tick is not reported; it just leaves dataSets_.
        if (before == dataSets_.end() || before->second.signature != set.signature)
            changed.push_back(name);
    }
    dataSets_ = std::move(sets);
    return changed;
}

std::vector<std::string> CaseLogs::dataSetNames() const
{
    std::vector<std::string> names;
    for (const auto &[name, set] : dataSets_)
        names.push_back(name);
    return names;
}

model::ReadFile CaseLogs::readFile(const std::string &name, foam::MissingValues missing) const
{
    auto it = dataSets_.find(name);
    if (it == dataSets_.end())
        return foam::logReadFile(name, {}, 0, missing);
    const std::string logName = it->second.logs.front()->path().filename().string();
    std::vector<std::vector<foam::LogTable>> tables;   // kept alive for the parts
    std::vector<const foam::LogTable *> parts;
    double date = 0;
    // The reserve keeps the outer vector from reallocating while parts holds pointers into its
    // elements.
    tables.reserve(it->second.logs.size());
    for (const foam::SolverLogReader *log : it->second.logs) {
        tables.push_back(log->tables());
        // The file's date is the newest date among the group's logs.
        date = std::max(date, log->dateDays());
        // The newest log's last step waits until it is whole (the next step began, or the run ended).
        if (const auto open = log->openStepTime(); open && log == it->second.logs.back())
            for (foam::LogTable &t : tables.back())
                if (!t.times.empty() && t.times.back() == *open) {
                    // For example, times {10, 20, 30} with open step 30 become {10, 20}, and every
                    // column longer than 2 is cut to 2.
                    t.times.pop_back();
                    for (std::vector<double> &column : t.values)
                        if (column.size() > t.times.size())
                            column.resize(t.times.size());
                }
        for (const foam::LogTable &t : tables.back())
            if (foam::logDataSetName(logName, t) == name)
                parts.push_back(&t);
    }
    return foam::logReadFile(name, parts, date, missing);
}

std::vector<fs::path> CaseLogs::dataSetFiles(const std::string &name) const
{
    std::vector<fs::path> files;
    if (auto it = dataSets_.find(name); it != dataSets_.end())
        for (const foam::SolverLogReader *log : it->second.logs)
            files.push_back(log->path());
    return files;
}

std::vector<LogEventNote> CaseLogs::takeEvents()
{
    std::vector<LogEventNote> notes;
    for (auto &[path, entry] : logs_) {
        const foam::SolverLogReader &r = *entry.reader;
        // When the reader's generation changes, its events are counted again from the first.
        if (entry.toldGeneration != r.generation()) {
            entry.toldGeneration = r.generation();
            entry.told = 0;
        }
        // A log without solver steps (a utility's) says nothing, but for a file given alone the
        // fatal error that kept its solver from starting.
        const std::vector<foam::LogEvent> &events = r.events();
        // Counting stops at the first incomplete event, which is said on a later call; events left
        // out by the filter still count as told.
        for (; entry.told < events.size() && events[entry.told].complete; ++entry.told)
            if (r.hasSolverSteps() || (oneFile_ && events[entry.told].kind == foam::LogEvent::Kind::FatalError))
                notes.push_back({r.path().filename().string(), events[entry.told]});
    }
    return notes;
}

std::optional<std::string> CaseLogs::endOfRun(const fs::path &log) const
{
    // The same file however its path was written ("case/log.simpleFoam", "./log.simpleFoam").
    auto whole = [](const fs::path &p) {
        std::error_code ec;
        const fs::path a = fs::absolute(p, ec);
        // If the path cannot be made absolute, it is normalized as written.
        return (ec ? p : a).lexically_normal();
    };
    const fs::path wanted = whole(log);
    const auto it = std::find_if(logs_.begin(), logs_.end(),
                                 [&](const auto &item) { return whole(item.first) == wanted; });
    if (it == logs_.end())
        return std::nullopt;
    const foam::SolverLogReader &r = *it->second.reader;
    // The last event says the run ended, and no step began after it.
    const std::vector<foam::LogEvent> &events = r.events();
    // When the last event's step differs from the step count, a step began after it, so the run
    // goes on.
    if (events.empty() || events.back().step != r.steps())
        return std::nullopt;
    if (events.back().kind == foam::LogEvent::Kind::End)
        return std::string("End");
    if (events.back().kind == foam::LogEvent::Kind::ParallelEnd)
        return std::string("Finalising parallel run");
    return std::nullopt;
}

std::size_t CaseLogs::logCount() const
{
    // Meshing and utility logs are read but not counted here.
    return static_cast<std::size_t>(std::count_if(logs_.begin(), logs_.end(), [](const auto &item) {
        return item.second.reader->hasSolverSteps();
    }));
}

} // namespace korvane::session
