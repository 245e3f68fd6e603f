/*
 * Writes the results text into a rich text box and turns a selection in it back into a column and
 * iteration to plot. appendColouredTable inserts the table's plain text at the end of the box,
 * then selects and recolours each cell, so the cells' offsets count from where the table starts.
 * ResultsText keeps that start and the cells so that clickedCell can map a later selection back to
 * a cell. writeHeader must run before appendResultsTable, because it replaces the whole text and
 * drops the cells. PlotClickedCell changes the box's selection and the shared ResultsView, then
 * either hands the column and iteration back or plots them through the PlotDriver.
 */
#include "results/ResultsText.h"
#include "common/VbConvert.h"
#include "model/Palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/NumberRead.h"
#include "model/CsvKinds.h"
#include "model/ResultsHeader.h"
#include "results/PlotDriver.h"
#include "ui/RichTextBox.h"
#include "ui/Strings.h"
#include "ui/VbColor.h"

namespace korvane::results {
namespace {

constexpr int32_t kWhite = ui::vbRgb(255, 255, 255);
// Yellow marks the title field of the current click; the grey paints the previous highlight back
// to the box's own background.
constexpr int32_t kYellow = model::kHighlightBack;
constexpr int32_t kBoxGrey = model::kResultsTextBack;   // the box's own back colour

} // namespace

int appendColouredTable(ui::RichTextBox &box, const model::ResultsTable &table,
                        const BandBoxes &bands)
{
    box.beginBatch();
    const int base = box.textLength();
    box.setSelStart(base);
    box.setSelText(ui::qs(table.text));
    for (const model::TableCell &cell : table.cells) {
        // A cell whose band is negative or has no colour in bands keeps the box's default colours,
        // so an empty BandBoxes leaves the whole table uncoloured.
        if (cell.band < 0 || cell.band >= static_cast<int>(bands.color.size()))
            continue;
        // cell.start counts from the start of table.text, so base moves it to the cell's place in
        // the box.
        box.setSelStart(base + cell.start);
        box.setSelLength(cell.length);
        if (cell.whiteText())
            box.setSelColor(kWhite);
        box.setSelBackColor(bands.color[static_cast<std::size_t>(cell.band)]);
    }
    box.setSelStart(box.textLength());
    box.endBatch();
    return base;
}

ResultsText::ResultsText(ui::RichTextBox &box, const model::DataSet &data,
                         ResultsView &view, BandBoxesSource bands, PlotDriver *plot)
    : box_(box), data_(data), view_(view), bands_(std::move(bands)), plot_(plot)
{
}

BandBoxes ResultsText::bandBoxes() const { return bands_ ? bands_() : BandBoxes{}; }

void ResultsText::writeHeader()
{
    box_.setText(ui::qs(model::resultsHeaderText(data_)));
    // The old cells' offsets pointed into the text that setText just replaced. Zero start and
    // length are what PlotClickedCell reads as no highlight to paint back.
    cells_.clear();
    view_.nHiliteStart = 0;
    view_.nHiliteLen = 0;
}

void ResultsText::appendResultsTable()
{
    model::ResultsTable table = model::makeResultsTable(data_, view_.nTitleWidth);
    tableStart_ = appendColouredTable(box_, table, bandBoxes());
    cells_ = std::move(table.cells);
}

const model::TableCell *ResultsText::clickedCell() const
{
    // Both ends are taken relative to the table. For example, a selection at 1250 of length 5 with
    // the table at 1200 gives from 50 and to 55. A cell matches when it names an iteration, the
    // selection ends inside the cell and covers its markFrom..markTo span.
    const int from = box_.selStart() - tableStart_;
    const int to = from + box_.selLength();
    for (const model::TableCell &cell : cells_) {
        if (cell.start > from)
            break;   // cells are in text order
        if (cell.namesIteration() && to <= cell.start + cell.length && from <= cell.markFrom &&
            to >= cell.markTo)
            return &cell;
    }
    return nullptr;
}

int32_t ResultsText::clickedIteration(const QString &selected) const
{
    if (const model::TableCell *cell = clickedCell())
        return cell->iteration;
    // A word outside the cells' iterations: a title reads 0, a header word what follows its
    // first "at" (or its first character).
    const qsizetype at = selected.indexOf(QStringLiteral("at"));
    // For example, "at1200" gives "1200" and "x42" gives "42". What readNumber makes of text that
    // is not a number decides the result.
    const QString number = at >= 0 ? selected.mid(at + 2) : selected.mid(1);
    return roundToInt32(readNumber(ui::ss(number)));
}

void ResultsText::PlotClickedCell(int32_t &colOut, int32_t &iterOut)
{
    const BandBoxes bands = bandBoxes();
    const QString s = box_.selText();
    const int32_t colour = box_.selColor();

    // The selection's text colour is compared with each band's colour. The first band that matches
    // wins, and -1 means none matched.
    view_.nClickedBand = -1;
    for (int i = 0; i < model::kRanges; ++i) {
        if (bands.color[static_cast<std::size_t>(i)] == colour) {
            view_.nClickedBand = i;
            break;
        }
    }

    int32_t it = clickedIteration(s);

    // The clicked line starts after the last CR LF before the end of the selection; one at the
    // very start of the text does not count.
    const QString text = box_.text();
    int32_t start = 0;
    bool lineBreak = false;
    // Walks back from the last selected character. If the CR is at index 99 and the LF at 100, e
    // is 100 and the line begins at index 101. The bound e >= 2 means a CR at the very start of
    // the text is not counted.
    for (int32_t e = box_.selStart() + box_.selLength() - 1; e >= 2; --e) {
        if (e <= text.size() - 1 && text[e - 1] == QLatin1Char('\r') && text[e] == QLatin1Char('\n')) {
            start = e;   // 1-based position of the CR
            lineBreak = true;
            break;
        }
    }

    // The selection moves to start + 2, one character into the line: index 102 in the example
    // above. A lone space keeps its place and stands for the last row.
    if (s != QStringLiteral(" "))
        box_.setSelStart(start + 2);
    else
        it = data_.nRows;

    if (lineBreak) {
        // The line runs from the position SelStart (1-based) to its CR LF.
        const int32_t from = std::max(0, box_.selStart() - 1);
        const qsizetype d = text.indexOf(QStringLiteral("\r\n"), from);
        QString line;
        if (d >= 0)
            line = text.mid(from, d - from);
        box_.setSelLength(view_.nTitleWidth + 2);
        // The current selection is saved around the repaint so that the title field chosen above
        // is the one highlighted next.
        if (view_.nHiliteStart != 0 && view_.nHiliteLen != 0) {
            const int selStart = box_.selStart(), selLength = box_.selLength();
            box_.setSelStart(view_.nHiliteStart);
            box_.setSelLength(view_.nHiliteLen);
            box_.setSelBackColor(kBoxGrey);
            box_.setSelStart(selStart);
            box_.setSelLength(selLength);
        }
        // If neither branch finds a name, sPlotColName keeps the previous click's name, and the
        // column search below matches that column again.
        if (data_.origin == model::ReadFile::Origin::OpenFoamFile) {
            // Columns of any name: the line's title field names its column.
            const QString title = line.mid(2, view_.nTitleWidth).trimmed();
            if (!title.isEmpty())
                view_.sPlotColName = ui::ss(title);
        } else if (const auto name = model::firstColumnNameIn(ui::ss(line))) {
            view_.sPlotColName = std::string(*name);
        }
    }

    // The bound keeps ColTitle[c] in range. The search starts at column 2 and stops at the first
    // column whose first title entry equals the name.
    const int32_t lastCol =
        std::min<int32_t>(data_.nCols, static_cast<int32_t>(data_.ColTitle.size()) - 1);
    for (int32_t c = 2; c <= lastCol; ++c) {
        if (data_.ColTitle[static_cast<std::size_t>(c)][0] != view_.sPlotColName)
            continue;
        // Only the pair -1, -1 asks for the values back; any other pair, such as plotFirstColumn's
        // 0, 0, plots at once when a driver is set.
        if (colOut == -1 && iterOut == -1) {
            colOut = c;
            iterOut = it;
        } else if (plot_) {
            plot_->plot(c, it);
        }
        break;
    }

    // Whatever is selected now is painted and remembered as the highlight; the selection then
    // collapses so the highlight stays visible.
    box_.setSelBackColor(kYellow);
    view_.nHiliteStart = box_.selStart();
    view_.nHiliteLen = box_.selLength();
    box_.setSelLength(0);

    if (plot_ && plot_->state().nHoverX == 1)
        plot_->state().nHoverX = 0;
}

void ResultsText::plotFirstColumn()
{
    // Selecting one character, not a space, makes PlotClickedCell move the selection into that
    // line's title field.
    box_.setSelStart(data_.nHeaderLen + 2);
    box_.setSelLength(1);
    int32_t col = 0, iter = 0;
    PlotClickedCell(col, iter);
}

} // namespace korvane::results
