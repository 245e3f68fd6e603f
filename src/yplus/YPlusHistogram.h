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

// Where the y+ value and the area stand in a data line, as fields counted from 0. The two exact
// first lines put them at 0 and 1; ParaView's "Save Data" may put other arrays around them.
struct FaceColumns {
    std::size_t y = 0;
    std::size_t area = 1;
};

// The columns that a first line names: "yPlus,Area" and "yPlus [-],Area" exactly, or any line of
// comma-separated names, quoted or not, that holds a y+ name ("yPlus" or "yPlus [-]") and "Area".
// nullopt when either name is missing.
std::optional<FaceColumns> headerColumns(std::string_view line);

// A non-blank data line that is no face.
enum class BadLine {
    None,
    NoComma,        // the line holds no comma at all
    TooFewColumns,  // it has commas, but ends before the y+ or the Area column
    TooLong,        // longer than a read block: no face line is, so it is not cut silently
    NotANumber,     // its y+ or its area is no finite number ("abc", "nan", "inf", empty)
    NegativeArea,   // its area is below 0
};

// One data line (no line end): the y+ and area fields read by the data-file rules. With the
// columns 0 and 1 the line is split at its first comma, so later fields are ignored. Returns
// what is wrong with a line that lacks a column, holds no number in one or a negative area;
// y and area are then untouched.
BadLine parseDataLine(std::string_view line, double &y, double &area, const FaceColumns &columns = {});

struct YPlusRun {
    // NumbersOutOfRange: sums or averages beyond what a double (or a float shown per band)
    // holds, or more faces than the 32-bit count holds; nothing infinite is ever shown.
    // BadDataLine: a non-blank line that is no face (see badLine); nothing is shown or written.
    enum class Outcome {
        Ok, CannotOpen, WrongFirstLine, NoDataLines, ZeroArea, NumbersOutOfRange, BadDataLine
    };
    Outcome outcome = Outcome::Ok;
    std::string firstLine;      // line 1 as read
    FaceColumns columns;        // as line 1 names them
    BadLine badLine = BadLine::None;
    int64_t badLineNumber = 0;  // counted from 1, the first line and blank lines included
    std::string badLineText;    // the line as read
    std::string reason;         // system reason when the file cannot be opened
    YPlusStats stats;
    YPlusDerived derived;       // valid only for Ok
};

// Reads the whole file in one pass with constant memory. Line ends CR LF, LF or a lone CR;
// blank lines are not faces. `progress` gets n after every kProgressEvery faces, on the calling
// thread, in file order.
YPlusRun computeYPlus(const std::string &path, const PoiSet &pois,
                      const std::function<void(int32_t)> &progress = {});

// How the file is read: the size of one read block (a data line longer than a block refuses the
// file) and the threads that parse, the caller included (0: chosen from the machine). The
// results do not depend on either.
struct YPlusReadOptions {
    std::size_t blockBytes = std::size_t{256} << 10;
    int threads = 0;
};
YPlusRun computeYPlus(const std::string &path, const PoiSet &pois,
                      const std::function<void(int32_t)> &progress,
                      const YPlusReadOptions &options);

// The same run over faces already in memory (y+ and area of each, in order): the same sums,
// bands and checks as a file of these faces in this order. Outcomes: Ok, NoDataLines (no faces),
// ZeroArea, NumbersOutOfRange.
YPlusRun computeYPlusFaces(const double *ys, const double *areas, std::size_t count,
                           const PoiSet &pois);

} // namespace korvane::yplus
