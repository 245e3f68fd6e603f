/*
 * Parses the statistics options of the stability command and turns each analysed data set into a
 * printed table and into csv rows. parseStatsOption consumes one argument, and its value when it
 * takes one, into StatsOptions, and checkStatsOptions rejects --from or --scale when no output is
 * asked for. StatsReport::add computes each column's statistics, keeps that data set's csv rows
 * (replacing any from an earlier call with the same name) and prints either the full table or, in
 * a follow after the first call for a name, only the lines of columns whose state changed.
 * writeCsv then writes all kept rows in one file, in the order the data sets first came.
 */
#include "cli/StatisticsOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "analysis/ColumnStatistics.h"
#include "common/TextFile.h"
#include "model/CsvKinds.h"

namespace korvane::cli {

namespace {

using analysis::ColumnStatistics;

// Shortest text that reads back as the same number, with a point; empty for no figure.
std::string fullNumber(double v)
{
    // Infinite and NaN figures become an empty csv cell rather than "inf" or "nan".
    if (!std::isfinite(v))
        return {};
    char buf[40];
    // Plain std::to_chars gives the shortest text that parses back to the same double, well under
    // 40 characters, for example 0.1 gives "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}


// A csv field, quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string &text)
{
    // Text without a comma, quote or line end goes out unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        // Each quote inside the field is doubled, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// A finite mean is the test for whether a column has figures at all; without it, the table shows
// "-" and the csv leaves the cut row, the scale and the other figures empty.
bool hasMean(const ColumnStatistics &s)
{
    return std::isfinite(s.mean);
}

std::string padded(const std::string &text, std::size_t width)
{
    // Widths count characters, not bytes ("±" is two bytes).
    std::size_t chars = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the two bytes 0xC2
    // 0xB1 of "±" count as one character.
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    // Text already as wide as the width, or wider, gets no padding and is not cut.
    return text + std::string(width > chars ? width - chars : 0, ' ');
}

} // namespace

// True means the argument belonged to these options, even when `problem` was set; false leaves i
// untouched for other parsers. i moves onto the value only when one is present.
bool parseStatsOption(const std::vector<std::string> &args, std::size_t &i, StatsOptions &o,
                      std::optional<std::string> &problem)
{
    const std::string &arg = args[i];
    if (arg == "--stats") {
        o.table = true;
        return true;
    }
    if (arg != "--stats-csv" && arg != "--from" && arg != "--scale")
        return false;
    // An empty next argument counts as missing; a value starting with '-' is taken as given.
    if (i + 1 == args.size() || args[i + 1].empty()) {
        problem = arg + (arg == "--stats-csv" ? " needs a file name"
                         : arg == "--from"    ? " needs an iteration (the first one kept)"
                                              : " needs COLUMN=VALUE, for example Cl=0.5");
        return true;
    }
    const std::string &value = args[++i];
    if (arg == "--stats-csv") {
        o.csv = value;
        return true;
    }
    const auto number = [](std::string_view text) -> std::optional<double> {
        double v = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be one finite number: "12x", "inf" and "nan" are refused.
        // std::from_chars ignores the locale, so the decimal separator is always '.'.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
            return std::nullopt;
        return v;
    };
    if (arg == "--from") {
        o.from = number(value);
        if (!o.from)
            problem = "--from needs a number (the first iteration kept); got '" + value + "'";
        return true;
    }
    // The last '=' splits, so a title containing '=' keeps it: "a=b=2" gives column "a=b" with
    // scale 2.
    const std::size_t equals = value.rfind('=');
    const auto scale = equals == std::string::npos ? std::nullopt
                                                   : number(std::string_view(value).substr(equals + 1));
    // equals == 0 means an empty column name; !(*scale > 0) refuses 0 and negative scales.
    if (equals == 0 || !scale || !(*scale > 0)) {
        problem = "--scale needs COLUMN=VALUE with a number above 0, for example Cl=0.5; got '" +
                  value + "'";
        return true;
    }
    // A column given twice keeps its later scale.
    o.scales[value.substr(0, equals)] = *scale;
    return true;
}

std::optional<std::string> checkStatsOptions(const StatsOptions &o)
{
    if ((o.from || !o.scales.empty()) && !o.any())
        return std::string("--from and --scale go with --stats or --stats-csv");
    return std::nullopt;
}

void StatsReport::add(const model::DataSet &data, const std::string &name, std::ostream &out)
{
    // Nothing is computed when neither the table nor the csv is asked for, or when there are no
    // rows or columns.
    if (!o_.any() || data.nRows < 1 || data.RawVal.cols() < 1)
        return;
    const auto rows = static_cast<std::size_t>(data.nRows);
    // Column 1 gives the times; in it and in every analysed column, element 0 is skipped and the
    // next nRows values are used.
    const std::span<const double> times = data.RawVal.column(1).subspan(1, rows);
    analysis::StatisticsOptions options;
    if (o_.from) {
        std::size_t r = 0;
        // The first row whose time is at least --from; the negated test also passes over NaN
        // times. Example: times 10, 20, 30 with --from 15 give options.from = 1; with no such time
        // it is rows.
        while (r < rows && !(times[r] >= *o_.from))
            ++r;
        options.from = r;
    }

    struct Line {
        std::string column, state, cut, mean, relative, nEff, drift, period, reason;
    };
    // Tested before operator[] below, which inserts the name and would make every call look like a
    // repeat.
    const bool firstTime = told_.find(name) == told_.end();
    std::map<std::string, Told> &told = told_[name];
    std::vector<std::string> changes;
    std::vector<Line> lines;
    std::vector<std::string> csvRows;
    const model::ColumnRange columns = model::analysedColumns(data.sCSVkind, data.nCols);
    // The last column is limited by the analysed range, the matrix's columns and the titles
    // present, so the titles are never read past their end.
    const int32_t last = std::min({columns.last, data.RawVal.cols(),
                                   static_cast<int32_t>(data.ColTitle.size()) - 1});
    for (int32_t c = columns.first; c <= last; ++c) {
        const std::string &title = data.ColTitle[static_cast<std::size_t>(c)][0];
        const auto scale = o_.scales.find(title);
        options.scale = scale == o_.scales.end() ? std::nullopt : std::optional(scale->second);
        const ColumnStatistics s =
            analysis::columnStatistics(data.RawVal.column(c).subspan(1, rows), times, options);
        // A change line is queued for a column this data set has not reported yet, or whose state
        // differs from the one last reported; an unchanged state adds nothing.
        if (const auto before = told.find(title);
            before == told.end() || before->second.state != static_cast<int>(s.state)) {
            // The time of the last row stamps the change.
            changes.push_back(title + (name.empty() ? std::string() : " of " + name) + " at " +
                              analysis::figureText(times.back(), 15) + ": " +
                              (before == told.end() ? std::string() : before->second.text + " -> ") +
                              analysis::stateText(s) + " (" + analysis::reasonText(s) + ")");
            told[title] = {static_cast<int>(s.state), analysis::stateText(s)};
        }
        const bool figures = hasMean(s);
        // A cut row past the data gives NaN here and so an empty cut_time cell.
        const double cutTime = figures && s.cutRow < rows ? times[s.cutRow] : NAN;
        // The cut row is shown counted from 1, and the half-width as a percentage of the scale
        // only for a scale above 0, for example half-width 0.002 with scale 0.5 gives "0.4 %".
        lines.push_back({title, analysis::stateText(s),
                         figures ? analysis::figureText(static_cast<double>(s.cutRow + 1), 15) : "-",
                         figures ? analysis::meanIntervalText(s) : "-",
                         figures && s.scale > 0 ? analysis::figureText(100 * s.halfWidth / s.scale, 2) + " %" : "-",
                         figures ? analysis::figureText(std::floor(s.nEff), 15) : "-",
                         std::isfinite(s.driftPer1000) ? analysis::figureText(s.driftPer1000, 2) + " ± " +
                                                             analysis::figureText(s.driftHalfWidthPer1000, 2)
                                                       : "-",
                         analysis::figureText(s.period), analysis::reasonText(s)});
        // Cells follow the header written by writeCsv; cut_row is counted from 1 as in the table.
        csvRows.push_back(
            csvField(name) + ',' + csvField(title) + ',' + csvField(analysis::stateText(s)) + ',' +
            (figures ? std::to_string(s.cutRow + 1) : std::string()) + ',' + fullNumber(cutTime) +
            ',' + fullNumber(s.mean) + ',' + fullNumber(s.halfWidth) + ',' +
            (figures ? fullNumber(s.scale) : std::string()) + ',' + fullNumber(s.nEff) + ',' +
            fullNumber(s.driftPer1000) + ',' + fullNumber(s.period) + ',' + fullNumber(s.frequency));
    }
    // A data set keeps the place of its first call; a later call only replaces its rows.
    if (std::find(order_.begin(), order_.end(), name) == order_.end())
        order_.push_back(name);
    rows_[name] = std::move(csvRows);
    if (!o_.table)
        return;
    // In a follow, only the first call for a name prints the full table; later calls print just
    // the changes. The changes collected on the first call are not printed.
    if (o_.follow && !firstTime) {
        for (const std::string &change : changes)
            out << change << '\n';
        return;
    }

    const Line header{"column", "state", "cut row", "mean ± 95 %", "of scale", "n_eff",
                      "drift %/1000 it", "period", ""};
    // Eight widths for the eight columns; the reason has no width because it is printed on a line
    // of its own.
    std::vector<std::size_t> width(8, 0);
    const auto fields = [](const Line &l) {
        return std::vector<const std::string *>{&l.column, &l.state, &l.cut, &l.mean,
                                                &l.relative, &l.nEff, &l.drift, &l.period};
    };
    const auto chars = [](const std::string &text) {
        std::size_t n = 0;
        for (unsigned char ch : text)
            n += (ch & 0xC0) != 0x80;
        return n;
    };
    // The header goes in first so that its texts count toward the widths too.
    lines.insert(lines.begin(), header);
    for (const Line &l : lines) {
        const auto f = fields(l);
        for (std::size_t k = 0; k < f.size(); ++k)
            width[k] = std::max(width[k], chars(*f[k]));
    }
    out << "statistics" << (name.empty() ? std::string() : " of " + name) << '\n';
    const auto print = [&](const Line &l) {
        const auto f = fields(l);
        std::string text;
        for (std::size_t k = 0; k < f.size(); ++k)
            text += (k + 1 < f.size() ? padded(*f[k], width[k] + 2) : *f[k]);
        out << text << '\n';
        if (!l.reason.empty())
            out << "  " << l.reason << '\n';
    };
    for (const Line &l : lines)
        print(l);
}

// With no --stats-csv nothing is written and the call still succeeds.
bool StatsReport::writeCsv(std::ostream &out, std::ostream &err) const
{
    if (o_.csv.empty())
        return true;
    std::string text = "dataset,column,state,cut_row,cut_time,mean,half_width,scale,n_eff,"
                       "drift_per_1000,period,frequency\n";
    // rows_.at cannot miss: add gives each name in order_ an entry in rows_ in the same call.
    for (const std::string &name : order_)
        for (const std::string &row : rows_.at(name))
            text += row + '\n';
    // writeTextFile hands back a reason only when writing failed.
    if (auto reason = writeTextFile(o_.csv, text)) {
        err << "the statistics could not be written to '" << o_.csv << "': " << *reason << '\n';
        return false;
    }
    out << "statistics: " << o_.csv << '\n';
    return true;
}

} // namespace korvane::cli
