#pragma once
// An OpenFOAM solver log (what `simpleFoam > log.simpleFoam` writes), read incrementally like a
// postProcessing file: every update reads only what was appended; a log that shrank or was
// written anew is read again from its start. The file is only ever opened for reading.
//
// A step begins at a line "Time = <t>". Its values become series, one table per group and
// region (see LogTable): residuals, continuity errors, Courant number and deltaT, run time,
// bounding, field ranges, PIMPLE outer loops. Which step a line belongs to:
// - Courant, interface Courant, diffusion number and deltaT lines printed after a step's
//   ExecutionTime line (or before the first step) belong to the step they open, the next one;
//   printed inside a step (icoFoam), to that step. Of several for one step the last counts.
// - Everything else printed after a step's ExecutionTime line (function-object solves, bounding)
//   was computed from that step's fields and stays with it.
// - Lines before the first step are left out (counted in LogCounts::outsideSteps).
// - A step whose time is not above the step before starts a new history from that time: the
//   steps from it on are dropped (a second run written into the same file), and a restart event
//   is noted when a new banner came before it.
// - A line that cannot be read whole is left out; reading goes on at the next line.
// Regions: "Solving for fluid region X" names the region of the lines up to the next such line,
// the ExecutionTime line or the next step; "Region: X", "(X)" in a continuity line and
// openfoam.org's "<region>   <line>" name the region of their own line.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foam/DataFileReader.h"
#include "foam/GrowingFile.h"
#include "foam/SolverLogLine.h"

namespace korvane::foam {

// One group of series of one region, one row per step that printed any of its values.
struct LogTable {
    std::string region;   // empty for the whole case
    std::string group;    // "residuals", "continuity", "Courant", "run time", "bounding",
                          // "field ranges", "PIMPLE"
    std::vector<std::string> columns;
    std::vector<double> times;
    std::vector<std::vector<double>> values;   // [column][row]; kMissing where not printed
};

struct LogEvent {
    enum class Kind { End, ParallelEnd, SimpleConverged, PimpleNotConverged, Warning, FatalError,
                      FloatingPoint, StackTrace, Restart };
    Kind kind = Kind::End;
    std::size_t step = 0;  // the step it was met in (1 = first); 0 before the first step
    double time = 0;       // that step's time (0 before the first step)
    std::string text;      // its line, and for warnings and errors the lines after it
    bool complete = true;  // false while lines of its text may still come
};

// What was read, to check nothing was lost or counted twice.
struct LogCounts {
    std::size_t solves = 0;        // "Solving for" lines of a step that were read
    std::size_t diagonal = 0;      // diagonal solves (nothing solved, no residual)
    std::size_t outsideSteps = 0;  // "Solving for" lines before the first step
    std::size_t damaged = 0;       // lines that could not be read whole ("Solving for" ones)
    std::size_t longLines = 0;     // lines over the bound, skipped
};

class SolverLogReader : private GrowingFile::Sink {
    using Kind = SolverLogLine::Kind;

public:
    explicit SolverLogReader(std::filesystem::path path, ReadLimits limits = {});

    using Change = GrowingFile::Change;
    Change update();

    // Reads lines given directly (tests, the fuzz target); `text` may end within a line.
    void readText(std::string_view text);

    const std::filesystem::path &path() const { return file_.path(); }
    double dateDays() const { return file_.dateDays(); }
    uint64_t generation() const { return file_.generation(); }
    const std::string &openError() const { return file_.openError(); }

    // The file holds solver steps: some step solved something (a utility's "Time =" lines do not
    // count).
    bool hasSolverSteps() const { return solvedSteps_ > 0; }
    // The file is no text (a NUL byte or an over-long line before the first step): not read on.
    bool isBinary() const { return binary_; }
    std::size_t steps() const { return times_.size(); }
    // The time of the last step while it may still grow: the run has not said in that step that
    // it ended (End, Finalising parallel run, a fatal error). Followers show a step once it is
    // whole, so that what they show is what a fresh read of the finished log gives.
    std::optional<double> openStepTime() const;
    const std::string &application() const { return application_; }  // "simpleFoam" of its banner
    const std::vector<LogEvent> &events() const { return events_; }
    const LogCounts &counts() const { return counts_; }
    // A number that grows with every change of what was read.
    uint64_t version() const { return version_; }

