/*
 * Turns a typed watch list into watched columns, judges a stop rule against the data sets as read,
 * and writes the texts that show a rule and its judgement. judgeStopRule first makes one judgement
 * per watched column of every set, in the NoDataSet state. For each data set it then settles the
 * "below" and "known within" conditions directly, and copies the "within the range" columns into a
 * smaller file that AnalyseStability runs over once; the last result cell of each such column
 * decides its state. A set holds when it has at least one column and every column passes, and the
 * first such set is kept. The text functions read the rule and the judgement back, grouping
 * columns that share a limit or a tolerance.
 */
#include "analysis/StopRule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <system_error>

#include "model/CsvKinds.h"
#include "model/NumberTexts.h"
#include "analysis/StabilityAnalysis.h"

namespace korvane::analysis {
namespace {

// Drops only spaces and tabs at both ends; newlines and other blanks stay. The view points into
// the same characters as s.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A box's text as a whole count: 0 when model::boxValue gives no value, rounded to the nearest
// whole number, then clamped to the int16_t range before the cast ("499.6" gives 500, "1e9" gives
// 32767).
int16_t boxCount(const std::string &text)
{
    const double v = model::boxValue(text).value_or(0);
    return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// Titles are searched from column 2 up to nCols or the end of ColTitle, whichever comes first; the
// first match wins when titles repeat. 0 means no match, which judgeStopRule reads as NoColumn.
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
    // The kind is set to model::kResidKind, whose analysed columns decide which columns
    // AnalyseStability evaluates in this copy.
    model::ReadFile sub;
    sub.origin = file.origin;
    sub.sCSVfile = file.sCSVfile;
    sub.sCSVkind = std::string(model::kResidKind);
    sub.nRows = sub.nRowsRead = file.nRows;
    // One column per watched column plus column 1 for the time; ColTitle gets one more entry
    // because index 0 is unused.
    sub.nCols = static_cast<int32_t>(columns.size()) + 1;
    sub.ColTitle.resize(static_cast<std::size_t>(sub.nCols) + 1);
    sub.RawVal.recreate(sub.nCols, sub.nRows);
    // Maps a column of the copy to its source column: index 0 is unused, 1 is the time, then the
    // watched columns in order. Watched column k therefore lands at column k + 2, which
    // judgeStopRule relies on when it reads the results.
    std::vector<int32_t> from{0, 1};
    from.insert(from.end(), columns.begin(), columns.end());
    for (int32_t c = 1; c <= sub.nCols; ++c) {
        const int32_t f = from[static_cast<std::size_t>(c)];
        sub.ColTitle[static_cast<std::size_t>(c)] = file.ColTitle[static_cast<std::size_t>(f)];
        // Rows run from 1 to nRows; a column listed twice is copied twice.
        for (int32_t r = 1; r <= sub.nRows; ++r)
            sub.RawVal.at(c, r) = file.RawVal.at(f, r);
    }
    return sub;
}

} // namespace

// std::to_chars without a format gives the shortest text that reads back as the same double (1e-5
// gives "1e-05"); 40 characters hold any double.
std::string limitText(double value)
{
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

WatchList parseWatchList(std::string_view text)
{
    static const std::string example = " (for example forceCoeffs/coefficient.dat:Cd,Cl or "
                                       "\"log.simpleFoam: residuals:p_initial<1e-5\")";
    WatchList list;
    // Every error clears the columns, so a failed list never carries part of the text.
    auto fail = [&](std::string why) {
        list.error = std::move(why);
        list.columns.clear();
        return list;
    };
    // Carried from item to item: an item without ':' takes the data set of the last item that
    // named one.
    std::string dataSet;   // of the item before
    while (true) {
        // With no comma left, substr takes the rest of the text, which makes this item the last
        // one.
        const std::size_t comma = text.find(',');
        const std::string_view item = trimmed(text.substr(0, comma));
        const std::string quotedItem = "'" + std::string(item) + "'";
        // Catches ",," and a trailing comma, and an empty text as a whole.
        if (item.empty())
            return fail("an empty item: name DATASET:COLUMN between the commas" + example);
        // "COLUMN<VALUE": the column must be below the value.
        std::string_view named = item;
        std::optional<double> below;
        std::optional<double> knownWithin;
        const std::size_t tilde = item.rfind('~');
        const std::size_t lastColon = item.rfind(':');
        // '~' counts only after the last ':' and when the item has no '<', so a '~' inside a data
        // set name is kept ("a:Cd~0.5%": '~' at 4 is after ':' at 1).
        if (tilde != std::string_view::npos && (lastColon == std::string_view::npos || tilde > lastColon) &&
            item.find('<') == std::string_view::npos) {
            // "COLUMN~PERCENT%": the column's mean must be known within ±PERCENT %.
            named = trimmed(item.substr(0, tilde));
            std::string_view value = trimmed(item.substr(tilde + 1));
            const bool percent = !value.empty() && value.back() == '%';
            if (percent)
                value = trimmed(value.substr(0, value.size() - 1));
            if (value.empty())
                return fail(quotedItem + " has no percentage after '~' (COLUMN~0.5% for its mean known "
                                         "within ±0.5 %)" + example);
            double v = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            // The whole text must parse to a finite number above 0: "0.5%" gives 0.5, while "0%"
            // fails. std::from_chars takes no leading '+', so "+0.5%" is refused here.
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !std::isfinite(v) || !(v > 0))
                return fail("'" + std::string(trimmed(item.substr(tilde + 1))) + "' after '~' in " + quotedItem +
                            " is no percentage above 0 (COLUMN~0.5% for its mean known within ±0.5 %)" + example);
            // A number without '%' is refused, and the message spells out the form with '%'.
            if (!percent)
                return fail(quotedItem + " needs '%' after its percentage ('" + std::string(named) + "~" +
                            std::string(value) + "%' for its mean known within ±" + std::string(value) + " %)" +
                            example);
            knownWithin = v;
        } else if (const std::size_t less = item.find('<'); less != std::string_view::npos) {
            named = trimmed(item.substr(0, less));
            std::string_view value = trimmed(item.substr(less + 1));
            if (value.empty())
                return fail(quotedItem + " has no value after '<'" + example);
            // The '+' is stripped because std::from_chars rejects it ("<+1e-5" reads 1e-5).
            // Negative limits are accepted.
            if (value.front() == '+')
                value.remove_prefix(1);
            double v = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !std::isfinite(v))
                return fail("'" + std::string(trimmed(item.substr(less + 1))) + "' after '<' in " + quotedItem +
                            " is no number" + example);
            below = v;
        }
        // The last ':' splits the item, so "log.simpleFoam: residuals:p_initial" gives the data
        // set "log.simpleFoam: residuals" and the column "p_initial".
        const std::size_t colon = named.rfind(':');
        std::string column;
        if (colon == std::string_view::npos) {
            if (dataSet.empty())
                return fail(quotedItem + " names no data set: the first column needs one, "
                                         "DATASET:COLUMN" + example);
            column = std::string(named);
            double v = 0;
            // An item that reads wholly as a number is refused as a column: "a:x<1,5" splits into
            // "a:x<1" and "5", and "5" would otherwise become a column.
            if (const auto r = std::from_chars(column.data(), column.data() + column.size(), v);
                !column.empty() && r.ec == std::errc() && r.ptr == column.data() + column.size())
                return fail(quotedItem + " is a number, not a column: items are split at commas, and "
                                         "values are written with a point (1.5)" + example);
        } else {
            dataSet = std::string(trimmed(named.substr(0, colon)));
            column = std::string(trimmed(named.substr(colon + 1)));
            if (dataSet.empty())
                return fail(quotedItem + " names no data set before ':'" + example);
        }
        if (column.empty())
            return fail(quotedItem + " names no column" + example);
        WatchedColumn w{dataSet, std::move(column), below, knownWithin};
        // An item equal in data set, column and both limits to an earlier one is kept once. The
        // same column with another limit is kept as a separate condition.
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
    // The typed values are used as both the asked and the applied lengths, so the window is never
    // shortened for a short data set.
    parameters.nMAits = parameters.nMAitsApplied = boxCount(boxes.MAits);
    parameters.nPEits = parameters.nPEitsApplied = boxCount(boxes.PEits);
    const model::BandLimits limits(model::rangePercents(boxes));

    RuleJudgement out;
    // Each judgement keeps NoDataSet when dataSets has no data set of its name, because the loop
    // below only touches matching names.
    const std::vector<std::vector<WatchedColumn>> sets = ruleSets(rule);
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (const WatchedColumn &w : sets[s]) {
            ColumnJudgement j{w, ColumnState::NoDataSet};
            j.set = s;
            out.columns.push_back(std::move(j));
        }

    // Each data set is analysed once, for all its watched columns.
    for (const auto &[name, file] : dataSets) {
        std::vector<ColumnJudgement *> judged;
        std::vector<int32_t> columns;
        for (ColumnJudgement &j : out.columns) {
            if (j.watched.dataSet != name)
                continue;
            // The iteration is the row count, with a negative count taken as 0; out.iteration is
            // the largest among data sets that have a watched column.
            j.iteration = std::max(file.nRows, 0);
            out.iteration = std::max(out.iteration, j.iteration);
            const int32_t c = columnOf(file, j.watched.column);
            // The checks run in this order: a missing column first, then "known within", then
            // "below", and only then the window analysis.
            if (c == 0) {
                j.state = ColumnState::NoColumn;
            } else if (j.watched.knownWithin) {
                const auto rows = static_cast<std::size_t>(std::max(file.nRows, 0));
                StatisticsOptions options;
                if (const auto scale = rule.scales.find(j.watched.column); scale != rule.scales.end())
                    options.scale = scale->second;
                // Row 0 is unused, so subspan(1, rows) gives rows 1..nRows. The scale is looked up
                // by column name alone, whatever the data set.
                const std::span<const double> times = file.RawVal.column(1).subspan(1, rows);
                j.stats = columnStatistics(file.RawVal.column(c).subspan(1, rows), times, options);
                // cutTime keeps its default of kNoFigure unless the mean is finite and the cut row
                // lies within the rows.
                if (std::isfinite(j.stats.mean) && j.stats.cutRow < rows)
                    j.cutTime = times[j.stats.cutRow];
                // The tolerance is typed in percent, so 0.5 becomes a fraction of 0.005 here.
                j.state = meanKnownWithin(j.stats, *j.watched.knownWithin / 100) ? ColumnState::Known
                                                                                  : ColumnState::NotKnown;
            } else if (j.watched.below) {
                // The value at the latest row (missing values were carried forward when read).
                if (file.nRows < 1) {
                    j.state = ColumnState::NoRows;
                } else {
                    j.value = file.RawVal.at(c, file.nRows);
                    // A NaN value compares false, so it ends as NotBelow.
                    j.state = j.value < *j.watched.below ? ColumnState::Below : ColumnState::NotBelow;
                }
            } else if (file.nRows <= parameters.nPEits) {
                j.state = ColumnState::TooShort;
            } else {
                judged.push_back(&j);
                columns.push_back(c);
            }
        }
        // A data set with no window columns is not analysed at all.
        if (judged.empty())
            continue;
        const model::ReadFile sub = withColumns(file, columns);
        const model::StabilityResult result = AnalyseStability(sub, parameters, limits);
        for (std::size_t k = 0; k < judged.size(); ++k) {
            ColumnJudgement &j = *judged[k];
            // Watched column k sits at column k + 2 of the copy, after the unused index 0 and the
            // time column.
            const auto c = static_cast<int32_t>(k) + 2;
            // The cell of the latest iteration says what the trend's range there is.
            const auto &cells = result.Cells.at(static_cast<std::size_t>(c));
            // The last of the kCells cells is that of the latest iteration. TooLarge is checked on
            // the first cell and on the whole trend line through columnFinite.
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
                // The rule's range is a box index, smallest range first, so a band at or below
                // that index passes.
                j.state = cell.band <= rule.range ? ColumnState::Stable : ColumnState::Outside;
            }
        }
    }
    // The loop stops at the first set that holds. A set with no judgements never sets `any`, so it
    // never holds.
    for (std::size_t s = 0; s < sets.size() && !out.holds; ++s) {
        bool any = false, all = true;
        for (const ColumnJudgement &j : out.columns) {
            if (j.set != s)
                continue;
            any = true;
            all = all && (j.state == ColumnState::Stable || j.state == ColumnState::StableZero ||
                          j.state == ColumnState::Below || j.state == ColumnState::Known);
        }
        if (any && all) {
            out.holds = true;
            out.holdingSet = s;
        }
    }
    return out;
}

