/*
 * Runs korvane-cli data. It parses the options, reads the path once with one CaseFollower tick,
 * and gives each data set a csv name that stays distinct when case is ignored. Every target is
 * checked before anything is written, then each data set is written and reported on out. Problems
 * go to err, and the exit code comes from ExitCode.
 */
#include "cli/DataCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "common/TextFile.h"
#include "foam/SampledLine.h"
#include "model/DataCsv.h"
#include "session/CaseFollower.h"
#include "session/CaseLogs.h"

namespace korvane::cli {
namespace {

namespace fs = std::filesystem;

struct Options {
    std::string path, out;
    bool force = false;
};

// Returns the first usage problem, or nullopt. Order is free: "--out d p" equals "p --out d". A
// second positional argument, or any other dash argument, is unexpected.
std::optional<std::string> parseOptions(const std::vector<std::string> &args, Options &o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--out") {
            if (i + 1 == args.size() || args[i + 1].empty())
                return std::string("--out needs the folder to write the csv files to");
            o.out = args[++i];
        } else if (arg == "--force") {
            o.force = true;
        } else if (o.path.empty() && !arg.empty() && arg[0] != '-') {
            o.path = arg;
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (o.path.empty())
        return std::string("an OpenFOAM case, postProcessing folder, data file or solver log is needed");
    if (o.out.empty())
        return std::string("--out DIR is needed: the folder the csv files are written to");
    return std::nullopt;
}

// Prints the message and gives exit status 2.
int refuse(std::ostream &err, const std::string &message)
{
    err << message << '\n';
    return InputRefused;
}

// Lower-cases byte by byte; the cast to unsigned char keeps tolower defined for bytes above 127.
std::string folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The file name of each data set, distinct also where letter case does not count (a file system
// that ignores it would put two data sets into one file): a name already taken gets "-2", "-3", ...
std::map<std::string, std::string> fileNames(const std::vector<std::string> &dataSets)
{
    std::map<std::string, std::string> names;
    std::set<std::string> taken;
    for (const std::string &set : dataSets) {
        const std::string plain = model::dataCsvFileName(set);
        // plain is taken to end in ".csv"; its last four characters are dropped.
        const std::string stem = plain.substr(0, plain.size() - 4);
        std::string name = plain;
        // Loops because a suffixed name may itself be taken: "Forces.csv" then "forces.csv" makes
        // the second "forces-2.csv".
        for (int k = 2; taken.count(folded(name)) != 0; ++k)
            name = stem + "-" + std::to_string(k) + ".csv";
        taken.insert(folded(name));
        names[set] = name;
    }
    return names;
}

int runData(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    Options o;
    if (auto problem = parseOptions(args, o)) {
        err << *problem << '\n';
        return UsageError;
    }
    std::error_code ec;
    // An error while checking counts as not existing.
    if (!fs::exists(o.path, ec))
        return refuse(err, "cannot read " + o.path + ": no such file or folder");
    // A missing output folder is fine; it is created later.
    if (fs::exists(o.out, ec) && !fs::is_directory(o.out, ec))
        return refuse(err, "cannot write into " + o.out + ": it is not a folder");

    session::CaseFollower follower(o.path);
    // A single tick reads what is there now; unreadable files become problems, printed with the
    // notes.
    follower.tick();
    for (const std::string &problem : follower.problems())
        err << "cannot read " << problem << '\n';
    for (const std::string &note : follower.takeNotes())
        err << note << '\n';
    const std::vector<std::string> dataSets = follower.dataSetNames();
    if (dataSets.empty()) {
        // The read problems were already printed, so only the status is returned.
        if (!follower.problems().empty())
            return InputRefused;
        if (session::isSolverLogName(fs::path(o.path).filename().string()))
            return refuse(err, "no solver steps ('Time = ...' lines) in " + o.path);
        if (!fs::is_directory(o.path, ec) && foam::isSampledLine(o.path))
            return refuse(err, foam::sampledLineMessage(o.path));
        return refuse(err, o.path + ": no OpenFOAM data file or solver log found (a data file has a "
                                    "\"# Time\" header line before its data, a solver log 'Time = ...' lines)");
    }

    // Nothing is written while any file is in the way.
    const std::map<std::string, std::string> names = fileNames(dataSets);
    // symlink_status does not follow links. Regular files block unless --force is given, and
    // anything else always blocks.
    std::vector<std::string> inTheWay, notFiles;
    for (const auto &[set, name] : names) {
        const fs::path target = fs::path(o.out) / name;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (!fs::exists(status))
            continue;
        (fs::is_regular_file(status) ? inTheWay : notFiles).push_back(target.string());
    }
    for (const std::string &path : notFiles)
        err << "cannot write " << path << ": something that is not a file (a folder or a link) has that name\n";
    if (!o.force)
        for (const std::string &path : inTheWay)
            err << "cannot write " << path << ": the file exists (--force replaces it)\n";
    // All blockers are listed first, and then nothing is written.
    if (!notFiles.empty() || (!o.force && !inTheWay.empty()))
        return InputRefused;

    fs::create_directories(o.out, ec);
    if (ec)
        return refuse(err, "cannot create the folder " + o.out + ": " + ec.message());
    bool failed = false;
    for (const std::string &set : dataSets) {
        const std::string target = (fs::path(o.out) / names.at(set)).string();
        const model::ReadFile file = follower.readFileAsRead(set);
        // A failed write is reported, the remaining data sets are still written, and the exit
        // status becomes 2.
        if (auto reason = writeTextFile(target, model::dataCsv(file))) {
            err << "cannot write " << target << ": " << *reason << '\n';
            failed = true;
            continue;
        }
        // A negative row count prints as 0.
        out << set << " -> " << target << " (" << std::max(file.nRows, 0) << " rows)\n";
    }
    // Read problems give status 2 even when every csv was written.
    return failed || !follower.problems().empty() ? InputRefused : Success;
}

} // namespace

// Name, usage line and entry point of the subcommand.
const Command kDataCommand{"data", "PATH --out DIR [--force]", runData};

} // namespace korvane::cli
