/*
 * Turns three sources into one held, analysed data set: files that the folder watch has found
 * settled (tick), paths given on the command line (analyseFile, readFile), and a followed OpenFOAM
 * case (followCase, caseTick). Every call returns a TickOutcome whose kind tells the caller what
 * happened: Analysed, Archived (the file is moved to OldCSVs), Refused, or Stopped (monitoring is
 * switched off). held_ holds the values on show. files_ keeps each file's values for the chooser,
 * and entries_ mirrors the case's data sets. shown_ and chosen_ record which one is displayed, and
 * the key of shown_ starts with "file:" or "case:". A folder file is deleted only after its values
 * are held and the watch reports it unchanged.
 */
#include "session/MonitoringSession.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/OpenFile.h"
#include "session/CaseFollower.h"
#include "session/LogEventMarks.h"
#include "foam/FoamDataSet.h"
#include "foam/SampledLine.h"
#include "csv/MonitoredFile.h"
#include "model/NumberTexts.h"
#include "model/ResultsHeader.h"
#include "analysis/StabilityAnalysis.h"

namespace korvane::session {
namespace {

using Kind = TickOutcome::Kind;

TickOutcome outcome(Kind kind, std::string file, std::string message = {})
{
    TickOutcome o;
    o.kind = kind;
    o.file = std::move(file);
    o.message = std::move(message);
    return o;
}

// The analysis of a data set as the boxes set it up: header, parameters, tables and cells. Its
// length has been checked against the parameters (once, by the caller).
void analyse(model::DataSet &d, const model::MonParmValues &parms, const DateTextFn &dateText)
{
    // The results header is written first, then the stability analysis runs with bands built from
    // parms.pct.
    model::writeResultsHeader(d, parms, dateText);
    analysis::AnalyseStability(d, model::BandLimits(parms.pct));
}

// The length check of a data set against the parameters: made once for each data set and tick.
std::optional<std::string> lengthRefusalOf(const model::ReadFile &file, const model::MonParmValues &parms)
{
    return model::lengthRefusal(file.nRows, file.nRowsRead, file.nCols, parms);
}

} // namespace

// The messages break lines with CRLF, as the results text does.
std::string cannotReadMessage(const std::string &name, const std::string &reason)
{
    return "The file '" + name + "' could not be read: " + reason + ".\r\nMonitoring is switched off.";
}

std::string tooLargeMessage(const std::string &name, const std::string &reason)
{
    return "The file '" + name + "' is too large to analyse: " + reason;
}

std::string notArchivedMessage(const std::string &name, const std::string &reason,
                               const std::string &folder)
{
    return "The file '" + name + "' could not be moved into the folder OldCSVs: " + reason +
           ".\r\nMonitoring is switched off; the file is still in " + folder;
}

std::string notDeletedMessage(const std::string &name, const std::string &reason)
{
    return "The analysed file '" + name + "' could not be deleted: " + reason +
           ".\r\nMonitoring is switched off so that it is not read again.";
}

std::string notMonitoredKindMessage(const std::string &path)
{
    return path + ": not a monitored results file: its first line does not begin with \"Time "
                  "(s),\" (the folder watch would move it to OldCSVs)";
}

std::string noSolverStepsMessage(const std::string &path)
{
    return "no solver steps ('Time = ...' lines) in " + path;
}

MonitoringSession::MonitoringSession(std::filesystem::path folder) : watch_(std::move(folder)) {}

MonitoringSession::~MonitoringSession() = default;

TickOutcome MonitoringSession::archived(const std::string &name, std::string message)
{
    // A failed move turns the outcome into Stopped, because the file would otherwise be handed out
    // again on every tick.
    if (auto failure = watch_.archive(name)) {
        // The message of the refusal is not lost: it comes first.
        std::string why = notArchivedMessage(name, *failure, watch_.folder().string());
        // The combined message is the refusal, a blank line, then the reason the move failed.
        return outcome(Kind::Stopped, name, message.empty() ? why : message + "\r\n\r\n" + why);
    }
    return outcome(Kind::Archived, name, std::move(message));
}

TickOutcome MonitoringSession::readAndAnalyse(const std::string &path, const std::string &name,
                                              const model::MonParmValues &parms,
                                              const DateTextFn &dateText, Source source,
                                              bool analyseIt)
{
    // The same read serves the folder and the command line; only the folder may archive or stop
    // monitoring, and callers from the command line relabel those kinds.
    const bool folder = source == Source::Folder;
    using Status = csv::MonitoredFileRead::Status;
    model::DataSet next;
    const csv::MonitoredFileRead read = csv::readMonitoredFile(next, path);
    switch (read.status) {
    case Status::Read:
        break;
    case Status::NotRecognised: // a file of another kind goes to the archive without a word
        // In the folder, an unrecognised file is archived with no message. From the command line
        // it is refused and the message explains why.
        if (folder)
            return outcome(Kind::Archived, name);
        return outcome(Kind::Refused, name,
                       foam::isSampledLine(path) ? foam::sampledLineMessage(path) : notMonitoredKindMessage(path));
    case Status::Empty: {
        // An empty file reads as zero lines against the PEits length the parameters ask for.
        return outcome(Kind::Archived, name, model::tooFewLinesMessage(0, parms.PEits));
    }
    case Status::CannotOpen:
        return folder ? outcome(Kind::Stopped, name, cannotReadMessage(name, read.reason))
                      : outcome(Kind::Refused, name, "cannot read " + path + ": " + read.reason);
    case Status::TooLarge:
        return outcome(Kind::Archived, name, tooLargeMessage(name, read.reason));
    }
    // readFile passes false: the values are held without a length check or an analysis, and
    // newFile is not set.
    if (!analyseIt) {
        held_ = std::move(next);
        return outcome(Kind::Analysed, name);
    }
    // In folder mode, a data set too short for the parameters is archived with the refusal as its
    // message.
    if (auto refusal = lengthRefusalOf(next, parms))
        return outcome(Kind::Archived, name, *refusal);
    // Kind::Archived means that running out of memory during the analysis archives the folder
    // file.
    return analyseAndHold(std::move(next), name, parms, dateText, Kind::Archived);
}

TickOutcome MonitoringSession::analyseAndHold(model::DataSet next, const std::string &name,
                                              const model::MonParmValues &parms,
                                              const DateTextFn &dateText, Kind refused)
{
    // The analysis works on the local copy, so held_ keeps its previous values when memory runs
    // out.
    try {
        analyse(next, parms, dateText);
    } catch (const std::bad_alloc &) {
        return outcome(refused, name, tooLargeMessage(name, "its analysis does not fit in memory"));
    }
    held_ = std::move(next);
    TickOutcome o = outcome(Kind::Analysed, name);
    // newFile tells the caller that a different data set is now held.
    o.newFile = true;
    return o;
}

TickOutcome MonitoringSession::tick(const model::MonParmValues &parms, const DateTextFn &dateText)
{
    // The watch hands out at most one settled file per call; with none, a default outcome is
    // returned.
    const auto name = watch_.settledCsv();
    if (!name)
        return {};
    const bool log = isSolverLogName(*name);
    TickOutcome o = log ? readLog((watch_.folder() / *name).string(), *name, parms, dateText) : readAndAnalyse((watch_.folder() / *name).string(), *name, parms, dateText,
                                   Source::Folder);
    // Every Archived verdict from a read moves the file into OldCSVs now; if the move fails, the
    // outcome becomes Stopped.
    if (o.kind == Kind::Archived)
        return archived(*name, std::move(o.message));
    // A csv file's values are copied into files_ here; readLog has already put a log's data sets
    // there.
    if (o.kind == Kind::Analysed && !log)
        keepFile(*name);
    // The held data set now holds the only copy of the file's values. A file that grew or was
    // opened again since it was read is kept: a later tick reads it whole.
    if (o.kind == Kind::Analysed && watch_.unchangedSinceSettled(*name))
        if (auto failure = watch_.remove(*name)) {
            // The analysed results are still reported, with newFile set, but the outcome is
            // Stopped so the undeletable file is not read again.
            TickOutcome stopped = o;
            stopped.message = notDeletedMessage(*name, *failure);
            stopped.kind = Kind::Stopped;
            // The results are shown all the same: the window shows them, then stops.
            stopped.newFile = true;
            return stopped;
        }
    return o;
}

TickOutcome MonitoringSession::apply(const model::MonParmValues &parms, const DateTextFn &dateText)
{
    model::DataSet &d = held_;
    // A refusal leaves held_ untouched, so the previous analysis stays on show.
    if (auto refusal = lengthRefusalOf(d, parms))
        return outcome(Kind::Refused, d.sCSVfile, *refusal);
    try {
        analyse(d, parms, dateText);
    } catch (const std::bad_alloc &) {
        return outcome(Kind::Refused, d.sCSVfile,
                       tooLargeMessage(d.sCSVfile, "its analysis does not fit in memory"));
    }
    return outcome(Kind::Analysed, d.sCSVfile);
}

TickOutcome MonitoringSession::analyseFile(const std::string &path, const model::MonParmValues &parms,
                                           const DateTextFn &dateText)
{
    // The path serves as the data set's name.
    TickOutcome o = readAndAnalyse(path, path, parms, dateText, Source::CommandLine);
    if (o.kind == Kind::Archived || o.kind == Kind::Stopped)
        o.kind = Kind::Refused; // nothing is moved from the command line
    return o;
}

TickOutcome MonitoringSession::analyseReadFile(model::ReadFile file, const model::MonParmValues &parms,
                                               const DateTextFn &dateText)
{
    // A data set with no values is refused before its length is judged.
    if (!foam::hasValues(file))
        return outcome(Kind::Refused, file.sCSVfile, kNoValuesMessage);
    if (auto refusal = lengthRefusalOf(file, parms))
        return outcome(Kind::Refused, file.sCSVfile, *refusal);
    return analyseAdmitted(std::move(file), parms, dateText);
}

TickOutcome MonitoringSession::analyseAdmitted(model::ReadFile file, const model::MonParmValues &parms,
                                               const DateTextFn &dateText)
{
    const std::string name = file.sCSVfile;
    // The memory the analysis would need is estimated from columns and rows, and an oversized data
    // set is refused before anything is allocated.
    const uint64_t need = csv::analysisMemory(file.nCols, file.nRows);
    if (need > csv::analysisMemoryLimit())
        return outcome(Kind::Refused, name,
                       tooLargeMessage(name, "its " + std::to_string(file.nCols) + " columns by " +
                                                 std::to_string(file.nRows) +
                                                 " rows need more memory than Korvane allows itself"));
    model::DataSet next;
    // Only the ReadFile part of the new DataSet is assigned; its analysis parts start empty.
    static_cast<model::ReadFile &>(next) = std::move(file);
    return analyseAndHold(std::move(next), name, parms, dateText, Kind::Refused);
}

TickOutcome MonitoringSession::readFile(const std::string &path)
{
    // Default parameters and generalDateText are passed because nothing is analysed here.
    TickOutcome o = readAndAnalyse(path, path, model::MonParmValues{}, generalDateText, Source::CommandLine, false);
    if (o.kind == Kind::Archived || o.kind == Kind::Stopped)
        o.kind = Kind::Refused;
    return o;
}

TickOutcome MonitoringSession::readLog(const std::string &path, const std::string &name,
                                       const model::MonParmValues &parms, const DateTextFn &dateText)
{
    CaseLogs logs(path, true);
    // One tick of the logs reads this single log as it stands now.
    logs.tick();
    const std::vector<LogEventNote> events = logs.takeEvents();
    const std::vector<std::string> names = logs.dataSetNames();
    // A log with no data sets has no solver steps. It is archived, with the first fatal event
    // appended when there is one.
    if (names.empty()) {
        std::string message = noSolverStepsMessage(name);
        // What kept the solver from starting, when it says so.
        for (const LogEventNote &note : events)
            if (isFatal(note.event)) {
                message += "\r\n" + note.text();
                break;
            }
        return outcome(Kind::Archived, name, message);
    }
    // The residuals first, then the data sets in their order.
    std::vector<std::string> order;
    // Residual data sets come first, so the residuals are shown when they can be.
    for (const std::string &n : names)
        if (n.ends_with(": residuals"))
            order.push_back(n);
    for (const std::string &n : names)
        if (!n.ends_with(": residuals"))
            order.push_back(n);
    std::optional<std::string> refusal;
    std::vector<std::pair<std::string, model::ReadFile>> kept;
    for (const std::string &n : order) {
        model::ReadFile file = logs.readFile(n);
        if (!foam::hasValues(file))
            continue;
        if (auto why = lengthRefusalOf(file, parms)) {
            // Only the first length refusal is kept, and it is reported if no data set is
            // admitted.
            refusal = refusal ? refusal : why;
            continue;
        }
        kept.emplace_back(n, std::move(file));
    }
    if (kept.empty())
        return outcome(Kind::Archived, name, name + ": " + refusal.value_or(kNoValuesMessage));
    // Only the first admitted data set is analysed. It is passed as a copy, because every entry of
    // kept is moved into files_ below.
    TickOutcome o = analyseAdmitted(kept.front().second, parms, dateText);
    // An analysis that fails still consumes the log: it is archived with the failure's message.
    if (o.kind != Kind::Analysed)
        return outcome(Kind::Archived, name, o.message);
    // Every data set of the log stays in the chooser with the log's events; the file itself is
    // consumed like a csv file.
    for (auto &entry : kept) {
        const std::string &n = entry.first;
        // Data sets are matched by name, so a later log with the same name replaces the earlier
        // values instead of adding duplicates.
        auto it = std::find_if(files_.begin(), files_.end(), [&n](const auto &f) { return f.first == n; });
        if (it == files_.end())
            files_.emplace_back(n, std::move(entry.second));
        else
            it->second = std::move(entry.second);
        fileEvents_[n] = events;
    }
    // The shown key names the analysed data set, not the log file.
    shown_ = fileKey(kept.front().first);
    chosen_.clear();
    newEvents_.insert(newEvents_.end(), events.begin(), events.end());
    // The outcome names the log file, which tick then deletes or archives, instead of the data set
    // name set by analyseAdmitted.
    o.file = name;
    return o;
}

// ---------------------------------------------------------------- a followed OpenFOAM case

TickOutcome MonitoringSession::followCase(const std::string &path)
{
    std::error_code ec;
    // The error_code overloads do not throw; a path that cannot be examined counts as missing.
    if (path.empty() || !std::filesystem::exists(path, ec))
        return outcome(Kind::Refused, path,
                       "The OpenFOAM case '" + path + "' cannot be followed: there is no such "
                       "folder or file.");
    if (!std::filesystem::is_directory(path, ec) && foam::isSampledLine(path))
        return outcome(Kind::Refused, path, foam::sampledLineMessage(path));
    // A pipe or a device would block the reads of every tick.
    if (!std::filesystem::is_directory(path, ec))
        if (const std::string why = notRegularFileReason(path); !why.empty())
            return outcome(Kind::Refused, path,
                           "The OpenFOAM case '" + path + "' cannot be followed: " + why + ".");
    // The follower is installed only after every check below has passed, so a refused path leaves
    // the current case followed.
    auto follower = std::make_unique<CaseFollower>(path);
    // A log file given alone must hold solver steps, unless a solver is still writing it.
    if (!std::filesystem::is_directory(path, ec) &&
        isSolverLogName(std::filesystem::path(path).filename().string())) {
        // One tick shows whether the log holds any steps. A log still open in another process is
        // accepted, since a solver may yet write steps to it.
        follower->tick();
        if (follower->logs().logCount() == 0 && follower->dataSetNames().empty() &&
            openStateOf(path) != OpenState::Open) {
            std::string message = noSolverStepsMessage(path);
            for (const LogEventNote &note : follower->logs().takeEvents())
                if (isFatal(note.event)) {
                    message += "\r\n" + note.text();
                    break;
                }
            return outcome(Kind::Refused, path, message);
        }
    }
    // Following a new case resets the case's events, stopper, choice and entries; files_ and held_
    // are kept.
    follower_ = std::move(follower);
    followedPath_ = path;
    caseEvents_.clear();
    stopper_.reset();
    chosen_.clear();
    entries_.clear();
    entryLengths_.clear();
    return outcome(Kind::Nothing, path);
}

std::vector<std::string> MonitoringSession::takeCaseNotes()
{
    return follower_ ? follower_->takeNotes() : std::vector<std::string>{};
}

std::vector<std::string> MonitoringSession::caseProblems() const
{
    return follower_ ? follower_->problems() : std::vector<std::string>{};
}

void MonitoringSession::stopFollowingCase()
{
    // A shown data set of the case stays shown, and in the chooser, as a file's values do.
    if (!chosen_.empty() && shown_ == caseKey(chosen_)) {
        fileEvents_[chosen_] = shownLogEvents();
        keepFile(chosen_);
    }
    follower_.reset();
    caseEvents_.clear();
    stopper_.reset();
    followedPath_.clear();
    chosen_.clear();
    entries_.clear();
}

bool MonitoringSession::updateEntries(const std::vector<std::string> &names,
                                      const model::MonParmValues &parms, bool all,
                                      std::optional<model::ReadFile> &chosenRead)
{
    const std::vector<std::string> found = follower_->dataSetNames();
    // When MAits or PEits change, every entry is judged again, since their verdicts depend on the
    // lengths.
    const std::string lengths = std::to_string(parms.MAits) + " " + std::to_string(parms.PEits);
    all = all || lengths != entryLengths_;
    entryLengths_ = lengths;
    std::map<std::string, CaseEntry> known;
    // Old entries are moved into a map by name, and entries_ is rebuilt in the follower's order.
    for (CaseEntry &e : entries_)
        known[e.name] = std::move(e);
    std::vector<CaseEntry> next;
    next.reserve(found.size());
    bool changed = found.size() != entries_.size();
    for (const std::string &name : found) {
        auto it = known.find(name);
        // An entry is judged again when all are asked for, when it is new, or when its name is in
        // names (the data sets that grew).
        const bool judge = all || it == known.end() ||
                           std::find(names.begin(), names.end(), name) != names.end();
        if (!judge) {
            next.push_back(std::move(it->second));
            continue;
        }
        model::ReadFile file = follower_->readFile(name);
        CaseEntry e{name, name, false};
        if (!foam::hasValues(file))
            e.text = name + ": " + kNoValuesMessage;
        else if (lengthRefusalOf(file, parms))
            e.text = name + ": " + std::to_string(file.nRows) +
                     (file.nRows == 1 ? " iteration so far" : " iterations so far");
        else
            e.analysable = true;
        changed = changed || it == known.end() || it->second.text != e.text;
        next.push_back(std::move(e));
        // The chosen data set's fresh read is handed out, so caseTick does not read it a second
        // time.
        if (name == chosen_)
            chosenRead = std::move(file);
    }
    entries_ = std::move(next);
    return changed;
}

TickOutcome MonitoringSession::caseTick(const model::MonParmValues &parms, const DateTextFn &dateText,
                                        bool *entriesChanged)
{
    if (entriesChanged)
        *entriesChanged = false;
    if (!follower_)
        return outcome(Kind::Nothing, {});
    // tick returns the names of the data sets that grew.
    const std::vector<std::string> grown = follower_->tick();
    takeCaseEvents();
    // The stopper runs until it finishes; stopEvent_ keeps its latest result.
    if (stopper_ && !stopper_->finished())
        stopEvent_ = stopper_->tick(*follower_, grown, RunStopper::Clock::now());
    std::optional<model::ReadFile> chosenRead;
    const bool changed = updateEntries(grown, parms, false, chosenRead);
    if (entriesChanged)
        *entriesChanged = changed;
    if (chosen_.empty()) {
        // The case shows its first data set only where nothing is shown yet; a csv file shown
        // since stays until the user chooses otherwise.
        if (!shown_.empty())
            return outcome(Kind::Nothing, {});
        // A function object's data set first; of the logs, their residuals.
        const auto rank = [](const CaseEntry *e) {
            // Rank 0 is a function object's data set, 1 a log's residuals, 2 another log data set,
            // 3 none. The strict < keeps the first entry of the lowest rank.
            return !e ? 3 : !isLogDataSet(e->name) ? 0 : e->name.ends_with(" residuals") ? 1 : 2;
        };
        const CaseEntry *first = nullptr;
        for (const CaseEntry &e : entries_)
            if (e.analysable && rank(&e) < rank(first))
                first = &e;
        if (first)
            return chooseDataSet(first->name, parms, dateText);
        return outcome(Kind::Nothing, {});
    }
    // When the chosen data set did not grow, nothing is analysed again.
    if (std::find(grown.begin(), grown.end(), chosen_) == grown.end())
        return outcome(Kind::Nothing, chosen_);
    // The entries were judged with these parameters in this tick: their verdict stands.
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [this](const CaseEntry &e) { return e.name == chosen_; });
    // Without a read from this tick, the data set is read and checked in full. A read judged
    // analysable is analysed directly, and one judged unanalysable is refused.
    TickOutcome o = !chosenRead                  ? analyseReadFile(follower_->readFile(chosen_), parms, dateText)
                    : entry != entries_.end() && entry->analysable
                        ? analyseAdmitted(std::move(*chosenRead), parms, dateText)
                        : outcome(Kind::Refused, chosen_);
    if (o.kind == Kind::Refused)
        o.message.clear();   // its entry says why; the shown data stay as they were
    // The same data set was updated, so the caller does not treat it as a new file.
    o.newFile = false;
    return o;
}

