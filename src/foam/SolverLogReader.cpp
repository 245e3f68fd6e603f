/*
 * Builds per-step tables and a list of run events from a growing solver log. Text arrives through
 * readText in chunks of any size and is cut into lines; each line is read by readSolverLogLine and
 * handed to take. take opens a step on each Time line and files values into stores, one per region
 * and group, whose columns are vectors indexed by step. times_ is the shared clock: set always
 * writes at its last entry, and values printed before a step's Time line wait in pending_. tables
 * and tableHeads turn the stores into LogTables on demand, and startAgain clears all of it.
 */
#include "foam/SolverLogReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace korvane::foam {
namespace {

using Kind = SolverLogLine::Kind;

// Tables of one region are listed in this order of groups; groupRank gives any other group the
// rank 7, after all of these.
constexpr std::array<std::string_view, 7> kGroupOrder = {
    "residuals", "continuity", "Courant", "run time", "bounding", "field ranges", "PIMPLE"};
constexpr int kWarningLines = 4;   // lines kept after "--> FOAM Warning"
constexpr int kErrorLines = 8;     // after "--> FOAM FATAL ERROR" and a stack trace's first line

std::size_t groupRank(const std::string &group)
{
    return static_cast<std::size_t>(std::find(kGroupOrder.begin(), kGroupOrder.end(), group) - kGroupOrder.begin());
}

// The names OpenFOAM gives the components of a block-coupled field: Ux, Uy, Uz; Rxx ... Rzz.
std::string componentName(std::string_view field, int components, int i)
{
    static constexpr std::array<const char *, 3> vector = {"x", "y", "z"};
    static constexpr std::array<const char *, 6> symm = {"xx", "xy", "xz", "yy", "yz", "zz"};
    static constexpr std::array<const char *, 9> tensor = {"xx", "xy", "xz", "yx", "yy", "yz", "zx", "zy", "zz"};
    const auto k = static_cast<std::size_t>(i);
    std::string name(field);
    if (components == 1)
        return name;
    if (components == 3)
        return name + vector[k];
    if (components == 6)
        return name + symm[k];
    if (components == 9)
        return name + tensor[k];
    // A count other than 1, 3, 6 or 9 gets numbered names: 2 components of U give "U_0" and "U_1".
    return name + "_" + std::to_string(i);
}

// A residual of exactly 0 has no place on a log axis: it is absent.
double residual(double v) { return v == 0 ? kMissing : v; }

std::string timeText(double t)
{
    std::array<char, 32> text{};
    // to_chars without a format gives the shortest text that reads back to the same double, such
    // as "0.5" for 0.5, and 32 characters hold any such text.
    const auto r = std::to_chars(text.data(), text.data() + text.size(), t);
    return std::string(text.data(), r.ptr);
}

bool isBlankLine(std::string_view s) { return s.find_first_not_of(" \t\r") == std::string_view::npos; }

} // namespace

SolverLogReader::SolverLogReader(std::filesystem::path path, ReadLimits limits)
    : file_(std::move(path), limits), limits_(limits)
{
}

SolverLogReader::Change SolverLogReader::update() { return file_.update(*this); }

void SolverLogReader::readText(std::string_view text)
{
    // A chunk may end in the middle of a line, so the unfinished part waits in partial_ for the
    // next chunk. Once the input has been judged binary, nothing more is read.
    while (!text.empty() && !binary_) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            if (!skipping_)
                partial_.append(text);
            // A line that grows past longestLine before its newline is reported once, and
            // skipping_ drops the rest of it up to its newline, however many chunks that takes.
            // With a limit of 1000, a 5000-character line costs one longLine call and no more
            // memory.
            if (partial_.size() > limits_.longestLine) {
                longLine(partial_.front());
                partial_.clear();
                skipping_ = true;
            }
            return;
        }
        if (!skipping_) {
            partial_.append(text.substr(0, end));
            if (partial_.size() > limits_.longestLine)
                longLine(partial_.front());
            else
                line(partial_);
        }
        // A newline always ends skipping, so the next line is read normally.
        skipping_ = false;
        partial_.clear();
        text.remove_prefix(end + 1);
    }
}

