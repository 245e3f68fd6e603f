// The solver-log reader's costs, printed as plain numbers beside their floor.
//
//   cmake --preset release && cmake --build --preset release --target solverlog_bench
//   B=build/release/bench/solverlog_bench
//   $B write /tmp/korvane-bench/log.simpleFoam        # 30 000 steps, about 20 MB
//   $B read /tmp/korvane-bench/log.simpleFoam         # reader and data sets against grep
//   $B follow /work/tmp-bench                         # a tick on a 1 GB log; the file is deleted
//
//   solverlog_bench write FILE [STEPS [TEMPLATE]]
//       writes a simpleFoam log of STEPS steps (30000) by repeating the steps of a real log
//       (TEMPLATE, the 40-iteration pitzDaily log of the tests) with rising times and run times
//   solverlog_bench read FILE [RUNS]
//       reads FILE as `korvane-cli stability FILE` does (the log's reader, then every data set
//       built from it), best of RUNS (5); beside it the floor `grep -c 'Solving for' FILE` on the
//       same file (page cache warm for both) and the ratio; then the memory held per value kept:
//       the heap bytes in use (malloc's own count) with the reader, and with the reader and every
//       data set alive, over the values of the data sets
//   solverlog_bench follow DIR [MB]
//       writes a log of MB (1024) megabytes in DIR, reads it whole, appends 10 kB of steps and
//       times the reader's next update and the whole tick of the case (which data sets changed);
//       deletes the file
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foam/SolverLogReader.h"
#include "session/CaseLogs.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

#ifndef KORVANE_TEMPLATE_LOG
#define KORVANE_TEMPLATE_LOG "tests/data/foam/solverlogs/v1912-simpleFoam-pitzDaily-40it.log"
#endif

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::size_t heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A real log cut into its banner and its steps ("Time = " up to the next one).
struct Template {
    std::string header;
    std::vector<std::vector<std::string>> steps;
    double executionTotal = 0;   // of its last step
};

Template readTemplate(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    Template t;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Time = ", 0) == 0)
            t.steps.emplace_back();
        if (line == "End")
            break;
        if (t.steps.empty())
            t.header += line + '\n';
        else
            t.steps.back().push_back(line);
        if (line.rfind("ExecutionTime = ", 0) == 0)
            t.executionTotal = std::atof(line.c_str() + 16);
    }
    return t;
}

// Step `n` (0 = first) of a log repeating the template's steps with rising times.
void writeStep(std::string &out, const Template &t, long n)
{
    const auto steps = static_cast<long>(t.steps.size());
    const long round = n / steps;
    const std::vector<std::string> &lines = t.steps[static_cast<std::size_t>(n % steps)];
    char text[128];
    for (const std::string &line : lines) {
        if (line.rfind("Time = ", 0) == 0) {
            std::snprintf(text, sizeof text, "Time = %ld", n + 1);
            out += text;
        } else if (line.rfind("ExecutionTime = ", 0) == 0) {
            const double e = std::atof(line.c_str() + 16) + static_cast<double>(round) * t.executionTotal;
            std::snprintf(text, sizeof text, "ExecutionTime = %.2f s  ClockTime = %ld s", e,
                          static_cast<long>(e));
            out += text;
        } else {
            out += line;
        }
        out += '\n';
    }
}

// Writes steps from `first` on until `steps` are written or the file would pass `bytes`.
long writeSteps(std::ofstream &out, const Template &t, long first, long steps, uint64_t bytes, uint64_t &written)
{
    std::string block;
    long n = first;
    for (; n < steps; ++n) {
        const std::size_t before = block.size();
        writeStep(block, t, n);
        if (written + block.size() > bytes) {
            block.resize(before);
            break;
        }
        if (block.size() > (std::size_t{1} << 20)) {
            out << block;
            written += block.size();
            block.clear();
        }
    }
    out << block;
    written += block.size();
    return n;
}

int write(const std::string &file, long steps, const std::string &templatePath)
{
    const Template t = readTemplate(templatePath);
    if (!fs::path(file).parent_path().empty())
        fs::create_directories(fs::path(file).parent_path());
    std::ofstream out(file, std::ios::binary);
    out << t.header;
    uint64_t written = t.header.size();
    writeSteps(out, t, 0, steps, UINT64_MAX, written);
    out << "End\n\n";
    out.close();
    std::printf("%s: %ld steps, %.1f MB\n", file.c_str(), steps, static_cast<double>(fs::file_size(file)) / 1e6);
    return 0;
}

