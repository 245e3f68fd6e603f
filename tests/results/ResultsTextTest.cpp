// The results text: header and coloured table in the rich text box, and the reading of a clicked
// cell into the column and iteration to plot.
#include <gtest/gtest.h>

#include "model/Palette.h"

#include <QString>
#include <string>
#include <vector>

#include "model/ResultsTable.h"
#include "results/ResultsText.h"
#include "ui/RichTextBox.h"
#include "ui/Strings.h"
#include "ui/VbColor.h"

using namespace korvane;
using results::BandBoxes;
using results::ResultsText;
using results::ResultsView;
using ui::vbRgb;

namespace {

constexpr int32_t kGrey = vbRgb(222, 222, 222);
constexpr int32_t kWhite = vbRgb(255, 255, 255);
constexpr int32_t kYellow = vbRgb(255, 255, 0);

const std::string kHeader = "Sim Run ID = unknown\r\n"
                            "From CSV file: 'run7' dated: 02/03/2026 10:11:12 containing 900 "
                            "iterations.\r\n"
                            "Showing % stable values over 500 iterations using a moving average "
                            "over 50 iterations.\r\n";

class ResultsTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.color = model::kBandPalette;
        boxes.text = {"1", "2", "4", "8", "16"};
        setColumns({"Time (s)", "Ux", "p", "p_rgh", "Vel"});
        fillCells();
        data.nRows = 900;
        data.nPEits = 500;
        data.nMAits = 50;
        data.sResultsHeader = kHeader;
        data.nHeaderLen = static_cast<int32_t>(kHeader.size());
    }

    // Result cells as the analysis leaves them (the table pads them).
    void fillCells()
    {
        // Every band reached by Ux; gaps in p and p_rgh; a line that names no known column.
        data.CellText[2] = {"1.234_0.05%at500i", "2.000_20.%at501i", "1.900_9.0%at520i",
                            "1.800_5.0%at560i",  "1.700_3.0%at600i", "1.650_1.5%at700i",
                            "1.600_0.9%at900i"};
        data.CellText[3] = {"-12.35_1.2%at500i", "-12.00_17.%at502i", "", "-11.50_4.5%at590i", "",
                            "-11.10_0.8%at800i", "-11.00_0.7%at900i"};
        data.CellText[4] = {"0.5000_2.0%at500i", "", "", "", "", "0.5100_0.1%at505i",
                            "0.5100_0.1%at900i"};
        data.CellText[5] = {"3.000_1.0%at500i", "", "", "", "", "", "3.000_1.0%at900i"};
    }

    void setColumns(const std::vector<std::string> &titles)
    {
        data.sCSVkind = "resid";
        data.nCols = static_cast<int32_t>(titles.size());
        data.ColTitle.assign(titles.size() + 1, {});
        for (std::size_t c = 1; c <= titles.size(); ++c)
            data.ColTitle[c] = {titles[c - 1], std::to_string(c)};
        data.CellText.assign(titles.size() + 1, {});
    }

    // The result cells the texts were made from (the table takes each cell's iteration from them).
    void cellsFromTexts()
    {
        data.Cells.assign(data.CellText.size(), {});
        for (std::size_t c = 0; c < data.CellText.size(); ++c) {
            for (std::size_t k = 0; k < 7; ++k) {
                const std::string &cell = data.CellText[c][k];
                const std::size_t at = cell.rfind("at");
                if (at != std::string::npos && cell.ends_with("i"))
                    data.Cells[c][k] = {model::RangeKind::Ranged,
                                        std::stoi(cell.substr(at + 2)), 1, 0.01};
            }
        }
    }

    void writeAll()
    {
        cellsFromTexts();
        text.writeHeader();
        text.appendResultsTable();
    }

    // Selects a cell's word as a click on it does.
    void selectWord(const QString &word)
    {
        const qsizetype at = box.text().indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        box.setSelStart(static_cast<int>(at));
        box.setSelLength(static_cast<int>(word.size()));
    }

    struct Clicked {
        int32_t col = -1, iter = -1;
    };
    Clicked click(const QString &word)
    {
        selectWord(word);
        Clicked c;
        text.PlotClickedCell(c.col, c.iter);
        return c;
    }

    int32_t backAt(int pos)
    {
        box.setSelStart(pos);
        box.setSelLength(1);
        return box.selBackColor();
    }

    int32_t colorAt(int pos)
    {
        box.setSelStart(pos);
        box.setSelLength(1);
        return box.selColor();
    }

    // Start of the table line of a title (0-based, the first of its two leading spaces).
    int lineStart(const std::string &title)
    {
        return static_cast<int>(box.text().indexOf("\r\n  " + ui::qs(title) + " ")) + 2;
    }

    model::DataSet data;
    ResultsView view;
    BandBoxes boxes;
    ui::RichTextBox box;
    ResultsText text{box, data, view, [this] { return boxes; }, nullptr};
};

} // namespace