    // The tables as read so far (the last step may still be growing), ordered by region (the whole
    // case first) and group.
    std::vector<LogTable> tables() const;
    // The same tables' region and group only, without columns and rows: which data sets the log
    // has, at a cost that does not grow with its steps.
    std::vector<LogTable> tableHeads() const;

private:
    // The columns of fixed name, looked up once per store.
    enum Slot { Local, Global, Cumulative, ExecutionStep, ClockStep, OuterIterations, kSlots };
    // The columns a line of one kind and name fills (a solve of "U" in 3 components, "bounding
    // k"), looked up once per store.
    struct Named {
        Kind kind;
        std::string name, text;
        int components = 0;
        std::array<std::size_t, 9> columns{};
    };
    struct Store {
        std::string region, group;
        std::vector<std::string> columns;
        std::unordered_map<std::string, std::size_t> index;
        std::unordered_map<std::string, std::size_t> fields;   // residuals: a field's first column
        std::vector<std::vector<double>> values;   // [column][step]
        std::array<std::size_t, kSlots> fixed;
        std::vector<Named> named;
        Store() { fixed.fill(static_cast<std::size_t>(-1)); }
    };
    struct Pending {           // a value for the step not yet opened
        std::size_t store, column;
        double value;
    };

    void startAgain() override;
    void line(std::string_view text) override;
    void longLine(char first) override;
    bool wantsMore() const override { return !binary_; }

    void take(const SolverLogLine &l);
    void openStep(double time);
    void solve(const SolverLogLine &l);
    void timeStepValue(const SolverLogLine &l, std::string_view group, const char *mean, const char *max);
    void event(LogEvent::Kind kind, std::string_view text, int moreLines);
    // A line after an event whose text is still open; true when it was taken into the text.
    bool eventLine(const SolverLogLine &l);
    void closeEvent();
    std::size_t store(std::string_view region, std::string_view group);
    std::size_t column(std::size_t store, std::string_view name);
    std::size_t column(std::size_t store, Slot slot, std::string_view name);
    // The Named entry of the store for a line (added on first use; its columns are then looked
    // up by `lookUp`).
    template <typename LookUp>
    const Named &named(std::size_t store, const SolverLogLine &l, LookUp lookUp);
    void set(std::size_t store, std::size_t column, double value);
    double get(std::size_t store, std::size_t column) const;
    std::string_view regionOf(const SolverLogLine &l) const;
    std::vector<std::size_t> tableOrder() const;   // the stores by region and group
    bool hasRows(std::size_t store) const;

    GrowingFile file_;
    ReadLimits limits_;
    std::string partial_;  // readText: a line not yet complete
    bool skipping_ = false;  // readText: within a line over the bound
    std::size_t lastStore_ = 0;
    std::vector<Store> stores_;
    std::vector<double> times_;
    std::vector<char> solved_;       // per step: it printed a "Solving for" line
    std::size_t solvedSteps_ = 0;
    std::vector<Pending> pending_;
    bool afterExecution_ = false;    // the open step printed its ExecutionTime line
    bool newRun_ = false;            // a banner came after steps of an earlier run
    bool pimple_ = false;            // a "PIMPLE: iteration" line came
    std::string region_;             // of "Solving for fluid region X"
    double executionTotal_ = 0, clockTotal_ = 0;
    std::string application_;
    std::vector<LogEvent> events_;
    int eventLinesLeft_ = 0;         // lines still to add to the last event's text
    bool binary_ = false;
    LogCounts counts_;
    uint64_t version_ = 0;
};

} // namespace korvane::foam
