#pragma once
// The log files of a case (named as solver logs are: log, log.*, *.log, slurm-*.out, the same
// rule by which the follower reads them): how a run ended, and whether the solver read
// controlDict again.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvane::session {

// A file name that solver logs take: log, log.*, *.log, slurm-*.out.
bool isSolverLogName(const std::string &fileName);

struct RunLog {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
};

// The log files of the case, in no particular order.
std::vector<RunLog> runLogs(const std::filesystem::path &caseFolder);

// The newest of them (last written), if any.
std::optional<RunLog> newestLog(const std::filesystem::path &caseFolder);

// "End" or "Finalising parallel run" when the log's last lines say the solver ended (see also
// CaseLogs::endOfRun, the same from the events of a log the follower reads).
std::optional<std::string> endOfRun(const std::filesystem::path &log);

// Whether the log, from byte `from` on, says the solver read system/controlDict again.
bool saysControlDictReread(const std::filesystem::path &log, std::uintmax_t from);

} // namespace korvane::session