void SolverLogReader::startAgain()
{
    // Drops all that was read, from the unfinished line to the stores, steps, events and counts,
    // so reading can begin anew; version_ rises as it does for every line.
    partial_.clear();
    skipping_ = false;
    stores_.clear();
    times_.clear();
    solved_.clear();
    solvedSteps_ = 0;
    pending_.clear();
    afterExecution_ = newRun_ = pimple_ = false;
    region_.clear();
    executionTotal_ = clockTotal_ = 0;
    application_.clear();
    events_.clear();
    eventLinesLeft_ = 0;
    binary_ = false;
    counts_ = {};
    ++version_;
}

void SolverLogReader::longLine(char)
{
    ++version_;
    // Before the first step an overlong line marks the input as binary and stops reading; after
    // it, the line is only counted.
    if (times_.empty())
        binary_ = true;   // an executable or a data file holds no short lines
    else
        ++counts_.longLines;
}

void SolverLogReader::line(std::string_view text)
{
    ++version_;
    // A NUL byte is handled like an overlong line: it marks the input binary before the first step
    // and counts as a damaged line after it.
    if (text.find('\0') != std::string_view::npos) {
        if (times_.empty())
            binary_ = true;
        else
            ++counts_.damaged;
        return;
    }
    const SolverLogLine l = readSolverLogLine(text);
    // While an event still wants lines for its message, each line is offered to it first; a
    // recognised line ends the event and is then taken as usual.
    if (eventLinesLeft_ > 0 && eventLine(l))
        return;
    take(l);
}