TickOutcome MonitoringSession::stopWhenStable(analysis::StopRule rule, const model::MonParmTexts &boxes)
{
    // Any earlier stopper is dropped first, so every refusal leaves no stopper running.
    stopper_.reset();
    if (!follower_)
        return outcome(Kind::Refused, {}, "No OpenFOAM case is followed, so there is no run to stop.");
    const auto folder = caseFolderOf(*follower_);
    if (!folder)
        return outcome(Kind::Refused, followedPath_,
                       "Korvane cannot stop this run: " + followedPath_ +
                           " is not inside an OpenFOAM case folder (the folder that holds postProcessing).");
    if (auto why = RunStopper::checkCase(*folder))
        return outcome(Kind::Refused, followedPath_, *why);
    if (rule.columns.empty())
        return outcome(Kind::Refused, followedPath_, "Choose at least one column to watch.");
    stopper_ = std::make_unique<RunStopper>(*folder, std::move(rule), boxes);
    return outcome(Kind::Nothing, followedPath_);
}

TickOutcome MonitoringSession::chooseDataSet(const std::string &name, const model::MonParmValues &parms,
                                             const DateTextFn &dateText)
{
    if (!follower_ || !follower_->contains(name))
        return outcome(Kind::Refused, name, name + ": no such data set in the followed case");
    TickOutcome o = analyseReadFile(follower_->readFile(name), parms, dateText);
    if (o.kind == Kind::Analysed) {
        // On success the data set becomes chosen and shown; on failure the shown data stay as they
        // were and the message is prefixed with the name.
        chosen_ = name;
        shown_ = caseKey(name);
    }
    else if (!o.message.empty())
        o.message = name + ": " + o.message;
    return o;
}