std::vector<std::vector<WatchedColumn>> ruleSets(const StopRule &rule)
{
    // The first set is always rule.columns, even when it is empty.
    std::vector<std::vector<WatchedColumn>> sets{rule.columns};
    sets.insert(sets.end(), rule.otherSets.begin(), rule.otherSets.end());
    return sets;
}

std::vector<WatchedColumn> allWatched(const StopRule &rule)
{
    std::vector<WatchedColumn> all;
    // Duplicates across sets are dropped by full equality, and each column keeps the place of its
    // first occurrence.
    for (const std::vector<WatchedColumn> &set : ruleSets(rule))
        for (const WatchedColumn &w : set)
            if (std::find(all.begin(), all.end(), w) == all.end())
                all.push_back(w);
    return all;
}

namespace {

std::string rangeText(const StopRule &rule, const model::MonParmTexts &boxes)
{
    // The range index is clamped to 0..kRanges - 1, so an index out of range still picks a box;
    // the box's text is trimmed and "%" appended.
    const auto r = static_cast<std::size_t>(std::clamp(rule.range, 0, model::kRanges - 1));
    return std::string(trimmed(boxes.pct[r])) + "%";
}

// A value beside its limit: four significant digits ("3.162e-06", "0.0001234"), or all it takes
// to tell it from the limit.
std::string valueText(double value, double limit)
{
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
    std::string shown(text, r.ptr);
    // When four digits read the same as the limit but the values differ, the full text is shown
    // instead: 1.00004e-05 against 1e-05 shows "1e-05" at four digits, so "1.00004e-05" is
    // returned.
    return shown == limitText(limit) && value != limit ? limitText(value) : shown;
}

} // namespace

