#pragma once
// The paste button's whole analysis, and its first half for callers that drive the question
// themselves (the command line).
//
//   LayerAnalysis a = AnalyseLayerLog(text);      // cut, rows, figures; a.message on failure
//   show(FirstDisplayText(a.cut, a.stats));
//   ask kMostLayersPrompt with mostLayersDefault(a.stats); readMostLayers(answer) until it is
//   at least a.stats.nBestGuess, telling kMostLayersTooSmall after each smaller answer;
//   LayerReport r = FinishLayerReport(a.cut, a.stats, most); show(r.finalText);
//   SaveLayerReport(r, folder).message is told in the end.
//
// RunLayerAnalysis does exactly that through a MeshLogUser.
#include <string>
#include <string_view>
#include <vector>

#include "meshlog/LayerReport.h"
#include "meshlog/LayerTable.h"
#include "meshlog/LayerTableCut.h"
#include "meshlog/MeshLogUser.h"

namespace korvane::meshlog {

struct LayerAnalysis {
    // Not empty: the message that stops the analysis (a missing marker, or no rows to average).
    std::string message;
    LayerTableCut cut;
    std::vector<LayerRow> rows;
    LayerStats stats;

    bool ok() const { return message.empty(); }
};

// Everything up to the most-layers question, from the pasted text as it is.
LayerAnalysis AnalyseLayerLog(std::string_view pastedText);

struct LayerRunResult {
    LayerAnalysis analysis;
    LayerReport report; // empty when the analysis stopped
    SaveResult save;    // saved = false also when the analysis stopped
};

// The paste button: analyses pastedText, shows the first text, asks for the most layers until
// the answer is at least the best guess, shows the final text, saves it into `folder` and tells
// where (or why not). A failing analysis tells its message and shows nothing.
LayerRunResult RunLayerAnalysis(std::string_view pastedText, const std::string &folder,
                                MeshLogUser &user);

} // namespace korvane::meshlog