void SolverLogReader::take(const SolverLogLine &l)
{
    switch (l.kind) {
    case Kind::Other:
        return;
    case Kind::Banner: {
        // After "Exec   :" (8 characters) the first word is the application, such as "simpleFoam";
        // the first banner's name is kept for the whole log.
        std::string_view exec = l.text.substr(8);
        exec.remove_prefix(std::min(exec.find_first_not_of(' '), exec.size()));
        exec = exec.substr(0, exec.find(' '));
        if (application_.empty())
            application_ = std::string(exec);
        // A banner that comes once steps exist starts another run in the same log, and that run's
        // first Time line will record a Restart.
        if (!times_.empty()) {
            newRun_ = true;
            afterExecution_ = true;   // what comes before its first step opens that step
        }
        pending_.clear();
        region_.clear();
        // ExecutionTime and ClockTime are totals since a run started, so they count from zero
        // again for the new run.
        executionTotal_ = clockTotal_ = 0;
        return;
    }
    case Kind::Time:
        openStep(l.value[0]);
        return;
    case Kind::Execution:
        if (!times_.empty()) {
            // Per-step times are differences of the printed totals: ExecutionTime 12.5 after 10.0
            // gives 2.5 for this step.
            const std::size_t s = store("", "run time");
            set(s, column(s, ExecutionStep, "ExecutionTime_step"), l.value[0] - executionTotal_);
            set(s, column(s, ClockStep, "ClockTime_step"), l.value[1] - clockTotal_);
            executionTotal_ = l.value[0];
            clockTotal_ = l.value[1];
            // A Courant number or deltaT printed after ExecutionTime and before the next Time line
            // belongs to that next step, so it now waits in pending_.
            afterExecution_ = true;
            region_.clear();
        }
        return;
    case Kind::Courant:
        // All four time-step quantities share the "Courant" table, and deltaT has only one column.
        timeStepValue(l, "Courant", "Co_mean", "Co_max");
        return;
    case Kind::InterfaceCourant:
        timeStepValue(l, "Courant", "interfaceCo_mean", "interfaceCo_max");
        return;
    case Kind::Diffusion:
        timeStepValue(l, "Courant", "diffusionNo_mean", "diffusionNo_max");
        return;
    case Kind::DeltaT:
        timeStepValue(l, "Courant", "deltaT", nullptr);
        return;
    case Kind::Solve: case Kind::DiagonalSolve: case Kind::DamagedSolve:
        solve(l);
        return;
    case Kind::RegionStart:
        region_ = std::string(l.region);
        return;
    default:
        break;
    }
    // Events: also before the first step (a fatal error while starting up).
    switch (l.kind) {
    case Kind::PimpleNotConverged: event(LogEvent::Kind::PimpleNotConverged, l.text, 0); return;
    case Kind::SimpleConverged: event(LogEvent::Kind::SimpleConverged, l.text, 0); return;
    case Kind::End: event(LogEvent::Kind::End, l.text, 0); return;
    case Kind::ParallelEnd: event(LogEvent::Kind::ParallelEnd, l.text, 0); return;
    // Warnings, fatal errors and stack traces keep the next few lines as their message; the other
    // events are a single line.
    case Kind::Warning: event(LogEvent::Kind::Warning, l.text, kWarningLines); return;
    case Kind::FatalError: case Kind::FatalIoError: event(LogEvent::Kind::FatalError, l.text, kErrorLines); return;
    case Kind::FloatingPoint: event(LogEvent::Kind::FloatingPoint, l.text, 0); return;
    case Kind::StackTrace: event(LogEvent::Kind::StackTrace, l.text, kErrorLines); return;
    default:
        break;
    }
    // Values that need a step are dropped before the first Time line.
    if (times_.empty())
        return;
    const std::string_view region = regionOf(l);
    switch (l.kind) {
    case Kind::Continuity: {
        const std::size_t s = store(region, "continuity");
        set(s, column(s, Local, "local"), l.value[0]);
        set(s, column(s, Global, "global"), l.value[1]);
        // The cumulative column is made even when no value was printed, so the columns keep the
        // order local, global, cumulative.
        const std::size_t c = column(s, Cumulative, "cumulative");
        if (l.hasCumulative)
            set(s, c, l.value[2]);
        return;
    }
    case Kind::Bounding: {
        const std::size_t s = store(region, "bounding");
        const Named &n = named(s, l, [&](std::array<std::size_t, 9> &c) {
            const std::string name(l.name);
            c[0] = column(s, name + "_min");
            c[1] = column(s, name + "_max");
            c[2] = column(s, name + "_average");
            // The _lines column counts the field's bounding lines in the step, while min, max and
            // average keep the last line's values.
            c[3] = column(s, name + "_lines");
        });
        set(s, n.columns[0], l.value[0]);
        set(s, n.columns[1], l.value[1]);
        set(s, n.columns[2], l.value[2]);
        const std::size_t lines = n.columns[3];
        const double before = get(s, lines);
        set(s, lines, std::isnan(before) ? 1 : before + 1);
        return;
    }
    case Kind::PhaseFraction: {
        // name: the phase ("Phase-1"); text: the field of its Min(...) and Max(...).
        const std::size_t s = store(region, "field ranges");
        const Named &n = named(s, l, [&](std::array<std::size_t, 9> &c) {
            c[0] = column(s, std::string(l.name) + "_fraction");
            c[1] = column(s, std::string(l.text) + "_min");
            c[2] = column(s, std::string(l.text) + "_max");
        });
        set(s, n.columns[0], l.value[0]);
        set(s, n.columns[1], l.value[1]);
        set(s, n.columns[2], l.value[2]);
        return;
    }
    case Kind::MinMax: {
        const std::size_t s = store(region, "field ranges");
        const Named &n = named(s, l, [&](std::array<std::size_t, 9> &c) {
            c[0] = column(s, std::string(l.name) + "_min");
            c[1] = column(s, std::string(l.name) + "_max");
        });
        set(s, n.columns[0], l.value[0]);
        set(s, n.columns[1], l.value[1]);
        return;
    }
    case Kind::PimpleIteration: {
        pimple_ = true;
        const std::size_t s = store(region, "PIMPLE");
        const std::size_t c = column(s, OuterIterations, "outerIterations");
        // The largest iteration number printed in the step is kept: iterations 1, 2 and 3 give 3
        // outer iterations.
        const double before = get(s, c);
        set(s, c, std::isnan(before) ? l.value[0] : std::max(before, l.value[0]));
        return;
    }
    default:
        return;
    }
}

void SolverLogReader::openStep(double time)
{
    // An event still collecting lines ends at a new step.
    closeEvent();
    // A time not above the last one cuts off the steps from that time on. With steps 0.1 to 0.5
    // and a new Time = 0.3, lower_bound gives 2, so 0.1 and 0.2 stay and 0.3 is opened again.
    const bool back = !times_.empty() && !(time > times_.back());
    if (back) {
        const auto k = static_cast<std::size_t>(std::lower_bound(times_.begin(), times_.end(), time) - times_.begin());
        times_.resize(k);
        solved_.resize(k);
        // solvedSteps_ is recounted from the kept flags, and value vectors are shortened so that
        // no column runs past times_.
        solvedSteps_ = static_cast<std::size_t>(std::count(solved_.begin(), solved_.end(), char{1}));
        for (Store &s : stores_)
            for (std::vector<double> &c : s.values)
                if (c.size() > k)
                    c.resize(k);
    }
    times_.push_back(time);
    solved_.push_back(0);
    if (newRun_ || back)
        event(LogEvent::Kind::Restart, "restart at Time = " + timeText(time), 0);
    newRun_ = false;
    // Pending values are written after the push, into the step just opened.
    for (const Pending &p : pending_)
        set(p.store, p.column, p.value);
    pending_.clear();
    afterExecution_ = false;
    region_.clear();
}