void MonitoringSession::takeCaseEvents()
{
    for (LogEventNote &note : follower_->logs().takeEvents()) {
        // Events are kept twice: in caseEvents_ for the followed case, and in newEvents_ for the
        // caller.
        caseEvents_.push_back(note);
        newEvents_.push_back(std::move(note));
    }
}

std::vector<LogEventNote> MonitoringSession::shownLogEvents() const
{
    if (shown_.starts_with("file:")) {
        // The 5 characters of "file:" are stripped to find the file's events.
        const auto it = fileEvents_.find(shown_.substr(5));
        return it == fileEvents_.end() ? std::vector<LogEventNote>{} : it->second;
    }
    // Function object data sets, or no choice at all, show every event of the case.
    if (!follower_ || chosen_.empty() || !isLogDataSet(chosen_))
        return caseEvents_;
    std::vector<LogEventNote> events;
    const std::vector<std::filesystem::path> files = follower_->dataSetFiles(chosen_);
    // A log data set shows only the events of the log files behind it, matched by file name.
    for (const LogEventNote &note : caseEvents_)
        if (std::any_of(files.begin(), files.end(), [&](const auto &f) { return f.filename().string() == note.log; }))
            events.push_back(note);
    return events;
}

// ---------------------------------------------------------------- every data set of the session

