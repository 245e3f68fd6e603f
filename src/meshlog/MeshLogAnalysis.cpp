#include "meshlog/MeshLogAnalysis.h"

namespace korvane::meshlog {

LayerAnalysis AnalyseLayerLog(std::string_view pastedText)
{
    LayerAnalysis a;
    a.cut = CutLayerTable(pastedText);
    if (!a.cut.ok()) {
        a.message = a.cut.message;
        return a;
    }
    a.rows = ParseTable(a.cut.layerTable);
    a.stats = LayerStatistics(a.rows, a.cut.requestedLayers);
    a.message = std::string(nothingToAverageMessage(a.rows, a.stats));
    return a;
}

LayerRunResult RunLayerAnalysis(std::string_view pastedText, const std::string &folder,
                                MeshLogUser &user)
{
    LayerRunResult run;
    run.analysis = AnalyseLayerLog(pastedText);
    const LayerAnalysis &a = run.analysis;
    if (!a.ok()) {
        user.tell(a.message);
        return run;
    }
    user.show(FirstDisplayText(a.cut, a.stats));

    // No way out but a number of at least the best guess, as the user is told.
    const std::string prompt(kMostLayersPrompt);
    int32_t most = readMostLayers(user.ask(prompt, mostLayersDefault(a.stats)));
    while (most < a.stats.nBestGuess) {
        user.tell(std::string(kMostLayersTooSmall));
        most = readMostLayers(user.ask(prompt, mostLayersDefault(a.stats)));
    }

    run.report = FinishLayerReport(a.cut, a.stats, most);
    user.show(run.report.finalText);
    run.save = SaveLayerReport(run.report, folder);
    user.tell(run.save.message);
    return run;
}

} // namespace korvane::meshlog