void SolverLogReader::timeStepValue(const SolverLogLine &l, std::string_view group, const char *mean,
                                    const char *max)
{
    // deltaT is never filed under a region.
    const std::size_t s = store(l.kind == Kind::DeltaT ? std::string_view() : regionOf(l), group);
    // A value is written at once only inside a step not yet closed by ExecutionTime; before the
    // first step, or after ExecutionTime, it waits for the next Time line.
    const bool now = !times_.empty() && !afterExecution_;
    auto put = [&](const char *name, double value) {
        const std::size_t c = column(s, name);
        if (now)
            set(s, c, value);
        else
            pending_.push_back({s, c, value});
    };
    put(mean, l.value[0]);
    if (max)
        put(max, l.value[1]);
}

void SolverLogReader::solve(const SolverLogLine &l)
{
    if (times_.empty()) {
        ++counts_.outsideSteps;
        return;
    }
    if (l.kind == Kind::DiagonalSolve) {
        ++counts_.diagonal;
        return;
    }
    if (l.kind == Kind::DamagedSolve) {
        ++counts_.damaged;
        return;
    }
    ++counts_.solves;
    // solved_ flags the steps with at least one full solve, and solvedSteps_ counts the flags.
    if (!solved_.back()) {
        solved_.back() = 1;
        ++solvedSteps_;
    }
    const std::size_t s = store(regionOf(l), "residuals");
    // Each component gets six adjacent columns, added together in this order, so the index of its
    // _initial column reaches the others by offsets 1 to 5; the fields map finds a field's columns
    // again by name.
    const Named &n = named(s, l, [&](std::array<std::size_t, 9> &first) {
        Store &st = stores_[s];
        for (int i = 0; i < l.components; ++i) {
            const std::string name = componentName(l.name, l.components, i);
            auto it = st.fields.find(name);
            if (it == st.fields.end()) {
                const std::size_t at = st.columns.size();
                for (const char *suffix : {"_initial", "_final", "_iters", "_lastFinal", "_totalIters", "_solves"})
                    column(s, name + suffix);
                it = st.fields.emplace(name, at).first;
            }
            first[static_cast<std::size_t>(i)] = it->second;
        }
    });
    for (int i = 0; i < l.components; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::size_t c = n.columns[k];
        // The first solve of a field in a step fills every column; later ones only add their
        // iterations to _totalIters and raise _solves. p solved with 5 then 3 iterations gives
        // _iters 5, _totalIters 8 and _solves 2, and _lastFinal holds the latest final residual.
        const double solves = get(s, c + 5);
        if (std::isnan(solves)) {
            set(s, c, residual(l.initial[k]));
            set(s, c + 1, residual(l.final[k]));
            set(s, c + 2, l.iterations);
            set(s, c + 4, l.iterations);
            set(s, c + 5, 1);
        } else {
            set(s, c + 4, get(s, c + 4) + l.iterations);
            set(s, c + 5, solves + 1);
        }
        set(s, c + 3, residual(l.final[k]));
    }
}

std::string_view SolverLogReader::regionOf(const SolverLogLine &l) const
{
    // A line's own region wins; otherwise the region from the last "Solving for ... region" line
    // is used, which each Time line, ExecutionTime line and banner clears.
    return l.region.empty() ? std::string_view(region_) : l.region;
}

std::size_t SolverLogReader::store(std::string_view region, std::string_view group)
{
    // The last store asked for is asked for again most of the time; there are a few of them (a
    // few groups in each region).
    if (lastStore_ < stores_.size() && stores_[lastStore_].group == group && stores_[lastStore_].region == region)
        return lastStore_;
    // A new region and group pair gets a new store at the end, so store indices never shift.
    for (std::size_t i = 0; i < stores_.size(); ++i)
        if (stores_[i].group == group && stores_[i].region == region)
            return lastStore_ = i;
    stores_.emplace_back();
    stores_.back().region = region;
    stores_.back().group = group;
    return lastStore_ = stores_.size() - 1;
}

