/*
 * Finds a case's solver logs by name and reads only the parts it needs: the tail of a log, to see
 * whether the run ended, and the bytes after a given offset, to see whether the solver read
 * controlDict again. runLogs lists each log with its size and write time, and newestLog picks from
 * that list. endOfRun works through lastLines. No state is kept between calls.
 */
#include "session/RunLogs.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace korvane::session {
namespace fs = std::filesystem;

namespace {

// The last non-empty lines of a text file (its last 4 KB), last first.
std::vector<std::string> lastLines(const fs::path &file, std::size_t count)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    // Only the last 4096 bytes are read, so the oldest line kept may be cut at its start. A file
    // that cannot be opened makes tellg return -1, which gives an empty result.
    const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    std::vector<std::string> lines;
    std::size_t end = tail.size();
    // Walks back from the end. For "a\nb\n", the first pass finds the final "\n" and an empty
    // piece, the second gives "b", and the third reaches 0, gives "a" and stops. Blank pieces,
    // such as the one between "\r" and "\n", are skipped.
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

bool isSolverLogName(const std::string &name)
{
    auto endsWith = [&](std::string_view end) {
        return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    // A suffix must be strictly shorter than the name, so ".log" on its own and "log." are not
    // taken as logs.
    return name == "log" || (name.rfind("log.", 0) == 0 && name.size() > 4) || endsWith(".log") ||
           (name.rfind("slurm-", 0) == 0 && endsWith(".out"));
}

std::vector<RunLog> runLogs(const fs::path &caseFolder)
{
    std::vector<RunLog> logs;
    std::error_code ec;
    for (fs::directory_iterator it(caseFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!isSolverLogName(it->path().filename().string()) || !it->is_regular_file(fileError))
            continue;
        // A file whose size or write time cannot be read is left out.
        RunLog log{it->path(), it->file_size(fileError), {}};
        if (!fileError)
            log.written = it->last_write_time(fileError);
        if (!fileError)
            logs.push_back(std::move(log));
    }
    return logs;
}

std::optional<RunLog> newestLog(const fs::path &caseFolder)
{
    std::optional<RunLog> newest;
    // Only a strictly later time wins, so among logs with equal times the first one the directory
    // lists is kept.
    for (RunLog &log : runLogs(caseFolder))
        if (!newest || log.written > newest->written)
            newest = std::move(log);
    return newest;
}

std::optional<std::string> endOfRun(const fs::path &log)
{
    // A parallel run ends with "End" and then "Finalising parallel run".
    for (const std::string &line : lastLines(log, 3))
        if (line == "End" || line == "Finalising parallel run")
            return line;
    return std::nullopt;
}

bool saysControlDictReread(const fs::path &log, std::uintmax_t from)
{
    // OpenFOAM: "regIOobject::readIfModified() :" then "    Re-reading object controlDict from file ...".
    static const std::string said = "Re-reading object controlDict";
    std::ifstream in(log, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    // Reads in 64 KiB blocks. The last said.size() characters of each pass are carried into the
    // next, so a phrase split across two blocks is still found.
    std::string block(1 << 16, '\0'), carry;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const std::string text = carry + block.substr(0, static_cast<std::size_t>(in.gcount()));
        if (text.find(said) != std::string::npos)
            return true;
        carry = text.substr(text.size() > said.size() ? text.size() - said.size() : 0);
    }
    return false;
}

} // namespace korvane::session
