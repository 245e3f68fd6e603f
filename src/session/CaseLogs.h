#pragma once
// The solver logs of a followed case: its files named log.*, log, *.log and slurm-*.out (or one
// file given on its own, whatever its name). A file without solver steps (a meshing or utility
// log) is left out silently. The logs of one solver (restarts: log.simpleFoam,
// log.simpleFoam.restart1, one slurm-*.out per job) are stitched by time, oldest file first: a
// later log replaces the rows from its first time on. Each table of a log is a data set named
// after the group's oldest file: "log.simpleFoam: residuals". Only ever reads.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foam/LogDataSet.h"
#include "foam/SolverLogReader.h"
#include "model/DataSet.h"
#include "session/RunLogs.h"   // isSolverLogName: the names of the files read

namespace korvane::session {


// An event of a log as it is said: "log.simpleFoam: Time = 40: SIMPLE solution converged in 40
// iterations".
struct LogEventNote {
    std::string log;     // the file's name
    foam::LogEvent event;
    std::string text() const;
};

class CaseLogs {
public:
    // A folder: its log files; a file: that file.
    CaseLogs(std::filesystem::path path, bool oneFile, foam::ReadLimits limits = {});

    // Reads what was added; the names of the data sets that are new or changed.
    std::vector<std::string> tick();
    std::vector<std::string> dataSetNames() const;
    bool contains(const std::string &name) const { return dataSets_.count(name) != 0; }
    model::ReadFile readFile(const std::string &name,
                             foam::MissingValues missing = foam::MissingValues::Carried) const;
    std::vector<std::filesystem::path> dataSetFiles(const std::string &name) const;
    // The events met since the last call (an event is said once its text is whole).
    std::vector<LogEventNote> takeEvents();
    // "End" or "Finalising parallel run" when the events read from `log` (a file of this case's
    // logs, as found by the last tick) say its run ended: the last event is one of these and no
    // step began after it. Nullopt for a file not read here.
    std::optional<std::string> endOfRun(const std::filesystem::path &log) const;
    // The logs found that hold solver steps.
    std::size_t logCount() const;

private:
    struct LogEntry {
        std::unique_ptr<foam::SolverLogReader> reader;
        std::size_t told = 0;        // events said
        uint64_t toldGeneration = 0;
    };
    struct DataSetEntry {
        std::vector<const foam::SolverLogReader *> logs;   // oldest first
        std::string signature;
    };
    void findFiles();

    std::filesystem::path path_;
    bool oneFile_;
    foam::ReadLimits limits_;
    std::map<std::string, LogEntry> logs_;   // by path
    std::map<std::string, DataSetEntry> dataSets_;
};

} // namespace korvane::session
