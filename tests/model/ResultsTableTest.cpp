#include <gtest/gtest.h>

#include <string>

#include "common/Utf8.h"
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

// Every cell that names an iteration knows it and where its "at<iteration>" stands (in
// characters, a title with a two-byte letter before it), so a click needs no reading of the
// text; cells without one, or whose text was not made from their result cell, name none.
TEST(ResultsTable, CellsKnowTheIterationTheyName)
{
    DataSet d = dataSet("coeff", {"Time (s)", "C\xC3\xA4", "CL"});
    d.Cells.resize(4);
    d.Cells[2][0] = {RangeKind::Ranged, 500, 1.25, 0.01};
    d.Cells[2][1] = {RangeKind::NoRelativeRange, 612, 2.5, 0};
    d.Cells[2][6] = {RangeKind::AllZero, 1234, 0, 0};
    d.Cells[3][0] = {RangeKind::TooLarge, 0, 0, 0};
    d.Cells[3][6] = {RangeKind::Ranged, 77, 3, 0.5};
    d.CellText = {{}, {}, {"1.25_1.0%at500i", "2.5_no % (zero trend)at612i", "", "", "", "",
                           "0_0%at1234i"},
                  {"values too large to average", "", "", "", "", "", "3_50%at76i"}};
    int32_t titleWidth = 0;
    const ResultsTable table = makeResultsTable(d, titleWidth);

    // The characters from..to of the table text (positions in characters).
    const auto chars = [&](int32_t from, int32_t to) {
        std::size_t pos = 0;
        for (int32_t i = 0; i < from; ++i)
            pos += korvane::utf8CharLength(table.text, pos);
        std::size_t end = pos;
        for (int32_t i = from; i < to; ++i)
            end += korvane::utf8CharLength(table.text, end);
        return table.text.substr(pos, end - pos);
    };
    const struct {
        int32_t c;
        int k;
        int32_t iteration;
        const char *mark;
    } cases[] = {
        {2, 0, 500, "at500"}, {2, 1, 612, "at612"}, {2, 6, 1234, "at1234"},
        {2, 2, -1, ""},       // no cell
        {3, 0, -1, ""},       // too large: no iteration
        {3, 6, -1, ""},       // the text names 76, its result cell 77
    };
    for (const auto &c : cases) {
        const TableCell *cell = nullptr;
        for (const TableCell &placed : table.cells)
            if (placed.column == c.c && placed.k == c.k)
                cell = &placed;
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->iteration, c.iteration) << c.c << " " << c.k;
        if (cell->namesIteration()) {
            EXPECT_EQ(chars(cell->markFrom, cell->markTo), c.mark);
            EXPECT_GE(cell->markFrom, cell->start);
            EXPECT_LE(cell->markTo, cell->start + cell->length);
        }
    }
}
