// Speed of the y+ file reading: the line parser on text in memory, the two ways of reading a
// field, and the whole computation on a file with one and with two parsing threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "yplus/FaceParser.h"
#include "yplus/YPlusHistogram.h"

namespace {

using namespace korvane::yplus;

// Lines as a ParaView export writes them: "y+,area" with an exponent in the area.
std::string makeFaces(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::string text;
    char line[64];
    for (int i = 0; i < count; ++i) {
        double y = 0.02 * std::exp(unit(random) * 10.1);
        double area = (0.5 + unit(random)) * 1e-5;
        int len = std::snprintf(line, sizeof line, "%.7g,%.6e\n", y, area);
        text.append(line, static_cast<std::size_t>(len));
    }
    return text;
}

// A 1-million-face file in the temp folder for the whole run.
class FaceFile {
public:
    FaceFile()
        : path_(std::filesystem::temp_directory_path() /
                ("korvane-bench-" + std::to_string(getpid()) + ".csv"))
    {
        std::ofstream out(path_, std::ios::binary);
        out << "yPlus,Area\n" << makeFaces(1000000);
    }
    ~FaceFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }
    std::uintmax_t size() const { return std::filesystem::file_size(path_); }

private:
    std::filesystem::path path_;
};

const FaceFile &faceFile()
{
    static FaceFile file;
    return file;
}

void ParseFacesInMemory(benchmark::State &state)
{
    const std::string text = makeFaces(200000);
    std::vector<double> ys(text.size() / 2 + 1), areas(text.size() / 2 + 1);
    for (auto _ : state) {
        std::size_t faces = parseFaces(text.data(), text.data() + text.size(), ys.data(), areas.data()).faces;
        benchmark::DoNotOptimize(faces);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 200000));
}
BENCHMARK(ParseFacesInMemory);

void ReadFieldQuick(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readField("1.234567e-05"));
}
BENCHMARK(ReadFieldQuick);

// A leading blank sends the field to the full reading rules.
void ReadFieldFull(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readField(" 1.234567e-05"));
}
BENCHMARK(ReadFieldFull);

void ComputeYPlusFile(benchmark::State &state)
{
    const FaceFile &file = faceFile();
    const PoiSet pois{0.1f, 1, 8, 20, 30, 300};
    YPlusReadOptions options;
    options.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        YPlusRun run = computeYPlus(file.path(), pois, {}, options);
        benchmark::DoNotOptimize(run.stats.sumYA);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000000));
}
BENCHMARK(ComputeYPlusFile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
