#include <gtest/gtest.h>

#include <string>

#include "model/ResultsTable.h"

using namespace korvane::model;

namespace {

DataSet dataSet(const std::string &kind, std::vector<std::string> titles)
{
    DataSet d;
    d.sCSVkind = kind;
    d.nCols = static_cast<int32_t>(titles.size());
    d.ColTitle.resize(titles.size() + 1);
    for (std::size_t c = 1; c <= titles.size(); ++c)
        d.ColTitle[c] = {titles[c - 1], std::to_string(c)};
    d.CellText.resize(titles.size() + 1);
    return d;
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

// The padded text of cell k of column c as the table shows it; empty when it has no line.
std::string shownCell(const ResultsTable &table, int32_t c, int k)
{
    for (const TableCell &cell : table.cells)
        if (cell.column == c && cell.k == k)
            return table.text.substr(static_cast<std::size_t>(cell.start),
                                     static_cast<std::size_t>(cell.length));
    return {};
}

} // namespace

TEST(ResultsTable, CellsAlignOnTheirUnderscore)
{
    DataSet d = dataSet("resid", {"Time (s)", "Ux", "p"});
    int32_t titleWidth = 8;
    d.CellText[2] = {"1.234_0.05%at500i", "", "", "2.000_3.1%at510i", "", "1.500_0.5%at700i",
                     "1.400_0.1%at900i"};
    d.CellText[3] = {"-12.35_1.2%at612i", "-12.00_9.0%at613i", "", "", "", "", "-11.00_0.9%at900i"};

    const ResultsTable table = makeResultsTable(d, titleWidth);

    // pre 6 and post 11: both cells 18 characters with "_" at position 7.
    EXPECT_EQ(shownCell(table, 2, 0), " 1.234_0.05%at500i");
    EXPECT_EQ(shownCell(table, 3, 0), "-12.35_1.2%at612i ");
    EXPECT_EQ(shownCell(table, 2, 1), spaces(17));   // an empty cell becomes spaces of the width
    EXPECT_EQ(shownCell(table, 2, 2), " ");
    EXPECT_EQ(d.CellText[2][0], "1.234_0.05%at500i"); // the analysis's cells stay as they are
    const std::string ux = std::string("  Ux") + spaces(6) + " " + " 1.234_0.05%at500i " +
                           spaces(17) + " " + "  " + "2.000_3.1%at510i " + "  " +
                           "1.500_0.5%at700i " + " 1.400_0.1%at900i " + "\r\n";
    const std::string p = std::string("  p") + spaces(7) + " " + "-12.35_1.2%at612i  " +
                          "-12.00_9.0%at613i " + "  " + spaces(16) + " " + "  " + spaces(16) +
                          " " + "-11.00_0.9%at900i " + "\r\n";
    EXPECT_EQ(table.text, ux + p + "\r\n");
    EXPECT_EQ(titleWidth, 8);

    // Every cell is placed where its text stands; coloured cells carry their band.
    ASSERT_EQ(table.cells.size(), 14u);
    for (const TableCell &cell : table.cells)
        EXPECT_EQ(table.text.substr(cell.start, cell.length), shownCell(table, cell.column, cell.k));
    const auto bandOf = [&](int32_t column, int k) {
        for (const TableCell &cell : table.cells)
            if (cell.column == column && cell.k == k)
                return cell.band;
        return -2;
    };
    EXPECT_EQ(bandOf(2, 0), -1);
    EXPECT_EQ(bandOf(2, 1), -1);   // blank
    EXPECT_EQ(bandOf(2, 3), 2);
    EXPECT_EQ(bandOf(2, 5), 0);
    EXPECT_EQ(bandOf(2, 6), -1);
    EXPECT_EQ(bandOf(3, 1), 4);
    EXPECT_TRUE(table.cells[3].whiteText());   // Ux, k = 3: blue with white text
}

TEST(ResultsTable, ForceColumnsLeftOutStillWidenTheCells)
{
    std::vector<std::string> titles = {"Time (s)"};
    for (int c = 2; c <= 13; ++c)
        titles.push_back("F" + std::to_string(c));
    titles[10] = "A_VERY_LONG_TITLE_NOT_SHOWN";   // column 11
    DataSet d = dataSet("force", titles);
    int32_t titleWidth = 0;
    for (int32_t c = 8; c <= 13; ++c)
        d.CellText[c][0] = "1.000_1.0%at5i";
    d.CellText[12][0] = "-123500000_1.0%at5i";   // left out, and the widest
    d.CellText[2][0] = "-99999999999_0.%at5i";   // not analysed: no effect at all

    const ResultsTable table = makeResultsTable(d, titleWidth);

    EXPECT_EQ(titleWidth, 3);
    EXPECT_EQ(shownCell(table, 8, 0), spaces(5) + "1.000_1.0%at5i");
    EXPECT_EQ(shownCell(table, 12, 0), "");   // no line
    const std::string rest = " " + spaces(6 * 2);            // six empty cells, each with its space
    const std::string cell = spaces(5) + "1.000_1.0%at5i";
    EXPECT_EQ(table.text, "  F8  " + cell + rest + "\r\n" + "  F9  " + cell + rest + "\r\n" +
                              "  F10 " + cell + rest + "\r\n" + "\r\n");
}

TEST(ResultsTable, TitleWidthNeverShrinksAndCountsCharacters)
{
    DataSet d = dataSet("coeff", {"Time (s)", "C\xC3\xA4", "CL", "NOT_ANALYSED_AT_ALL"});
    int32_t titleWidth = 5;
    const ResultsTable table = makeResultsTable(d, titleWidth);
    EXPECT_EQ(titleWidth, 5);
    EXPECT_EQ(table.text.substr(0, table.text.find("\r\n")),
              "  C\xC3\xA4" + spaces(3) + " " + std::string(7 * 2, ' '));
    // Positions count characters: the second line's first cell starts 2 + 5 + 1 characters into it.
    const int32_t secondLine = 2 + 5 + 1 + 7 * 2 + 2;
    EXPECT_EQ(table.cells[7].start, secondLine + 8);
}
