#include "analysis/StopRule.h"

#include <algorithm>
#include <cmath>

#include "model/CsvKinds.h"
#include "model/NumberTexts.h"
#include "analysis/StabilityAnalysis.h"

namespace korvane::analysis {
namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

int16_t boxCount(const std::string &text)
{
    const double v = model::boxValue(text).value_or(0);
    return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

int32_t columnOf(const model::ReadFile &file, const std::string &title)
{
    for (int32_t c = 2; c <= file.nCols && static_cast<std::size_t>(c) < file.ColTitle.size(); ++c)
        if (file.ColTitle[static_cast<std::size_t>(c)][0] == title)
            return c;
    return 0;
}

// The time and the given columns of a data set, as a file of their own: the analysis treats
// every column alone, so their results are those of the whole file.
model::ReadFile withColumns(const model::ReadFile &file, const std::vector<int32_t> &columns)
{
    model::ReadFile sub;
    sub.origin = file.origin;
    sub.sCSVfile = file.sCSVfile;
    sub.sCSVkind = std::string(model::kResidKind);
    sub.nRows = sub.nRowsRead = file.nRows;
    sub.nCols = static_cast<int32_t>(columns.size()) + 1;
    sub.ColTitle.resize(static_cast<std::size_t>(sub.nCols) + 1);
    sub.RawVal.recreate(sub.nCols, sub.nRows);
    std::vector<int32_t> from{0, 1};
    from.insert(from.end(), columns.begin(), columns.end());
    for (int32_t c = 1; c <= sub.nCols; ++c) {
        const int32_t f = from[static_cast<std::size_t>(c)];
        sub.ColTitle[static_cast<std::size_t>(c)] = file.ColTitle[static_cast<std::size_t>(f)];
        for (int32_t r = 1; r <= sub.nRows; ++r)
            sub.RawVal.at(c, r) = file.RawVal.at(f, r);
    }
    return sub;
}

} // namespace

WatchList parseWatchList(std::string_view text)
{
    WatchList list;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = trimmed(text.substr(0, comma));
        const std::size_t colon = item.rfind(':');
        if (item.empty() || colon == std::string_view::npos || colon == 0 || colon + 1 == item.size()) {
            list.error = "'" + std::string(item) +
                         "' is no DATASET:COLUMN (for example forceCoeffs/coefficient.dat:Cd)";
            list.columns.clear();
            return list;
        }
        WatchedColumn w{std::string(trimmed(item.substr(0, colon))),
                        std::string(trimmed(item.substr(colon + 1)))};
        if (std::find(list.columns.begin(), list.columns.end(), w) == list.columns.end())
            list.columns.push_back(std::move(w));
        if (comma == std::string_view::npos)
            return list;
        text.remove_prefix(comma + 1);
    }
}

RuleJudgement judgeStopRule(const StopRule &rule,
                            const std::map<std::string, model::ReadFile> &dataSets,
                            const model::MonParmTexts &boxes)
{
    model::AnalysisParameters parameters;
    parameters.nMAits = parameters.nMAitsApplied = boxCount(boxes.MAits);
    parameters.nPEits = parameters.nPEitsApplied = boxCount(boxes.PEits);
    const model::BandLimits limits(model::rangePercents(boxes));

    RuleJudgement out;
    out.columns.reserve(rule.columns.size());
    for (const WatchedColumn &w : rule.columns)
        out.columns.push_back({w, ColumnState::NoDataSet, 0, 0});

    // Each data set is analysed once, for all its watched columns.
    for (const auto &[name, file] : dataSets) {
        std::vector<ColumnJudgement *> judged;
        std::vector<int32_t> columns;
        for (ColumnJudgement &j : out.columns) {
            if (j.watched.dataSet != name)
                continue;
            j.iteration = std::max(file.nRows, 0);
            out.iteration = std::max(out.iteration, j.iteration);
            const int32_t c = columnOf(file, j.watched.column);
            if (c == 0) {
                j.state = ColumnState::NoColumn;
            } else if (file.nRows <= parameters.nPEits) {
                j.state = ColumnState::TooShort;
            } else {
                judged.push_back(&j);
                columns.push_back(c);
            }
        }
        if (judged.empty())
            continue;
        const model::ReadFile sub = withColumns(file, columns);
        const model::StabilityResult result = AnalyseStability(sub, parameters, limits);
        for (std::size_t k = 0; k < judged.size(); ++k) {
            ColumnJudgement &j = *judged[k];
            const auto c = static_cast<int32_t>(k) + 2;
            // The cell of the latest iteration says what the trend's range there is.
            const auto &cells = result.Cells.at(static_cast<std::size_t>(c));
            const model::ResultCell &cell = cells[model::kCells - 1];
            if (cells[0].kind == model::RangeKind::TooLarge || !columnFinite(result, c)) {
                j.state = ColumnState::TooLarge;
            } else if (cell.kind == model::RangeKind::AllZero) {
                // A trend of 0 that never moved within the window is as stable as can be.
                j.state = ColumnState::StableZero;
            } else if (cell.kind != model::RangeKind::Ranged) {
                // One that only passes 0 here has no relative range to judge.
                j.state = ColumnState::NoRelativeRange;
            } else {
                j.relRange = cell.relRange;
                j.state = cell.band <= rule.range ? ColumnState::Stable : ColumnState::Outside;
            }
        }
    }
    out.holds = !out.columns.empty() &&
                std::all_of(out.columns.begin(), out.columns.end(), [](const ColumnJudgement &j) {
                    return j.state == ColumnState::Stable || j.state == ColumnState::StableZero;
                });
    return out;
}

namespace {

std::string rangeText(const StopRule &rule, const model::MonParmTexts &boxes)
{
    const auto r = static_cast<std::size_t>(std::clamp(rule.range, 0, model::kRanges - 1));
    return std::string(trimmed(boxes.pct[r])) + "%";
}

} // namespace

std::string ruleText(const StopRule &rule, const model::MonParmTexts &boxes)
{
    std::string names;
    for (const WatchedColumn &w : rule.columns)
        names += (names.empty() ? "" : ", ") + w.column;
    return names + " within " + rangeText(rule, boxes) + " over " +
           std::to_string(boxCount(boxes.PEits)) + " iterations";
}

std::string judgementText(const RuleJudgement &judgement, const StopRule &rule,
                          const model::MonParmTexts &boxes)
{
    const std::string range = rangeText(rule, boxes);
    std::string text;
    for (const ColumnJudgement &j : judgement.columns) {
        std::string line = j.watched.column + ": ";
        switch (j.state) {
        case ColumnState::Stable:
            line += model::RoundSig2(j.relRange * 100) + "% (within " + range + ")";
            break;
        case ColumnState::StableZero:
            line += "0% (all 0 over the window)";
            break;
        case ColumnState::Outside:
            line += model::RoundSig2(j.relRange * 100) + "% (not within " + range + ")";
            break;
        case ColumnState::NoRelativeRange:
            line += "no relative range (its trend is 0 at iteration " + std::to_string(j.iteration) + ")";
            break;
        case ColumnState::TooLarge:
            line += "values too large to average";
            break;
        case ColumnState::TooShort:
            line += std::to_string(j.iteration) + " iterations so far, more than " +
                    std::to_string(boxCount(boxes.PEits)) + " needed";
            break;
        case ColumnState::NoDataSet:
            line += "no data set " + j.watched.dataSet + " in the case (yet)";
            break;
        case ColumnState::NoColumn:
            line += "no such column in " + j.watched.dataSet;
            break;
        }
        text += (text.empty() ? "" : "\r\n") + line;
    }
    return text;
}

} // namespace korvane::analysis