namespace {

// The conditions of one set: "Cd, Cl within 1% over 500 iterations and p_initial below 1e-05 and
// Cd known within ±0.5 % (95 %)".
std::string setText(const std::vector<WatchedColumn> &columns, const StopRule &rule, const model::MonParmTexts &boxes)
{
    std::string stable;
    std::vector<std::pair<double, std::string>> below;   // columns by limit, in the order given
    std::vector<std::pair<std::string, std::string>> known;   // columns by tolerance (and scale)
    for (const WatchedColumn &w : columns) {
        if (w.knownWithin) {
            const auto scale = rule.scales.find(w.column);
            const std::string tolerance = "within ±" + limitText(*w.knownWithin) + " %" +
                                          (scale == rule.scales.end() ? "" : " of " + limitText(scale->second));
            // Columns whose tolerance texts match, with the same scale text too, share one clause.
            auto same = std::find_if(known.begin(), known.end(), [&](const auto &k) { return k.first == tolerance; });
            if (same == known.end())
                known.emplace_back(tolerance, w.column);
            else
                same->second += ", " + w.column;
            continue;
        }
        if (!w.below) {
            stable += (stable.empty() ? "" : ", ") + w.column;
            continue;
        }
        // "below" columns share a clause only when their limits are exactly equal doubles.
        auto same = std::find_if(below.begin(), below.end(), [&](const auto &b) { return b.first == *w.below; });
        if (same == below.end())
            below.emplace_back(*w.below, w.column);
        else
            same->second += ", " + w.column;
    }
    std::string text;
    // The range clause is written when there are range columns, and also for a set with no
    // conditions at all, which gives a clause with no column names.
    if (!stable.empty() || (below.empty() && known.empty()))
        text = stable + " within " + rangeText(rule, boxes) + " over " + std::to_string(boxCount(boxes.PEits)) +
               " iterations";
    // "below" clauses come after the range clause and "known within" clauses last, each group in
    // the order its first column was given.
    for (const auto &[limit, names] : below)
        text += (text.empty() ? "" : " and ") + names + " below " + limitText(limit);
    for (const auto &[tolerance, names] : known)
        text += (text.empty() ? "" : " and ") + names + " known " + tolerance + " (95 %)";
    return text;
}

std::string percentText(double v)
{
    char text[40];
    // Two significant digits in the general format.
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 2);
    return std::string(text, r.ptr);
}

