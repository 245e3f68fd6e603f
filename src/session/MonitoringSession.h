#pragma once
// The monitoring engine, without any window: it owns the held data set (the last accepted file
// and its analysis) and the folder watch, and turns a timer tick, an APPLY or one file of the
// command line into an outcome that says what happened and what the user is to read. The
// window only shows outcomes; `korvane-cli stability` runs the same steps.
//
//   MonitoringSession session(folder);
//   TickOutcome o = session.tick(parms, dateText);   // once a second while monitoring is on
//   switch (o.kind) { ... }                         // show o.message, the results, ...
//   o = session.apply(parms, dateText);             // new parameters on the held data
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/CaseLogs.h"
#include "session/FolderWatch.h"
#include "common/LocalDate.h"
#include "model/MonParms.h"
#include "model/DataSet.h"
#include "session/RunStopper.h"
#include "analysis/StopRule.h"

namespace korvane::session {

class CaseFollower;

struct TickOutcome {
    enum class Kind {
        Nothing,   // no file is ready (or none was asked for)
        Analysed,  // the held data set is new (or newly analysed): show the results
        Archived,  // the file could not be analysed and is in "OldCSVs"; message may be empty
        Refused,   // nothing was analysed and nothing changed: show the message
        Stopped,   // monitoring must stop: show the message (the file stays where it is)
    };
    Kind kind = Kind::Nothing;
    std::string file;      // the file's name in the watched folder (or the path given)
    std::string message;   // what the user is told; empty when there is nothing to say
    bool newFile = false;  // Analysed: a new file was read (not an APPLY on the held one)
};

class MonitoringSession {
public:
    explicit MonitoringSession(std::filesystem::path folder);
    ~MonitoringSession();

    // The held data set. The results window reads it (its view state, the plotted column and the
    // highlight, is its own); nothing but the session replaces or analyses it.
    model::DataSet &data() { return held_; }
    const model::DataSet &data() const { return held_; }
    FolderWatch &watch() { return watch_; }

    // One tick of the folder watch: the first settled csv file of the folder is read into a
    // data set of its own, checked for its kind, its size and its length, analysed, and only
    // then it replaces the held data set; the analysed file is deleted (unless it changed since
    // its read: a later tick reads it again). A file that cannot be analysed is archived and the
    // held data set stays as it was.
    TickOutcome tick(const model::MonParmValues &parms, const DateTextFn &dateText = generalDateText);

    // The held data set analysed again with the parameters given; data too short for them
    // is refused with the length message and everything stays as it was.
    TickOutcome apply(const model::MonParmValues &parms, const DateTextFn &dateText = generalDateText);

    // One file given by path (the command line): read, checked and analysed into the held data
    // set like a file of the folder, but never deleted or archived (Refused instead, with a
    // message that says what the folder watch would do).
    TickOutcome analyseFile(const std::string &path, const model::MonParmValues &parms,
                            const DateTextFn &dateText = generalDateText);

    // A data set read elsewhere (a data set of a followed OpenFOAM case): refused with the
    // length message where a csv file of the same rows would be, with kNoValuesMessage when it
    // holds no values, and otherwise analysed like a residual csv file and held. A refusal
    // changes nothing of the held data set.
    TickOutcome analyseReadFile(model::ReadFile file, const model::MonParmValues &parms,
                                const DateTextFn &dateText = generalDateText);

    // Only the reading of analyseFile, for timing the reader: Analysed means read.
    TickOutcome readFile(const std::string &path);

    // ---- Following an OpenFOAM case, beside the folder watch (both replace the held data set).
    // One entry per data set found: its name, and what the chooser says of it (the name, or
    // "<name>: 3 iterations so far" while it is too short for the parameters, or "<name>: no
    // values").
    struct CaseEntry {
        std::string name;
        std::string text;
        bool analysable = false;
    };
    // Starts following `path` (a case folder, its postProcessing folder, a function-object
    // folder or one data file) in place of any case followed before; Refused with the message
    // when there is no such folder or file, or it is one sampled line. Nothing of the case is
    // ever changed.
    TickOutcome followCase(const std::string &path);
    void stopFollowingCase();
    bool followingCase() const { return follower_ != nullptr; }
    const std::string &followedCase() const { return followedPath_; }
    const CaseFollower *caseFollower() const { return follower_.get(); }
    // Reads what the case's files gained. The chosen data set, when it changed, is analysed
    // again (Analysed, newFile false); before one is chosen, the first that can be analysed is
    // (Analysed, newFile true). A data set that cannot be analysed never gives a message: its
    // entry says why. entriesChanged tells the chooser to show caseEntries() again.
    TickOutcome caseTick(const model::MonParmValues &parms, const DateTextFn &dateText = generalDateText,
                         bool *entriesChanged = nullptr);
    // Shows the data set `name` (Analysed, newFile true), or Refused with its entry's reason.
    TickOutcome chooseDataSet(const std::string &name, const model::MonParmValues &parms,
                              const DateTextFn &dateText = generalDateText);
    const std::vector<CaseEntry> &caseEntries() const { return entries_; }
    // Notes of the followed case on files it skips, each given once (for stderr).
    std::vector<std::string> takeCaseNotes();
    // The folders and files of the followed case that could not be read at the last tick, each
    // as "<path>: <reason>".
    std::vector<std::string> caseProblems() const;
    // The data set of the case shown in the held data set; empty when none is.
    const std::string &chosenDataSet() const { return chosen_; }

