// The OpenFOAM reader's costs, printed as plain numbers (no Google Benchmark: a follow is a
// sequence of ticks over a growing file, not a loop over one call).
//
//   foam_bench follow [ROWS]   a coefficient file (13 columns) growing by 10 rows a tick up to
//                              ROWS (100000): CPU time of a tick (read the added bytes, rebuild
//                              the data set) and of the analysis, near 1 000, 10 000 and ROWS rows
//   foam_bench parse FILE      reads FILE whole as one data set, prints rows, columns, seconds
//   foam_bench forces FILE ROWS   writes a forces file of ROWS rows (nested vectors, 12 columns)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/CaseFollower.h"
#include "foam/DataFileReader.h"
#include "foam/FoamDataSet.h"
#include "model/MonParms.h"
#include "session/MonitoringSession.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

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

std::string coefficientRow(long i)
{
    char line[512];
    const double t = static_cast<double>(i);
    std::snprintf(line, sizeof line,
                  "%-14ld\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\t%.6e\n", i,
                  0.3 + 1 / t, 0.1 + 1 / t, 0.2 - 1 / t, 1.1 + 1 / t, 0.5, 0.6 + 1 / t, -0.2, 0.01,
                  0.02 + 1 / t, 1e-17, 0.03, -0.03);
    return line;
}

int follow(long rows)
{
    const fs::path dir = fs::temp_directory_path() / ("korvane-foam-bench-" + std::to_string(getpid()));
    const fs::path file = dir / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "# Force and moment coefficients\n#\n# Time        \tCd\tCd(f)\tCd(r)\tCl\tCl(f)\tCl(r)"
           "\tCmPitch\tCmRoll\tCmYaw\tCs\tCs(f)\tCs(r)\n";
    out.flush();
    session::CaseFollower follower(dir);
    model::MonParmTexts boxes = model::defaultMonParmTexts();
    session::MonitoringSession session(dir.string());
    long written = 0;
    std::printf("rows     tick+dataset(ms)  analysis(ms)  CPU share of one core at a tick a second\n");
    for (long checkpoint : {1000L, 10000L, rows}) {
        // Grow to just below the checkpoint in ticks of 10 rows, unmeasured below 1000 rows.
        while (written < checkpoint - 200) {
            for (int k = 0; k < 10; ++k)
                out << coefficientRow(++written);
            out.flush();
            if (written > checkpoint - 2000)
                follower.tick();
        }
        if (written < checkpoint - 200)
            continue;
        follower.tick();
        double tickCpu = 0, analysisCpu = 0;
        int ticks = 0;
        while (written < checkpoint) {
            for (int k = 0; k < 10; ++k)
                out << coefficientRow(++written);
            out.flush();
            const double t0 = cpuSeconds();
            const auto changed = follower.tick();
            model::ReadFile read = follower.readFile(changed.at(0));
            const double t1 = cpuSeconds();
            session.analyseReadFile(std::move(read), *model::checkMonParms(boxes).values);
            const double t2 = cpuSeconds();
            tickCpu += t1 - t0;
            analysisCpu += t2 - t1;
            ++ticks;
        }
        std::printf("%-8ld %10.3f %15.3f     read %.3f%%, read and analysis %.2f%%\n", written,
                    1e3 * tickCpu / ticks, 1e3 * analysisCpu / ticks, 100 * tickCpu / ticks,
                    100 * (tickCpu + analysisCpu) / ticks);
    }
    fs::remove_all(dir);
    return 0;
}

int parse(const char *path)
{
    const double t0 = wallSeconds();
    foam::DataFileReader reader(path);
    reader.update();
    if (reader.series().empty()) {
        std::fprintf(stderr, "%s: no data\n", path);
        return 2;
    }
    const model::ReadFile f = foam::dataSetReadFile("forces/forces.dat", {{&reader, 0, 0, -1}});
    const double t1 = wallSeconds();
    std::printf("%d rows %d columns %.4f s\n", f.nRows, f.nCols - 1, t1 - t0);
    return 0;
}

int forces(const char *path, long rows)
{
    std::FILE *out = std::fopen(path, "wb");
    if (!out)
        return 2;
    std::fprintf(out, "# Forces      \n# CofR        : (0.000000e+00 0.000000e+00 0.000000e+00)\n"
                      "# Time        forces(pressure viscous)\tmoments(pressure viscous)\n");
    std::srand(7);
    auto r = [] { return (std::rand() / static_cast<double>(RAND_MAX) - 0.5) * 200; };
    for (long i = 0; i < rows; ++i)
        std::fprintf(out,
                     "%-14ld\t((%e %e %e) (%e %e %e)) ((%e %e %e) (%e %e %e))\n", i, r(), r(),
                     r(), r(), r(), r(), r(), r(), r(), r(), r(), r());
    return std::fclose(out) == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "follow")
        return follow(argc > 2 ? std::atol(argv[2]) : 100000);
    if (mode == "parse" && argc > 2)
        return parse(argv[2]);
    if (mode == "forces" && argc > 3)
        return forces(argv[2], std::atol(argv[3]));
    std::fprintf(stderr, "usage: foam_bench follow [ROWS] | parse FILE | forces FILE ROWS\n");
    return 1;
}
