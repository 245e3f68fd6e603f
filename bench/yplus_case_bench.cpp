// The y+ histogram of an OpenFOAM case against the y+ csv of the same faces: a slab of
// SIDE x SIDE cells (SIDE = 1000: a million faces on its bottom wall, 4 000 on its side walls,
// two million internal faces before them in the faces file) is written ascii and binary, and
// the csv ParaView would export of its wall faces beside it. Prints the wall-clock seconds of
// reading and banding each (the best of three runs) and the case's time as a ratio of the csv's.
//
//   yplus_case_bench [SIDE [FOLDER]]     FOLDER (a fresh temporary folder) keeps the files
//
// Measured on the shared 2-core development machine (release build, files in the page cache,
// best of three; the figures vary by half with the machine's load):
//
//                    csv       ascii            binary           ascii-gz
//   whole files      0.064 s   2.31 s (36 x)    1.47 s (23 x)    3.48 s (55 x)
//   streamed         0.064 s   0.35 s (5.4 x)   0.21 s (3.2 x)   0.70 s (11 x)
//
// The mesh files are streamed: the faces before the walls are stepped over (in a binary file not
// even read) and only the walls' points are kept. What is left of the compressed case is mostly
// zlib unpacking its 230 MB of text.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../tests/support/SlabCase.h"
#include "foam/CaseYPlus.h"
#include "yplus/YPlusHistogram.h"

namespace fs = std::filesystem;
using namespace korvane;

namespace {

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double bestOfThree(const std::function<int32_t()> &run, int32_t &faces)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double start = wallSeconds();
        faces = run();
        best = std::min(best, wallSeconds() - start);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int side = argc > 1 ? std::atoi(argv[1]) : 1000;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "korvane-yplus-case-bench";
    const yplus::PoiSet pois{0.1f, 1, 8, 20, 30, 300};

    test::SlabCase slab;
    slab.nx = slab.ny = side;
    slab.dx = slab.dy = 1.0 / side;
    slab.dz = 0.01;
    slab.yPlus = [](const std::string &, int64_t i) { return static_cast<double>((i * 7919) % 4000) / 10.0; };
    const fs::path csv = folder / "walls.csv";
    if (!fs::exists(csv)) {
        std::fprintf(stderr, "writing the cases into %s ...\n", folder.c_str());
        slab.binary = false;
        slab.write(folder / "ascii");
        slab.binary = true;
        slab.compact = true;   // as OpenFOAM writes binary faces
        slab.write(folder / "binary");
        slab.binary = false;
        slab.compact = false;
        slab.gzip = true;
        slab.write(folder / "ascii-gz");
        std::ofstream(csv, std::ios::binary) << slab.csv();
    }

    int32_t faces = 0;
    const double csvSeconds = bestOfThree([&] { return yplus::computeYPlus(csv.string(), pois).stats.n; }, faces);
    std::printf("%-22s %9d faces %8.3f s\n", "csv", faces, csvSeconds);
    for (const char *form : {"ascii", "binary", "ascii-gz"}) {
        std::string message;
        const double seconds = bestOfThree(
            [&] {
                const auto r = foam::computeCaseYPlus((folder / form).string(), "latest", {}, pois);
                message = r.message;
                return r.run.stats.n;
            },
            faces);
        if (!message.empty()) {
            std::fprintf(stderr, "%s: %s\n", form, message.c_str());
            return 1;
        }
        std::printf("case, %-16s %9d faces %8.3f s   %.2f x the csv\n", form, faces, seconds, seconds / csvSeconds);
    }
    return 0;
}
