#pragma once
// The texts of a layer analysis: what the text box shows before and after the most-layers
// question, the question itself, the saved file and the messages about saving it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "meshlog/LayerTable.h"
#include "meshlog/LayerTableCut.h"

namespace korvane::meshlog {

inline constexpr std::string_view kMostLayersPrompt =
    "My best guess at the most numbers of layers per face for any face would be this (if it is "
    "incorrect, then please enter the correct number)";
inline constexpr std::string_view kMostLayersTooSmall =
    "Can't have Most Layers less than my best guess";

// Shown while the question is asked: an empty line, the identifier line, the weighted average
// ("##.00"), an empty line, then the log from the table marker on.
std::string FirstDisplayText(const LayerTableCut &cut, const LayerStats &stats);

// The text the question box starts with: the best guess.
std::string mostLayersDefault(const LayerStats &stats);

// An answer of the question box as a number of layers: read with "." as decimal point (an empty
// or cancelled answer reads 0), halves to even. The answer is accepted when it is at least the
// best guess; otherwise kMostLayersTooSmall is shown and the question asked again.
int32_t readMostLayers(std::string_view answer);

// The same for an answer that must be a number as a whole (blanks around it allowed): nullopt
// for text that is not one ("abc", "3x") or one past 32 bits. Cancel is the caller's to see.
std::optional<int32_t> mostLayersNumber(std::string_view answer);

struct LayerReport {
    int32_t nMostLayers = 0;
    float fPerfectPct = 0;  // the weighted average as a share of nMostLayers, one decimal
    std::string meshReport; // sMeshReport: the identifier, average and percent lines
    std::string finalText;  // what the text box shows at the end (sClipText)
    std::string fileName;   // <sMeshID>.txt
    std::string fileText;   // the saved file: finalText and a final CR LF
};

// nMostLayers must be at least 1 (the loop guarantees it: the best guess is).
LayerReport FinishLayerReport(const LayerTableCut &cut, const LayerStats &stats,
                              int32_t nMostLayers);

// Writes the report as <folder>/<sMeshID>.txt, replacing a file of that name. Returns the
// message to show: where it was saved, or why it could not be.
struct SaveResult {
    bool saved = false;
    std::string path;
    std::string message;
};
SaveResult SaveLayerReport(const LayerReport &report, const std::string &folder);

} // namespace korvane::meshlog