TEST_F(ResultsTextTest, TableFollowsTheHeaderWithEveryCellInItsBandColour)
{
    int32_t width = 0;
    const model::ResultsTable shown = model::makeResultsTable(data, width);
    const std::string table = shown.text;
    writeAll();

    EXPECT_EQ(ui::ss(box.text()), kHeader + table);
    EXPECT_TRUE(box.text().mid(data.nHeaderLen).startsWith("  Ux     1.234_0.05%at500i  2.000_20.%at501i "));
    EXPECT_TRUE(box.text().endsWith("\r\n\r\n"));
    EXPECT_EQ(view.nTitleWidth, 5);

    // Character by character: titles and spaces keep the box's grey; cells 1..5 that hold a
    // result take the colour of range box 5 - k, cell 3 with white text.
    const int32_t normalText = box.foreColor();
    int checkedCells = 0;
    for (int32_t c = 2; c <= 5; ++c) {
        int pos = lineStart(data.ColTitle[c][0]);
        for (int i = 0; i < 2 + view.nTitleWidth + 1; ++i, ++pos)
            ASSERT_EQ(backAt(pos), kGrey) << "title of column " << c;
        for (int k = 0; k < 7; ++k) {
            std::string cell;
            for (const model::TableCell &placed : shown.cells)
                if (placed.column == c && placed.k == k)
                    cell = table.substr(static_cast<std::size_t>(placed.start),
                                        static_cast<std::size_t>(placed.length));
            const bool coloured = k >= 1 && k <= 5 && cell.find_first_not_of(' ') != std::string::npos;
            const int32_t back = coloured ? boxes.color[5 - k] : kGrey;
            const int32_t fore = coloured && k == 3 ? kWhite : normalText;
            for (std::size_t i = 0; i < cell.size(); ++i, ++pos) {
                ASSERT_EQ(backAt(pos), back) << "column " << c << " cell " << k;
                ASSERT_EQ(colorAt(pos), fore) << "column " << c << " cell " << k;
            }
            ASSERT_EQ(box.text()[pos], QLatin1Char(' '));
            ASSERT_EQ(backAt(pos), kGrey) << "space after column " << c << " cell " << k;
            ASSERT_EQ(colorAt(pos), normalText);
            ++pos;
            checkedCells += coloured ? 1 : 0;
        }
        EXPECT_EQ(box.text().mid(pos, 2), "\r\n");
    }
    EXPECT_EQ(checkedCells, 5 + 3 + 1);
}

TEST_F(ResultsTextTest, ClickedCellGivesItsLinesColumnAndItsIteration)
{
    writeAll();
    const struct {
        const char *word;
        int32_t col, iter;
    } cases[] = {
        {"1.234_0.05%at500i", 2, 500},   // no colour
        {"2.000_20.%at501i", 2, 501},    // red
        {"1.900_9.0%at520i", 2, 520},    // pink
        {"1.800_5.0%at560i", 2, 560},    // blue with white text
        {"1.700_3.0%at600i", 2, 600},    // teal
        {"1.650_1.5%at700i", 2, 700},    // green
        {"1.600_0.9%at900i", 2, 900},    // last iteration
        {"-12.00_17.%at502i", 3, 502},
        {"0.5100_0.1%at505i", 3, 505},   // p_rgh's line names p first
    };
    for (const auto &c : cases) {
        const Clicked got = click(c.word);
        EXPECT_EQ(got.col, c.col) << c.word;
        EXPECT_EQ(got.iter, c.iter) << c.word;
        // With the designed colours no cell's text colour is a range box's back colour.
        EXPECT_EQ(view.nClickedBand, -1) << c.word;
        EXPECT_EQ(box.selLength(), 0);
    }
}

