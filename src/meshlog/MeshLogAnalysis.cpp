/*
 * AnalyseLayerLog runs the cut, the parse, the impossible-row check, the statistics and the
 * nothing-to-average check in that order, stopping at the first message. RunLayerAnalysis drives
 * the user through show, ask and tell around it, then builds and saves the report.
 */
#include "meshlog/MeshLogAnalysis.h"

namespace korvane::meshlog {

LayerAnalysis AnalyseLayerLog(std::string_view pastedText)
{
    LayerAnalysis a;
    // When a step stops the analysis, the later fields (rows, stats) keep their defaults.
    a.cut = CutLayerTable(pastedText);
    if (!a.cut.ok()) {
        a.message = a.cut.message;
        return a;
    }
    a.rows = ParseTable(a.cut.layerTable);
    a.message = impossibleRowMessage(a.rows);
    if (!a.message.empty())
        return a;
    // Statistics are computed only once no row is impossible.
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

    // A number of at least the best guess goes on; Cancel (an empty answer) ends the analysis
    // with nothing written; anything else is asked again.
    const std::string prompt(kMostLayersPrompt);
    int32_t most = 0;
    for (;;) {
        const std::string answer = user.ask(prompt, mostLayersDefault(a.stats));
        // A blank answer counts as Cancel. The run returns with an empty report and save.saved
        // false.
        if (answer.find_first_not_of(" \t") == std::string::npos)
            return run;
        // An answer that is not a whole number gets the same kMostLayersTooSmall message as one
        // below nBestGuess, and the question is asked again.
        const std::optional<int32_t> n = mostLayersNumber(answer);
        if (n && *n >= a.stats.nBestGuess) {
            most = *n;
            break;
        }
        user.tell(std::string(kMostLayersTooSmall));
    }

    // The final text is shown before saving, so it stays visible when the save fails.
    run.report = FinishLayerReport(a.cut, a.stats, most);
    user.show(run.report.finalText);
    run.save = SaveLayerReport(run.report, folder);
    user.tell(run.save.message);
    return run;
}

} // namespace korvane::meshlog
