#pragma once
// The rows of the layer table and the figures computed over them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::meshlog {

// One table row: patch name, faces, average layers per face, overall thickness in metres and
// in percent. The thicknesses are kept but enter no figure.
struct LayerRow {
    std::string patch;      // LayerPatch
    float faces = 0;        // LayerFaces
    float avg = 0;          // LayerAvg
    float thick = 0;        // LayerThick
    float thickPct = 0;     // LayerThickPct
    float faceLayers = 0;   // LayerFaceLayers = avg x faces
    // Six-field rows (OpenCFD releases) also tell the layers the patch was meant to get; avg is
    // then their "mesh" column, the layers it got.
    std::optional<float> target = std::nullopt;
    // The line as the log holds it, and what makes its numbers impossible (faces that are
    // negative, not whole or beyond 2^53; negative layers); empty when they can be right.
    std::string line = {};
    std::string impossible = {};
};

// A row is a line of at least five space-separated fields (runs of spaces count as one) whose
// fields 2 to 5 read as numbers in the user's locale; fields 3 and on are written with a "." by
// the mesher, which is turned into the locale's separator first. The last field may end the
// line. A row whose sixth field is a number as well is a six-field row: patch, faces, target
// layers, mesh layers, thickness [m], thickness [%]. Anything after the fifth (or sixth) field
// is ignored. Anything else (blank lines, timing lines, the mesher's other output) is not a row.
std::optional<LayerRow> ParseLine(std::string lin);

// The rows of the table text in their order: the lines between CR LF pairs from the start, up
// to the first line that is not a row (text after the last CR LF not included).
std::vector<LayerRow> ParseTable(std::string_view st);

struct LayerStats {
    float sumFL = 0;           // sum of the rows' face layers, in row order
    int64_t nTotalFaces = 0;   // sum of the faces, rounded after each addition (64 bits:
                               // big meshes pass 2^31 faces)
    float maxAvg = 0;          // largest average layers of a row (from 0)
    float fWeightedLayers = 0; // sumFL / nTotalFaces; 0 when there are no faces
    int32_t nBestGuess = 1;    // the requested layers when known, else maxAvg rounded up; >= 1
};

// Fills each row's faceLayers and computes the figures. The best guess is the number of layers
// the log says were requested: the largest target of six-field rows, else `requested` (from
// the request table printed before the layers were added). Without either it is maxAvg rounded
// up. It is never below maxAvg rounded up, and a best guess of 0 (no layers anywhere) is raised
// to 1 so that the percentage never divides by zero.
LayerStats LayerStatistics(std::vector<LayerRow> &rows,
                           std::optional<float> requested = std::nullopt);

inline constexpr std::string_view kNoRowsMessage =
    "Can not find any row of the layer table (a patch name followed by its faces, layers and "
    "overall thickness in [m] and [%]) between the '---' header line and the end of the table, "
    "so there is nothing to analyze and nothing was saved.";
inline constexpr std::string_view kNoFacesMessage =
    "The rows of the layer table add up to no faces, so there is no average number of layers "
    "per face to analyze and nothing was saved.";

// The message that refuses a table with a row whose numbers cannot be right, naming the line;
// empty when every row can be.
std::string impossibleRowMessage(const std::vector<LayerRow> &rows);

// The message that stops the analysis when the rows give nothing to average over; empty when
// the figures can be shown.
std::string_view nothingToAverageMessage(const std::vector<LayerRow> &rows, const LayerStats &stats);

} // namespace korvane::meshlog