// Where a "known within" column stands: "0.32051 ± 0.00042 (±0.13 %, within ±0.5 %)",
// "transient (not known yet: ...)".
std::string knownText(const ColumnJudgement &j)
{
    const ColumnStatistics &s = j.stats;
    const std::string tolerance = "±" + limitText(*j.watched.knownWithin) + " %";
    const bool stationary = s.state == StatState::Stable || s.state == StatState::Oscillating;
    // Only a Stable or Oscillating column with a finite mean gets figures; any other gets its
    // state and the reason it is not known yet.
    if (!stationary || !std::isfinite(s.mean))
        return stateText(s) + ", not known within " + tolerance + " yet: " + reasonText(s);
    const std::string interval = meanIntervalText(s) + " (95 %, n_eff " + limitText(std::floor(s.nEff));
    // A scale that is not above 0, NaN included, leaves no tolerance to compare with.
    if (!(s.scale > 0))
        return interval + "): the mean is 0, so its tolerance needs the column's scale (--scale " + j.watched.column +
               "=VALUE)";
    // The half-width as a percent of the scale: 0.00042 against 0.32051 gives 0.131 %, shown as
    // "±0.13 %".
    const std::string relative = "±" + percentText(100 * s.halfWidth / s.scale) + " %";
    // Too few effective samples is reported before the tolerance, whatever the relative width.
    if (s.nEff < kKnownMinNEff)
        return interval + ", " + limitText(kKnownMinNEff) + " needed: " + relative + ")";
    return interval + ": " + relative + (j.state == ColumnState::Known ? ", within " : ", not within ") + tolerance +
           ")";
}

} // namespace