// Clicking either of p and p_rgh selects the name p and reports the column titled exactly p.
TEST_F(ResultsTextTest, PAndPRghBothFindTheColumnTitledP)
{
    setColumns({"Time (s)", "p_rgh", "p"});
    data.CellText[2] = {"1.000_1.0%at500i", "", "", "", "", "", "1.000_1.0%at900i"};
    data.CellText[3] = {"2.000_1.0%at501i", "", "", "", "", "", "2.000_1.0%at901i"};
    writeAll();
    for (const char *word : {"1.000_1.0%at500i", "2.000_1.0%at501i"}) {
        const Clicked got = click(word);
        EXPECT_EQ(view.sPlotColName, "p");
        EXPECT_EQ(got.col, 3) << word;
    }
}

TEST_F(ResultsTextTest, TitleHighlightMovesFromLineToLine)
{
    writeAll();
    const int field = view.nTitleWidth + 2;   // the second leading space, title and its space
    click("2.000_20.%at501i");
    const int ux = lineStart("Ux");
    EXPECT_EQ(view.nHiliteStart, ux + 1);
    EXPECT_EQ(view.nHiliteLen, field);
    EXPECT_EQ(backAt(ux), kGrey);
    EXPECT_EQ(backAt(ux + 1), kYellow);
    EXPECT_EQ(backAt(ux + field), kYellow);
    EXPECT_EQ(backAt(ux + field + 1), kGrey);

    click("-11.10_0.8%at800i");
    const int p = lineStart("p");
    EXPECT_EQ(backAt(ux + 1), kGrey);
    EXPECT_EQ(backAt(ux + field), kGrey);
    EXPECT_EQ(backAt(p + 1), kYellow);
    EXPECT_EQ(backAt(p + field), kYellow);
    EXPECT_EQ(view.nHiliteStart, p + 1);
    // The cells of the line keep their colours.
    selectWord("-11.10_0.8%at800i");
    EXPECT_EQ(box.selBackColor(), boxes.color[0]);
}

// A line that names none of the known columns plots nothing at first; later it keeps the name
// of the previous click, as does a click in the first line of the text.
TEST_F(ResultsTextTest, LineWithoutAKnownNameKeepsThePreviousName)
{
    writeAll();
    Clicked got = click("3.000_1.0%at500i");
    EXPECT_EQ(got.col, -1);
    EXPECT_EQ(got.iter, -1);
    EXPECT_EQ(backAt(lineStart("Vel") + 1), kYellow);   // highlighted all the same

    click("-12.35_1.2%at500i");
    got = click("3.000_1.0%at900i");
    EXPECT_EQ(got.col, 3);
    EXPECT_EQ(got.iter, 900);
    got = click("Sim");
    EXPECT_EQ(got.col, 3);
    EXPECT_EQ(got.iter, 0);
}

TEST_F(ResultsTextTest, LoneSpaceMeansTheLastIteration)
{
    writeAll();
    click("1.234_0.05%at500i");
    box.setSelStart(lineStart("Ux") + 2 + view.nTitleWidth);   // the space after the title
    box.setSelLength(1);
    Clicked got;
    text.PlotClickedCell(got.col, got.iter);
    EXPECT_EQ(got.col, 2);
    EXPECT_EQ(got.iter, 900);
}

// The blue cell's white text matches a range box only when one of them is white.
TEST_F(ResultsTextTest, WhiteRangeBoxMatchesTheBlueCellsText)
{
    writeAll();
    boxes.color[1] = kWhite;
    click("1.800_5.0%at560i");
    EXPECT_EQ(view.nClickedBand, 1);
    click("1.700_3.0%at600i");
    EXPECT_EQ(view.nClickedBand, -1);
}

// A new header takes the old text with its highlight away: the place of the old highlight must
// not grey a cell of the new table.
TEST_F(ResultsTextTest, OldHighlightDoesNotGreyTheNextTable)
{
    writeAll();
    click("-12.00_17.%at502i");   // highlights the title field of p's line
    const int32_t oldStart = view.nHiliteStart;

    // The next header is shorter by just as much as puts p's red cell where that field was.
    const int pLine = lineStart("p");
    const int redCell = static_cast<int>(box.text().indexOf("-12.00_17.%at502i"));
    const int shorter = (redCell - pLine) - (oldStart - pLine);
    data.sResultsHeader = kHeader.substr(static_cast<std::size_t>(shorter));
    data.nHeaderLen = static_cast<int32_t>(data.sResultsHeader.size());
    fillCells();
    writeAll();
    ASSERT_EQ(box.text().indexOf("-12.00_17.%at502i"), oldStart);

    text.plotFirstColumn();
    selectWord("-12.00_17.%at502i");
    EXPECT_EQ(box.selBackColor(), boxes.color[4]);
    EXPECT_EQ(view.sPlotColName, "Ux");
}
