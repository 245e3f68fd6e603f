// The results table as csv: read back, every field is the number the table shows, at full
// precision.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "model/AnalysisTables.h"
#include "model/NumberTexts.h"
#include "model/ResultsCsv.h"
#include "model/ResultsTable.h"
#include "analysis/StabilityAnalysis.h"

using namespace korvane::model;

namespace {

// Columns 1..n of a data set, analysed with ranges 1, 1.8, 3.2, 5.7, 10.
DataSet analysed(const std::string &kind, const std::vector<std::string> &titles,
                 const std::vector<std::vector<double>> &columns, int16_t N, int16_t L)
{
    DataSet d;
    d.sCSVkind = kind;
    d.nCols = static_cast<int32_t>(columns.size());
    d.nRows = static_cast<int32_t>(columns[0].size());
    // Every row counts as read, so the analysis sees the whole column.
    d.nRowsRead = d.nRows;
    d.nMAits = N;
    d.nPEits = L;
    // The applied ranges match the BandLimits given to the analysis below.
    d.PctApplied = {1, 1.8f, 3.2f, 5.7f, 10};
    // Titles are indexed from 1, so entry 0 stays empty; each title is paired with its column
    // number as text.
    d.ColTitle.assign(static_cast<std::size_t>(d.nCols) + 1, {});
    for (std::size_t c = 0; c < titles.size(); ++c)
        d.ColTitle[c + 1] = {titles[c], std::to_string(c + 1)};
    d.RawVal.recreate(d.nCols, d.nRows);
    for (int32_t c = 1; c <= d.nCols; ++c)
        for (int32_t r = 1; r <= d.nRows; ++r)
            d.RawVal.at(c, r) = columns[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)];
    // The analysis tables must be sized to the data before AnalyseStability writes into them.
    recreateAnalysisTables(d);
    korvane::analysis::AnalyseStability(d, BandLimits({1, 1.8, 3.2, 5.7, 10}));
    return d;
}

// Splits one csv line: a doubled quote inside quotes gives one quote, other quotes toggle quoting,
// and only commas outside quotes split; the last field is always added, so "a," gives two fields.
std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> out;
    std::string f;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            f += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.push_back(f);
            f.clear();
        } else {
            f += c;
        }
    }
    out.push_back(f);
    return out;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops each newline, so a final newline adds no empty line.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::vector<double> settling(int n, double end, double amplitude, double period)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = end + amplitude * std::exp(-i / (n / 6.0)) * std::sin(i / period);
    return v;
}

// A value that never settles: it stays within a band of about 8 % of its mean.
std::vector<double> restless(int n, double mean)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = mean * (1 + 0.04 * std::sin(i / 70.0));
    return v;
}

std::vector<double> counting(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i + 1;
    return v;
}

} // namespace

TEST(ResultsCsv, ReadsBackToTheShownCells)
{
    // The titles hold a comma and quotes, so the title field must be quoted when written.
    DataSet d = analysed("resid", {"Time (s)", "Ux, inlet", "p \"rgh\""},
                         {counting(3000), settling(3000, 0.42, 0.3, 40), restless(3000, -3.1e-5)},
                         50, 500);
    int32_t titleWidth = 0;
    // makeResultsTable fills CellText, which the checks below compare with the csv.
    makeResultsTable(d, titleWidth);   // pads the cells as the window shows them
    const std::vector<std::string> rows = lines(resultsTableCsv(d));
    ASSERT_EQ(rows.size(), 3u); // the header and the two analysed columns (Time is column 1)

    const std::vector<std::string> header = fields(rows[0]);
    // 22 fields are the title and seven groups of iteration, value and percent.
    ASSERT_EQ(header.size(), 22u);
    EXPECT_EQ(header[0], "title");
    EXPECT_EQ(header[1], "L iteration");
    EXPECT_EQ(header[2], "L value");
    EXPECT_EQ(header[3], "L % stable");
    EXPECT_EQ(header[4], "1st 10% iteration");
    EXPECT_EQ(header[16], "1st 1% iteration");
    EXPECT_EQ(header[19], "last iteration");
    EXPECT_EQ(header[21], "last % stable");

    int reached = 0, notReached = 0;
    for (int32_t c = 2; c <= 3; ++c) {
        // Row 0 is the header and column 2 is the first analysed column, so column c is on line
        // c-1.
        const std::vector<std::string> row = fields(rows[static_cast<std::size_t>(c) - 1]);
        ASSERT_EQ(row.size(), 22u) << rows[static_cast<std::size_t>(c) - 1];
        EXPECT_EQ(row[0], d.ColTitle[static_cast<std::size_t>(c)][0]);
        for (int k = 0; k < 7; ++k) {
            std::string cell = d.CellText[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
            const std::size_t first = cell.find_first_not_of(' ');
            // Cells are padded for the window; trimming leaves the bare text, or nothing for a
            // cell that was never reached.
            cell = first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') + 1 - first);
            const std::string &it = row[1 + 3 * k], &value = row[2 + 3 * k], &pct = row[3 + 3 * k];
            if (cell.empty()) {
                EXPECT_TRUE(it.empty() && value.empty() && pct.empty()) << c << " " << k;
                ++notReached;
                continue;
            }
            ++reached;
            // The shown cell is "<value>_<pct>%at<it>i" with the numbers rounded for the eye.
            const double percent = std::stod(pct);
            // A percent of 0 shows as "0", not as RoundSig2's "0.".
            EXPECT_EQ(cell, RoundSig4(std::stod(value)) + "_" +
                                (percent == 0 ? std::string("0") : RoundSig2(percent)) + "%at" + it + "i");
            // Full precision: the field reads back to the analysis's double.
            const int32_t iteration = std::stoi(it);
            // Exact equality holds only if the value field was written at full precision; it is
            // the moving average at that iteration.
            EXPECT_EQ(std::stod(value), d.MAval.at(c, iteration));
            EXPECT_EQ(std::stod(pct), d.RelRange.at(c, iteration) * 100);
        }
    }
    // Both branches above must have run, so the columns are chosen to reach some ranges and miss
    // others.
    EXPECT_GT(reached, 6);
    EXPECT_GT(notReached, 0);
}

TEST(ResultsCsv, LeavesOutWhatTheTableLeavesOut)
{
    // A force file: columns 11..13 and 17..19 have no line in the table.
    std::vector<std::string> titles{"Time (s)"};
    std::vector<std::vector<double>> columns{counting(600)};
    for (int c = 2; c <= 19; ++c) {
        titles.push_back("F" + std::to_string(c));
        columns.push_back(settling(600, c, 0.5, 20));
    }
    // 600 rows leave room for a moving average of 10 and a window of 100.
    DataSet d = analysed("force", titles, columns, 10, 100);
    const std::vector<std::string> rows = lines(resultsTableCsv(d));
    std::vector<std::string> listed;
    for (std::size_t r = 1; r < rows.size(); ++r)
        listed.push_back(fields(rows[r])[0]);
    EXPECT_EQ(listed, (std::vector<std::string>{"F8", "F9", "F10", "F14", "F15", "F16"}));
}