std::size_t SolverLogReader::column(std::size_t s, Slot slot, std::string_view name)
{
    // fixed[slot] caches the column of a fixed name, and -1 marks a slot not yet given one.
    std::size_t &c = stores_[s].fixed[slot];
    if (c == static_cast<std::size_t>(-1))
        c = column(s, name);
    return c;
}

template <typename LookUp>
const SolverLogReader::Named &SolverLogReader::named(std::size_t s, const SolverLogLine &l, LookUp lookUp)
{
    // A Named is found again by kind, component count, name and, only for PhaseFraction, the
    // Min/Max field, so lookUp runs once per such key in a store; the reference returned points
    // into that store's named vector.
    const std::string_view text = l.kind == Kind::PhaseFraction ? l.text : std::string_view();
    for (const Named &n : stores_[s].named)
        if (n.kind == l.kind && n.components == l.components && n.name == l.name && n.text == text)
            return n;
    Named n;
    n.kind = l.kind;
    n.name = l.name;
    n.text = text;
    n.components = l.components;
    lookUp(n.columns);
    stores_[s].named.push_back(std::move(n));
    return stores_[s].named.back();
}

std::size_t SolverLogReader::column(std::size_t s, std::string_view name)
{
    Store &st = stores_[s];
    // A name seen before returns its column; a new one gets the next index and an empty vector
    // that set fills as steps come.
    auto [it, added] = st.index.try_emplace(std::string(name), st.columns.size());
    if (added) {
        st.columns.emplace_back(name);
        st.values.emplace_back();
    }
    return it->second;
}

void SolverLogReader::set(std::size_t s, std::size_t c, double value)
{
    std::vector<double> &values = stores_[s].values[c];
    // A column is usually exactly one step behind. Otherwise it is padded with kMissing for steps
    // that printed nothing (2 values with 5 steps grow to 5 and the value goes at index 4), and a
    // value already in this step is overwritten.
    if (values.size() + 1 == times_.size()) {
        values.push_back(value);
        return;
    }
    if (values.size() < times_.size())
        values.resize(times_.size(), kMissing);
    values[times_.size() - 1] = value;
}

double SolverLogReader::get(std::size_t s, std::size_t c) const
{
    const std::vector<double> &values = stores_[s].values[c];
    // Only a value of the current step counts; a column that has not reached that step gives
    // kMissing.
    return values.size() == times_.size() && !times_.empty() ? values.back() : kMissing;
}

void SolverLogReader::event(LogEvent::Kind kind, std::string_view text, int moreLines)
{
    closeEvent();
    LogEvent e;
    e.kind = kind;
    // step is the number of steps so far, so the current step's events carry times_.size() and a
    // startup event carries 0 with time 0.
    e.step = times_.size();
    e.time = times_.empty() ? 0 : times_.back();
    e.text = std::string(text);
    // An event that takes no more lines is complete at once and is closed right away, so it too is
    // checked for duplicates.
    e.complete = moreLines == 0;
    events_.push_back(std::move(e));
    eventLinesLeft_ = moreLines;
    if (moreLines == 0)
        closeEvent();
}

bool SolverLogReader::eventLine(const SolverLogLine &l)
{
    if (l.kind != Kind::Other) {
        closeEvent();
        return false;
    }
    // Blank lines inside a message are skipped and do not count toward its line limit.
    if (isBlankLine(l.text))
        return true;
    events_.back().text += "\n";
    events_.back().text += l.text;
    // "FOAM exiting" or "FOAM aborting" ends the message even before the line count runs out.
    const bool last = l.text.starts_with("FOAM exiting") || l.text.starts_with("FOAM aborting");
    if (--eventLinesLeft_ == 0 || last)
        closeEvent();
    return true;
}

// The last event's text is whole. One printed by every rank of a parallel run, or again in the
// same step, is kept once.
void SolverLogReader::closeEvent()
{
    eventLinesLeft_ = 0;
    if (events_.empty() || events_.back().complete)
        return;
    LogEvent &e = events_.back();
    e.complete = true;
    for (std::size_t i = 0; i + 1 < events_.size(); ++i) {
        const LogEvent &o = events_[i];
        // A fatal error needs only the same step to be a duplicate, whatever its text; other kinds
        // also need the same text.
        if (o.kind == e.kind && o.step == e.step && (o.text == e.text || e.kind == LogEvent::Kind::FatalError)) {
            events_.pop_back();
            return;
        }
    }
}