struct Seconds {
    double wall = 1e9, cpu = 1e9;
    void keepBest(double w, double c)
    {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

// `grep -c 'Solving for' FILE`, its output dropped: wall time, and its CPU time.
Seconds grepSeconds(const std::string &file)
{
    const double start = wallSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execlp("grep", "grep", "-c", "Solving for", file.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    Seconds s;
    s.wall = wallSeconds() - start;
    s.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
            static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
    return s;
}

struct DataSets {
    std::size_t count = 0, values = 0;
};

// As `korvane-cli stability FILE`: the log's data sets, each built once.
DataSets readAsCli(const std::string &file, std::vector<model::ReadFile> &kept)
{
    session::CaseLogs logs(file, true);
    logs.tick();
    DataSets d;
    for (const std::string &name : logs.dataSetNames()) {
        kept.push_back(logs.readFile(name));
        ++d.count;
        d.values += static_cast<std::size_t>(kept.back().nRows) * static_cast<std::size_t>(kept.back().nCols - 1);
    }
    return d;
}

int read(const std::string &file, int runs)
{
    const double mb = static_cast<double>(fs::file_size(file)) / 1e6;
    Seconds reader, cli, grep;
    DataSets d;
    std::size_t steps = 0;
    grepSeconds(file);   // the page cache warm for both
    for (int r = 0; r < runs; ++r) {
        const Seconds g = grepSeconds(file);
        grep.keepBest(g.wall, g.cpu);
        {
            const double wall = wallSeconds(), cpu = cpuSeconds();
            foam::SolverLogReader log(file);
            log.update();
            const std::vector<foam::LogTable> tables = log.tables();
            reader.keepBest(wallSeconds() - wall, cpuSeconds() - cpu);
            steps = log.steps();
        }
        std::vector<model::ReadFile> kept;
        const double wall = wallSeconds(), cpu = cpuSeconds();
        d = readAsCli(file, kept);
        cli.keepBest(wallSeconds() - wall, cpuSeconds() - cpu);
    }
    std::printf("%s: %.1f MB, %zu steps, %zu data sets, %zu values\n", file.c_str(), mb, steps, d.count, d.values);
    std::printf("  best of %d, wall (CPU)                              wall x grep (CPU x grep)\n", runs);
    const auto row = [&](const char *what, const Seconds &s) {
        std::printf("  %-30s %6.3f s (%6.3f s) %6.0f MB/s %6.1f (%6.1f)\n", what, s.wall, s.cpu, mb / s.wall,
                    s.wall / grep.wall, s.cpu / std::max(grep.cpu, 1e-6));
    };
    row("grep -c 'Solving for'", grep);
    row("reader: file to tables", reader);
    row("as the cli: tables, data sets", cli);

    malloc_trim(0);
    const std::size_t base = heapBytes();
    std::size_t readerBytes = 0, allBytes = 0;
    {
        foam::SolverLogReader log(file);
        log.update();
        readerBytes = heapBytes() - base;
    }
    {
        std::vector<model::ReadFile> kept;
        session::CaseLogs logs(file, true);
        logs.tick();
        for (const std::string &name : logs.dataSetNames())
            kept.push_back(logs.readFile(name));
        allBytes = heapBytes() - base;
    }
    const auto perValue = [&](std::size_t bytes) { return static_cast<double>(bytes) / static_cast<double>(d.values); };
    std::printf("  memory: the reader holds       %7.1f MB  %5.1f bytes per value\n", static_cast<double>(readerBytes) / 1e6,
                perValue(readerBytes));
    std::printf("  memory: reader and data sets   %7.1f MB  %5.1f bytes per value\n", static_cast<double>(allBytes) / 1e6,
                perValue(allBytes));
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("  peak RSS of this program       %7.1f MB\n", static_cast<double>(use.ru_maxrss) / 1e3);
    return 0;
}

int follow(const std::string &dir, long megabytes)
{
    const Template t = readTemplate(KORVANE_TEMPLATE_LOG);
    fs::create_directories(dir);
    const fs::path file = fs::path(dir) / "log.simpleFoam";
    uint64_t written = 0;
    long steps = 0;
    {
        std::ofstream out(file, std::ios::binary);
        out << t.header;
        written = t.header.size();
        steps = writeSteps(out, t, 0, LONG_MAX, static_cast<uint64_t>(megabytes) << 20, written);
    }
    std::printf("%s: %ld steps, %.0f MB\n", file.c_str(), steps, static_cast<double>(written) / 1e6);

    foam::SolverLogReader log(file);
    session::CaseLogs logs(file, true);
    double start = wallSeconds();
    log.update();
    const double whole = wallSeconds() - start;
    std::printf("  first read of the reader       %7.2f s  %7.0f MB/s\n", whole, static_cast<double>(written) / 1e6 / whole);
    start = wallSeconds();
    logs.tick();
    std::printf("  first tick of the case         %7.2f s\n", wallSeconds() - start);

    for (int tick = 0; tick < 3; ++tick) {
        uint64_t before = written;
        {
            std::ofstream out(file, std::ios::binary | std::ios::app);
            steps = writeSteps(out, t, steps, LONG_MAX, written + 10240, written);
        }
        start = wallSeconds();
        log.update();
        const double reader = wallSeconds() - start;
        start = wallSeconds();
        logs.tick();
        const double caseTick = wallSeconds() - start;
        std::printf("  %5.1f kB appended: reader tick %7.3f ms, the case's tick %7.3f ms\n",
                    static_cast<double>(written - before) / 1e3, reader * 1e3, caseTick * 1e3);
    }
    fs::remove(file);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "write" && argc > 2)
        return write(argv[2], argc > 3 ? std::atol(argv[3]) : 30000, argc > 4 ? argv[4] : KORVANE_TEMPLATE_LOG);
    if (what == "read" && argc > 2)
        return read(argv[2], argc > 3 ? std::atoi(argv[3]) : 5);
    if (what == "follow" && argc > 2)
        return follow(argv[2], argc > 3 ? std::atol(argv[3]) : 1024);
    std::fprintf(stderr, "usage: solverlog_bench write FILE [STEPS [TEMPLATE]] | read FILE [RUNS] | follow DIR [MB]\n");
    return 2;
}
