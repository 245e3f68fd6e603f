#include "cli/StabilityCommand.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "cli/PictureOutput.h"
#include "cli/StabilityExport.h"
#include "cli/StatisticsOutput.h"
#include "cli/StopWhenStable.h"
#include "common/OpenFile.h"
#include "session/CaseFollower.h"
#include "foam/SampledLine.h"
#include "model/CsvKinds.h"
#include "model/MonParms.h"
#include "session/MonitoringSession.h"
#include "model/NumberTexts.h"
#include "model/ResultsHeader.h"
#include "model/ResultsTable.h"
#include "ui/QtLocale.h"

namespace korvane::cli {

namespace {

using namespace korvane::model;
using namespace korvane::session;

// The columns the file's kind leaves out of the table, said on the error stream (the table on
// the output stream stays as the window shows it).
void noteLeftOut(const DataSet &data, const std::string &prefix, std::ostream &err)
{
    if (!data.sLeftOutNote.empty())
        err << prefix << data.sLeftOutNote << '\n';
}

int refuse(std::ostream &err, const std::string &message)
{
    err << withLfLineEnds(message) << '\n';
    return InputRefused;
}

std::vector<std::string> splitAtBlanks(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

struct Options {
    std::string file;
    MonParmTexts boxes = defaultMonParmTexts();
    MonParmValues parms;       // the boxes read once, when the options are complete
    bool parseOnly = false;   // for the benchmark: read the file and stop
    bool follow = false;
    long rounds = -1;         // --follow: rounds after the first (for tests); -1 until interrupted
    ExportOptions exported;   // --png, --csv and what the picture shows
    StopOptions stop;         // --stop-when-stable, --watch, --range
    StatsOptions stats;       // --stats, --stats-csv, --from, --scale
};

// nullopt when the arguments are fine, otherwise what is wrong with them.
std::optional<std::string> parseOptions(const std::vector<std::string> &args, Options &o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (std::optional<std::string> problem; parseStatsOption(args, i, o.stats, problem)) {
            if (problem)
                return problem;
        } else if (arg == "--ma" || arg == "--window" || arg == "--ranges") {
            if (i + 1 == args.size())
                return arg + " needs a value";
            const std::string &value = args[++i];
            if (arg == "--ma") {
                o.boxes.MAits = value;
            } else if (arg == "--window") {
                o.boxes.PEits = value;
            } else {
                const std::vector<std::string> words = splitAtBlanks(value);
                if (words.size() != o.boxes.pct.size())
                    return "--ranges needs five percentages separated by blanks, smallest first; got " +
                           std::to_string(words.size());
                std::copy(words.begin(), words.end(), o.boxes.pct.begin());
            }
        } else if (arg == "--png" || arg == "--csv" || arg == "--column" || arg == "--size") {
            if (i + 1 == args.size() || args[i + 1].empty())
                return arg + (arg == "--size" ? " needs WxH in pixels, for example 1600x900"
                              : arg == "--column" ? " needs a column's title"
                                                  : " needs a file name");
            const std::string &value = args[++i];
            if (arg == "--png") {
                o.exported.png = value;
            } else if (arg == "--csv") {
                o.exported.csv = value;
            } else if (arg == "--column") {
                o.exported.column = value;
            } else {
                o.exported.size = parsePictureSize(value);
                if (!o.exported.size)
                    return "--size needs WxH in pixels from 16 to 20000 (40 million in all), for example 1600x900; got '" +
                           value + "'";
            }
        } else if (arg == "--log") {
            o.exported.log = true;
        } else if (arg == "--parse-only") {
            o.parseOnly = true;
        } else if (arg == "--follow") {
            o.follow = true;
        } else if (arg == "--stop-when-stable") {
            o.stop.enabled = true;
        } else if (arg == "--watch" || arg == "--range") {
            if (i + 1 == args.size() || args[i + 1].empty())
                return arg + (arg == "--watch" ? " needs \"DATASET:COLUMN,...\", for example "
                                                 "\"forceCoeffs/coefficient.dat:Cd,Cl\" or "
                                                 "\"log.simpleFoam: residuals:p_initial<1e-5\""
                                               : " needs the number of a range, 1 (the smallest) to 5");
            const std::string &value = args[++i];
            if (arg == "--watch")
                o.stop.watch.push_back(value);   // each --watch one set of conditions
            else if (auto problem = parseStopRange(value, o.stop))
                return problem;
        } else if (arg == "--rounds") {  // not in the usage: bounds --follow for the tests
            if (i + 1 == args.size())
                return arg + " needs a value";
            const std::string &value = args[++i];
            char *end = nullptr;
            o.rounds = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || o.rounds < 0)
                return "--rounds needs a whole number of 0 or more";
        } else if (o.file.empty() && !arg.empty() && arg[0] != '-') {
            o.file = arg;
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (o.file.empty())
        return std::string("a monitored csv file or an OpenFOAM case, folder or data file is needed");
    if ((!o.stop.watch.empty() || o.stop.range != 0) && !o.stop.enabled)
        return std::string("--watch and --range go with --stop-when-stable");
    if (o.stop.enabled && !o.follow)
        return std::string("--stop-when-stable needs --follow: the run is stopped while it is followed");
    // --scale sets the scale of a "known within" condition too.
    StatsOptions statsAlone = o.stats;
    if (o.stop.enabled)
        statsAlone.scales.clear();
    if (auto problem = checkStatsOptions(statsAlone))
        return problem;
    o.stop.scales = o.stats.scales;
    o.stats.follow = o.follow;
    return checkExportOptions(o.exported);
}

// An OpenFOAM path: a folder, a solver log, or a file that is not named .csv and begins with a
// comment line.
bool isOpenFoamPath(const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return true;
    if (fs::path(path).extension() == ".csv")
        return false;
    // Anything but a regular file is not looked into (a pipe would block): the csv reader's
    // refusal says what it is.
    std::string reason;
    std::FILE *in = openRegularFileStream(path, reason);
    if (!in)
        return false;
    int first = 0;
    for (int blanks = 0; blanks < (1 << 20); ++blanks) {
        first = std::fgetc(in);
        if (first != ' ' && first != '\t' && first != '\r' && first != '\n')
            break;
    }
    std::fclose(in);
    if (first == '#')
        return true;
    if (std::ifstream text{path, std::ios::binary}) {
        std::string start(std::size_t{1} << 20, '\0');   // a solver's first step comes early
        text.read(start.data(), static_cast<std::streamsize>(start.size()));
        start.resize(static_cast<std::size_t>(text.gcount()));
        foam::SolverLogReader log(path);
        log.readText(start);
        // A solver log: by its "Time =" steps, or by its name unless it is no text at all.
        if (log.hasSolverSteps() || (!log.isBinary() && start.find('\0') == std::string::npos &&
                                     session::isSolverLogName(fs::path(path).filename().string())))
            return true;
    }
    return false;
}

// The data sets of an OpenFOAM path, analysed one after the other. In a follow, a refusal is said
// once until the data set is analysed again.
class FoamPrinter {
public:
    FoamPrinter(const Options &o, std::ostream &out, std::ostream &err)
        : o_(o), out_(out), err_(err), follower_(o.file)
    {
        std::error_code ec;
        folder_ = std::filesystem::is_directory(o.file, ec);
    }

    session::CaseFollower &follower() { return follower_; }
    bool anyAnalysed() const { return anyAnalysed_; }
    // Something asked for was not written: a file that failed, or a picture of a column that no
    // data set has.
    bool exportFailed() const
    {
        return failed_ || (!o_.exported.png.empty() && anyAnalysed_ && !anyColumn_);
    }

    // What of the case cannot be read, said once each (until it can be read and fails again).
    void printProblems()
    {
        std::set<std::string> now;
        for (const std::string &problem : follower_.problems()) {
            now.insert(problem);
            if (told_.count(problem) == 0)
                err_ << "cannot read " << problem << '\n';
        }
        anyProblem_ = anyProblem_ || !now.empty();
        told_ = std::move(now);
    }
    bool anyProblem() const { return anyProblem_; }

    // The events of the solver logs met since the last call, on stderr; the first fatal error
    // among them, if any.
    std::optional<std::string> printEvents()
    {
        std::optional<std::string> fatal;
        for (const session::LogEventNote &note : follower_.logs().takeEvents()) {
            err_ << note.text() << '\n';
            if (note.event.kind == foam::LogEvent::Kind::FatalError && !fatal)
                fatal = note.text();
        }
        err_.flush();
        return fatal;
    }

    void print(const std::vector<std::string> &names)
    {
        for (const std::string &note : follower_.takeNotes())
            err_ << note << '\n';
        for (const std::string &name : names) {
            const TickOutcome o =
                session_.analyseReadFile(follower_.readFile(name), o_.parms, ui::localDateText);
            if (o.kind == TickOutcome::Kind::Analysed) {
                int32_t titleWidth = 0;
                const ResultsTable table = makeResultsTable(session_.data(), titleWidth);
                out_ << withLfLineEnds(session_.data().sResultsHeader + table.text);
                noteLeftOut(session_.data(), name + ": ", err_);
                stats_.add(session_.data(), name, out_);
                anyAnalysed_ = true;
                refused_[name] = false;
                if (o_.exported.any()) {
                    // A folder, or a file of several patches, has a picture and a table per
                    // data set, named after it.
                    const bool own = folder_ || follower_.isPartOfFile(name);
                    const ExportResult r =
                        exportDataSet(o_.exported, session_.data(), o_.boxes, name,
                                      own ? pieces_.pieceOf(name) : std::string(), out_, err_);
                    failed_ = failed_ || r == ExportResult::Failed;
                    anyColumn_ = anyColumn_ || r != ExportResult::NoSuchColumn;
                }
            } else if (!refused_[name]) {
                err_ << name << ": " << withLfLineEnds(o.message) << '\n';
                if (o_.follow)
                    refused_[name] = true;
            }
        }
        failed_ = !stats_.writeCsv(out_, err_) || failed_;
        out_.flush();
    }

private:
    const Options &o_;
    std::ostream &out_, &err_;
    session::CaseFollower follower_;
    MonitoringSession session_{"."};   // holds the data set analysed last
    std::map<std::string, bool> refused_;
    FilePieces pieces_;   // a folder's data sets: the pieces of their file names
    bool anyAnalysed_ = false;
    bool folder_ = false;
    bool failed_ = false, anyColumn_ = false;
    std::set<std::string> told_;
    bool anyProblem_ = false;
    StatsReport stats_{o_.stats};
};

int runOpenFoam(const Options &o, std::ostream &out, std::ostream &err)
{
    std::error_code ec;
    if (!std::filesystem::exists(o.file, ec))
        return refuse(err, "cannot read " + o.file + ": no such file or folder");
    FoamPrinter printer(o, out, err);
    printer.follower().tick();
    printer.printProblems();
    const std::vector<std::string> names = printer.follower().dataSetNames();
    if (names.empty() && !o.follow) {
        printer.printEvents();
        if (printer.anyProblem())
            return InputRefused;   // what could not be read is said, not "no data file found"
        if (session::isSolverLogName(std::filesystem::path(o.file).filename().string()))
            return refuse(err, "no solver steps ('Time = ...' lines) in " + o.file);
        if (!std::filesystem::is_directory(o.file, ec) && foam::isSampledLine(o.file))
            return refuse(err, foam::sampledLineMessage(o.file));
        for (const std::string &note : printer.follower().takeNotes())
            err << note << '\n';
        return refuse(err, o.file + ": no OpenFOAM data file found (a data file has a \"# Time\" "
                               "header line before its data)");
    }
    std::optional<StopWhenStable> stopper;
    if (o.stop.enabled) {
        stopper.emplace(o.stop, o.boxes, out, err);
        if (auto exit = stopper->start(printer.follower()))
            return *exit;
    }
    printer.print(names);
    // A fatal error met while following ends the follow: the run is over.
    if (printer.printEvents() && o.follow)
        return InputRefused;
    if (stopper)
        if (auto exit = stopper->tick(printer.follower(), names))
            return *exit;
    if (o.follow) {
        for (long round = 0; o.rounds < 0 || round < o.rounds; ++round) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const std::vector<std::string> grown = printer.follower().tick();
            printer.printProblems();
            printer.print(grown);
            if (printer.printEvents())
                return InputRefused;
            if (!out)
                break;
            if (stopper)
                if (auto exit = stopper->tick(printer.follower(), grown))
                    return *exit;
        }
    }
    if (stopper)
        return InputRefused;   // the follow ended before the run did
    // A file or folder of the case that could not be read is a failure, whatever else was.
    return printer.anyAnalysed() && !printer.exportFailed() && !printer.anyProblem()
               ? Success
               : InputRefused;
}
int runStability(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    Options o;
    if (auto problem = parseOptions(args, o)) {
        err << *problem << '\n';
        return UsageError;
    }
    MonParmsCheck checked = checkMonParms(o.boxes);
    if (!checked.values)
        return refuse(err, checked.refusal);
    o.parms = *checked.values;
    if (!o.parseOnly && isOpenFoamPath(o.file))
        return runOpenFoam(o, out, err);
    if (o.follow) {
        err << "--follow needs an OpenFOAM case, folder or data file\n";
        return UsageError;
    }

    MonitoringSession session(".");
    if (o.parseOnly) {
        const TickOutcome read = session.readFile(o.file);
        if (read.kind != TickOutcome::Kind::Analysed)
            return refuse(err, read.message);
        out << session.data().nRowsRead << " data lines of " << session.data().nCols << " columns\n";
        return Success;
    }
    const TickOutcome analysed = session.analyseFile(o.file, o.parms, ui::localDateText);
    if (analysed.kind != TickOutcome::Kind::Analysed) {
        // The length message names no file; an empty file is named, as the other refusals name it.
        std::error_code ec;
        if (std::filesystem::is_regular_file(o.file, ec) && std::filesystem::file_size(o.file, ec) == 0 && !ec)
            return refuse(err, o.file + ": " + analysed.message);
        return refuse(err, analysed.message);
    }
    int32_t titleWidth = 0;
    const ResultsTable table = makeResultsTable(session.data(), titleWidth);
    out << withLfLineEnds(session.data().sResultsHeader + table.text);
    noteLeftOut(session.data(), {}, err);
    StatsReport stats(o.stats);
    stats.add(session.data(), {}, out);
    if (!stats.writeCsv(out, err))
        return InputRefused;
    if (o.exported.any() &&
        exportDataSet(o.exported, session.data(), o.boxes, {}, {}, out, err) != ExportResult::Written)
        return InputRefused;
    return Success;
}

} // namespace

const Command kStabilityCommand{"stability",
                                "PATH [--ma N] [--window L] [--ranges \"r0 r1 r2 r3 r4\"]\n"
                                "      [--follow [--stop-when-stable [--watch \"DATASET:COLUMN[<VALUE|~PERCENT%],COLUMN...\"]... [--range N]]]\n"
                                "      [--png OUT.png [--column NAME] [--size WxH] [--log]] [--csv OUT.csv]\n"
                                "      [--stats] [--stats-csv OUT.csv] [--from ITER] [--scale COLUMN=VALUE]",
                                runStability};

} // namespace korvane::cli
