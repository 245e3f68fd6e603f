#pragma once
// The y+ histogram of a wall-face csv file: one streaming pass that sorts every face into seven
// bands bounded by six thresholds (POIs) and accumulates counts, areas and area-weighted sums.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::yplus {

constexpr int kBands = 7;
constexpr int kPois = 6;
constexpr int32_t kProgressEvery = 10000;

using PoiSet = std::array<float, kPois>;

// Accumulators of one run, summed in file order.
struct YPlusStats {
    int32_t n = 0;          // data lines (faces) read
    double sumY = 0;
    double sumA = 0;
    double sumYA = 0;
    double maxY = 0;        // starts at 0: a file of negative values keeps 0
    double minY = 1e11;     // starts at 1e11: a file of values above keeps 1e11
    std::array<double, kBands> BandArea{};
    std::array<int32_t, kBands> BandCount{};
    std::array<double, kBands> BandYA{};
};

// Values derived after the last line.
struct YPlusDerived {
    double areaAverage = 0;     // sumYA / sumA
    double cellAverage = 0;     // sumY / n
    double totalBandArea = 0;   // band areas summed in band order
    std::array<float, kBands> BandAvg{};
    std::array<float, kBands> BandFrac{};
    float fracSum = 0;          // summed in band order in 32-bit floats
    int32_t countSum = 0;
    std::array<double, kBands> countShare{};  // BandCount * 100 / n, the product in 64 bits
};

// Band of a y+ value: the first POI greater than y decides; none greater is band 6. The POI is
// widened to 64 bits, so y+ 0.01 against a POI typed 0.01 lands in the band above.
int bandOf(double y, const PoiSet &pois);

// Adds one face.
void addFace(YPlusStats &stats, double y, double area, const PoiSet &pois);

// Requires n > 0 and sumA != 0 and a non-zero band area total (see YPlusRun::Outcome).
YPlusDerived derive(const YPlusStats &stats);

// One data line (no line end): split at the first comma; a line without a comma is y with area 0.
void parseDataLine(std::string_view line, double &y, double &area);

struct YPlusRun {
    // NumbersOutOfRange: sums or averages beyond what a double (or a float shown per band)
    // holds, or more faces than the 32-bit count holds; nothing infinite is ever shown.
    enum class Outcome { Ok, CannotOpen, WrongFirstLine, NoDataLines, ZeroArea, NumbersOutOfRange };
    Outcome outcome = Outcome::Ok;
    std::string firstLine;      // line 1 as read
    std::string reason;         // system reason when the file cannot be opened
    YPlusStats stats;
    YPlusDerived derived;       // valid only for Ok
};

// Reads the whole file in one pass with constant memory. Line ends CR LF, LF or a lone CR;
// blank lines are not faces. `progress` gets n after every kProgressEvery faces, on the calling
// thread, in file order.
YPlusRun computeYPlus(const std::string &path, const PoiSet &pois,
                      const std::function<void(int32_t)> &progress = {});

// How the file is read: the size of one read block (a line longer than a block is cut to the
// block's length) and the threads that parse, the caller included (0: chosen from the machine).
// The results do not depend on either.
struct YPlusReadOptions {
    std::size_t blockBytes = std::size_t{256} << 10;
    int threads = 0;
};
YPlusRun computeYPlus(const std::string &path, const PoiSet &pois,
                      const std::function<void(int32_t)> &progress,
                      const YPlusReadOptions &options);

} // namespace korvane::yplus