std::optional<double> SolverLogReader::openStepTime() const
{
    if (times_.empty())
        return std::nullopt;
    // The last step is still open unless an End, parallel end, fatal error or floating point event
    // was recorded in it.
    const bool ended = std::any_of(events_.begin(), events_.end(), [&](const LogEvent &e) {
        return e.step == times_.size() &&
               (e.kind == LogEvent::Kind::End || e.kind == LogEvent::Kind::ParallelEnd ||
                e.kind == LogEvent::Kind::FatalError || e.kind == LogEvent::Kind::FloatingPoint);
    });
    return ended ? std::nullopt : std::optional<double>(times_.back());
}

std::vector<std::size_t> SolverLogReader::tableOrder() const
{
    std::vector<std::size_t> order(stores_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Store &x = stores_[a], &y = stores_[b];
        // Stores sort by region name, with the empty region first, then by the order in
        // kGroupOrder.
        if (x.region != y.region)
            return x.region < y.region;
        return groupRank(x.group) < groupRank(y.group);
    });
    return order;
}

// Some step printed a value of the store (a PIMPLE table has a row for every step).
bool SolverLogReader::hasRows(std::size_t store) const
{
    const Store &st = stores_[store];
    if (st.group == "PIMPLE")
        return !times_.empty();
    return std::any_of(st.values.begin(), st.values.end(), [&](const std::vector<double> &v) {
        const std::size_t n = std::min(v.size(), times_.size());
        return std::any_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), [](double x) { return !std::isnan(x); });
    });
}

std::vector<LogTable> SolverLogReader::tableHeads() const
{
    std::vector<LogTable> heads;
    for (const std::size_t i : tableOrder())
        if (hasRows(i)) {
            heads.emplace_back();
            heads.back().region = stores_[i].region;
            heads.back().group = stores_[i].group;
        }
    return heads;
}

std::vector<LogTable> SolverLogReader::tables() const
{
    const std::vector<std::size_t> order = tableOrder();
    std::vector<LogTable> tables;
    for (const std::size_t i : order) {
        const Store &st = stores_[i];
        auto at = [&](std::size_t c, std::size_t step) {
            return step < st.values[c].size() ? st.values[c][step] : kMissing;
        };
        std::vector<std::size_t> shown;
        for (std::size_t c = 0; c < st.columns.size(); ++c)
            shown.push_back(c);
        // Residuals: the columns of repeated solves only for a field solved more than once in a step.
        if (st.group == "residuals") {
            std::erase_if(shown, [&](std::size_t c) {
                // Residual columns come in blocks of six starting at column 0. Offsets 0 to 2 are
                // always shown, while 3 to 5 (_lastFinal, _totalIters, _solves) are shown only if
                // some step solved the field more than once; column 10 lies in the block at 6 and
                // depends on column 11.
                const std::size_t first = c - c % 6;
                if (c - first < 3)
                    return false;
                const std::vector<double> &solves = st.values[first + 5];
                return std::none_of(solves.begin(), solves.end(), [](double n) { return n > 1; });
            });
        }
        // A step with no PIMPLE iteration line still gets a row and shows 1 outer iteration.
        const bool everyStep = st.group == "PIMPLE";
        // The steps that printed any of its values: a row each.
        std::vector<char> present(times_.size(), everyStep ? 1 : 0);
        if (!everyStep)
            for (const std::vector<double> &v : st.values)
                for (std::size_t step = 0; step < v.size(); ++step)
                    present[step] |= !std::isnan(v[step]);
        const auto rows = static_cast<std::size_t>(std::count(present.begin(), present.end(), char{1}));
        LogTable t;
        t.region = st.region;
        t.group = st.group;
        t.times.reserve(rows);
        for (std::size_t step = 0; step < times_.size(); ++step)
            if (present[step])
                t.times.push_back(times_[step]);
        t.values.resize(shown.size());
        for (std::size_t k = 0; k < shown.size(); ++k) {
            t.columns.push_back(st.columns[shown[k]]);
            std::vector<double> &to = t.values[k];
            to.reserve(rows);
            for (std::size_t step = 0; step < times_.size(); ++step)
                if (present[step]) {
                    const double v = at(shown[k], step);
                    to.push_back(everyStep && std::isnan(v) ? 1 : v);
                }
        }
        // A store that no step filled gives no table.
        if (!t.times.empty())
            tables.push_back(std::move(t));
    }
    return tables;
}

} // namespace korvane::foam