    // ---- Ending the followed run once it is stable: asked for each time (following another
    // case, or none, forgets it). Refused with the message when the followed path is not in a
    // case folder or its controlDict cannot be edited; otherwise every caseTick judges the rule
    // and reports what happened through takeStopEvent().
    TickOutcome stopWhenStable(analysis::StopRule rule, const model::MonParmTexts &boxes);
    void cancelStop() { stopper_.reset(); }
    // The stop asked for, while it watches or waits for the solver; null before and after.
    const RunStopper *stopper() const
    {
        return stopper_ && !stopper_->finished() ? stopper_.get() : nullptr;
    }
    // What the stop did in the last caseTick (kind None when nothing), handed over once.
    RunStopper::Event takeStopEvent() { return std::exchange(stopEvent_, {}); }
    // ---- Every data set of the session, for one chooser: each csv file analysed (in the order
    // first analysed; the session keeps its values, the file itself is gone from the drop
    // folder), then the data sets of the followed case. A key names an entry for
    // chooseEntry; shownEntry() is the key of the held data set (empty before the first).
    struct DataSetEntry {
        std::string key;
        std::string text;
    };
    std::vector<DataSetEntry> dataSetEntries() const;
    const std::string &shownEntry() const { return shown_; }
    // Shows the entry `key` (Analysed, newFile true), or Refused with the reason.
    TickOutcome chooseEntry(const std::string &key, const model::MonParmValues &parms,
                            const DateTextFn &dateText = generalDateText);
    static std::string fileKey(const std::string &name) { return "file:" + name; }
    static std::string caseKey(const std::string &name) { return "case:" + name; }

    // ---- The events of solver logs (a followed case's, a log dropped into the folder).
    // The events met since the last call, each once, in the order met.
    std::vector<LogEventNote> takeLogEvents() { return std::exchange(newEvents_, {}); }
    // The events that go with the shown data set: those of the logs it comes from, or for another
    // data set of a followed case, those of every log of the case.
    std::vector<LogEventNote> shownLogEvents() const;

private:
    enum class Source { Folder, CommandLine };
    // Reads and analyses `path` into a new data set; Analysed when it replaced the held one.
    TickOutcome readAndAnalyse(const std::string &path, const std::string &name,
                               const model::MonParmValues &parms, const DateTextFn &dateText,
                               Source source, bool analyse = true);
    TickOutcome archived(const std::string &name, std::string message);
    // A solver log of the folder: its data sets kept as the values of analysed files, the
    // residuals (or its first data set that can be analysed) shown.
    TickOutcome readLog(const std::string &path, const std::string &name, const model::MonParmValues &parms,
                        const DateTextFn &dateText);
    void takeCaseEvents();
    // A read data set checked for its length and analysed; only then it becomes the held one.
    // A refusal has the kind `refused` (Archived for a file of the folder, else Refused).
    // A data set of the case that has values and the length the parameters need: checks its
    // memory and analyses it.
    TickOutcome analyseAdmitted(model::ReadFile file, const model::MonParmValues &parms,
                                const DateTextFn &dateText);
    // Analyses a data set whose length was checked, and holds it.
    TickOutcome analyseAndHold(model::DataSet next, const std::string &name, const model::MonParmValues &parms,
                               const DateTextFn &dateText, TickOutcome::Kind refused);

    // Rebuilds the entries of the data sets named (all when `all`) from what was read; true when
    // any entry changed. The chosen data set, when it was among them, is handed back as read in
    // `chosenRead`, so that a tick reads it once.
    bool updateEntries(const std::vector<std::string> &names, const model::MonParmValues &parms, bool all,
                       std::optional<model::ReadFile> &chosenRead);

    model::DataSet held_;
    FolderWatch watch_;

    std::unique_ptr<CaseFollower> follower_;
    std::string followedPath_;
    std::string chosen_;
    std::vector<CaseEntry> entries_;
    std::string entryLengths_;   // the MA and window lengths the entries were judged with
    std::unique_ptr<RunStopper> stopper_;
    RunStopper::Event stopEvent_;

    // The values of each csv file analysed, by name, in the order first analysed.
    std::vector<std::pair<std::string, model::ReadFile>> files_;
    std::string shown_;
    std::vector<LogEventNote> newEvents_;    // not yet taken
    std::vector<LogEventNote> caseEvents_;   // every event of the followed case's logs
    std::map<std::string, std::vector<LogEventNote>> fileEvents_;   // by the kept file's name
    void keepFile(const std::string &name);
};

// What is said of a data set that holds no value (every probe outside the mesh).
inline constexpr const char *kNoValuesMessage = "no values";

// The texts of the outcomes, written once for the window and the command line.
std::string cannotReadMessage(const std::string &name, const std::string &reason);
std::string tooLargeMessage(const std::string &name, const std::string &reason);
std::string notArchivedMessage(const std::string &name, const std::string &reason,
                               const std::string &folder);
std::string notDeletedMessage(const std::string &name, const std::string &reason);
std::string notMonitoredKindMessage(const std::string &path);
// A file with a solver log's name that holds no solver step.
std::string noSolverStepsMessage(const std::string &path);

} // namespace korvane::session