void MonitoringSession::keepFile(const std::string &name)
{
    // The ReadFile part of held_ is copied, so later analyses of held_ do not change the kept
    // values.
    const model::ReadFile &values = held_;
    auto it = std::find_if(files_.begin(), files_.end(),
                           [&name](const auto &f) { return f.first == name; });
    if (it == files_.end())
        files_.emplace_back(name, values);
    else
        it->second = values;
    shown_ = fileKey(name);
    chosen_.clear();
}

std::vector<MonitoringSession::DataSetEntry> MonitoringSession::dataSetEntries() const
{
    std::vector<DataSetEntry> list;
    list.reserve(files_.size() + entries_.size());
    // File entries come before case entries.
    for (const auto &f : files_)
        list.push_back({fileKey(f.first), f.first});
    for (const CaseEntry &e : entries_)
        list.push_back({caseKey(e.name), e.text});
    return list;
}

TickOutcome MonitoringSession::chooseEntry(const std::string &key, const model::MonParmValues &parms,
                                           const DateTextFn &dateText)
{
    if (key.starts_with("case:"))
        return chooseDataSet(key.substr(5), parms, dateText);
    // A key that has neither prefix is taken as a file name.
    const std::string name = key.starts_with("file:") ? key.substr(5) : key;
    auto it = std::find_if(files_.begin(), files_.end(),
                           [&name](const auto &f) { return f.first == name; });
    if (it == files_.end())
        return outcome(Kind::Refused, name, name + ": no such data set in this session");
    // The length is checked before the stored values are copied.
    if (auto refusal = lengthRefusalOf(it->second, parms))
        return outcome(Kind::Refused, name, name + ": " + *refusal);
    model::DataSet next;
    // The kept values are copied, so the entry stays in files_ for later choices.
    static_cast<model::ReadFile &>(next) = it->second;
    TickOutcome o = analyseAndHold(std::move(next), name, parms, dateText, Kind::Refused);
    if (o.kind == Kind::Analysed) {
        shown_ = fileKey(name);
        chosen_.clear();
    } else if (!o.message.empty()) {
        o.message = name + ": " + o.message;
    }
    return o;
}

} // namespace korvane::session