std::string ruleText(const StopRule &rule, const model::MonParmTexts &boxes)
{
    std::string text;
    for (const std::vector<WatchedColumn> &set : ruleSets(rule))
        text += (text.empty() ? "" : ", or ") + setText(set, rule, boxes);
    return text;
}

std::string knownMeansText(const RuleJudgement &judgement)
{
    if (!judgement.holdingSet)
        return {};
    std::string text;
    for (const ColumnJudgement &j : judgement.columns) {
        // Only the Known columns of the holding set are listed.
        if (j.set != *judgement.holdingSet || j.state != ColumnState::Known)
            continue;
        const ColumnStatistics &s = j.stats;
        std::string line = j.watched.column + " = " + meanIntervalText(s) + " (95 %, n_eff " +
                           limitText(std::floor(s.nEff)) + "), ";
        // A cut row of 0 means no rows were dropped; otherwise the time of the first kept row is
        // shown.
        line += s.cutRow == 0 ? std::string("no transient cut") : "transient cut at " + limitText(j.cutTime);
        // The drift is shown in percent when it is finite, and otherwise as the raw slope per 1000
        // iterations.
        line += ", drift " + (std::isfinite(s.driftPer1000) ? percentText(s.driftPer1000) + " %/1000 it"
                                                            : percentText(s.slope * 1000) + "/1000 it");
        text += (text.empty() ? "" : "; ") + line;
    }
    return text;
}

std::string judgementText(const RuleJudgement &judgement, const StopRule &rule,
                          const model::MonParmTexts &boxes)
{
    const std::string range = rangeText(rule, boxes);
    std::string text;
    for (std::size_t k = 0; k < judgement.columns.size(); ++k) {
        const ColumnJudgement &j = judgement.columns[k];
        // Sets after the first are told apart by a line "or".
        if (k > 0 && j.set != judgement.columns[k - 1].set)
            text += "\r\nor";
        std::string line = j.watched.column + ": ";
        switch (j.state) {
        case ColumnState::Stable:
            // relRange is a fraction, so 0.0042 shows as "0.42%" after rounding to two significant
            // digits.
            line += model::RoundSig2(j.relRange * 100) + "% (within " + range + ")";
            break;
        case ColumnState::StableZero:
            line += "0% (all 0 over the window)";
            break;
        case ColumnState::Outside:
            line += model::RoundSig2(j.relRange * 100) + "% (not within " + range + ")";
            break;
        case ColumnState::NoRelativeRange:
            // The iteration shown is the data set's row count.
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
        case ColumnState::Below:
            line += valueText(j.value, *j.watched.below) + " (below " + limitText(*j.watched.below) + ")";
            break;
        case ColumnState::NotBelow:
            line += valueText(j.value, *j.watched.below) + " (not below " + limitText(*j.watched.below) + ")";
            break;
        case ColumnState::NoRows:
            line += "no rows in " + j.watched.dataSet + " yet";
            break;
        case ColumnState::Known:
        case ColumnState::NotKnown:
            line += knownText(j);
            break;
        }
        text += (text.empty() ? "" : "\r\n") + line;
    }
    return text;
}

} // namespace korvane::analysis
