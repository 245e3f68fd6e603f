/*
 * Lays the result cells out as a fixed-width text table and records where each cell sits in it.
 * tableColumns and makeResultsTable walk the analysed column range and skip the columns the file's
 * kind leaves out. makeResultsTable first measures every cell around its first "_" so that all
 * cells of one position line up. It then writes one line per shown column, with a TableCell per
 * cell holding its character offset, its band and, when the text ends in the cell's own
 * "at<iteration>i", the span of that mark.
 */
#include "model/ResultsTable.h"

#include <algorithm>
#include <array>

#include "common/Utf8.h"
#include "model/CsvKinds.h"

namespace korvane::model {
namespace {


// Position (from 1, in characters) of the first "_", 0 when there is none, and the length.
struct CellShape {
    int32_t p = 0, n = 0;
};

CellShape shapeOf(const std::string &cell)
{
    CellShape s;
    s.n = static_cast<int32_t>(utf8Length(cell));
    const std::size_t at = cell.find('_');
    if (at != std::string::npos)
        s.p = static_cast<int32_t>(utf8Length(std::string_view(cell).substr(0, at))) + 1;
    return s;
}

bool allSpaces(const std::string &cell)
{
    return cell.find_first_not_of(' ') == std::string::npos;
}

bool namesIteration(RangeKind kind)
{
    return kind == RangeKind::Ranged || kind == RangeKind::AllZero ||
           kind == RangeKind::NoRelativeRange;
}

// The iteration a cell names and where its "at<iteration>" starts in the unpadded text (in
// characters): taken from the result cell the text was made from; none when the text does not
// end the way that cell's text does.
struct IterationMark {
    int32_t iteration = -1;
    int32_t at = 0, length = 0;
};

IterationMark iterationMark(const DataSet &data, int32_t c, int k)
{
    if (c < 0 || static_cast<std::size_t>(c) >= data.Cells.size())
        return {};
    const ResultCell &cell = data.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
    if (!namesIteration(cell.kind) || cell.iteration < 0)
        return {};
    const std::string mark = "at" + std::to_string(cell.iteration);
    const std::string &text = data.CellText[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
    // Only a text ending in exactly "at<iteration>i" gets a mark. at is the character index of the
    // "a": "1.234_5%at7i" gives at 12 - 3 - 1 = 8, length 3.
    if (!text.ends_with(mark + "i"))
        return {};
    const auto length = static_cast<int32_t>(mark.size());
    return {cell.iteration, static_cast<int32_t>(utf8Length(text)) - length - 1, length};
}

} // namespace

std::vector<int32_t> tableColumns(const DataSet &data)
{
    const ColumnRange cols = analysedColumns(data.sCSVkind, data.nCols);
    // Clipped to both CellText and ColTitle, so a column without stored text or title is never
    // indexed.
    const int32_t last = std::min({cols.last, static_cast<int32_t>(data.CellText.size()) - 1,
                                   static_cast<int32_t>(data.ColTitle.size()) - 1});
    std::vector<int32_t> columns;
    for (int32_t c = cols.first; c <= last; ++c)
        if (!leftOutOfTable(data.sCSVkind, c))
            columns.push_back(c);
    return columns;
}

ResultsTable makeResultsTable(const DataSet &data, int32_t &nTitleWidth)
{
    ResultsTable table;
    const ColumnRange cols = analysedColumns(data.sCSVkind, data.nCols);
    const int32_t last = std::min<int32_t>(cols.last, static_cast<int32_t>(data.CellText.size()) - 1);
    const auto shown = [&](int32_t c) { return !leftOutOfTable(data.sCSVkind, c); };

    // Widths over every analysed column, the ones without a line included.
    std::array<int32_t, kCells> pre{}, post{};
    // pre is the longest part before "_", and post the longest part after it. A cell without "_"
    // has p 0, so its pre is -1 and its whole length counts as post.
    for (int k = 0; k < kCells; ++k) {
        for (int32_t c = cols.first; c <= last; ++c) {
            const CellShape s = shapeOf(data.CellText[c][k]);
            pre[k] = std::max(pre[k], s.p - 1);
            post[k] = std::max(post[k], s.n - s.p);
        }
    }
    // Every shown cell of one k gets the same length with its "_" at pre + 1.
    const auto padded = [&](int32_t c, int k) {
        const std::string &cell = data.CellText[c][k];
        const CellShape s = shapeOf(cell);
        // Every padded cell is pre + 1 + post characters. With pre 5 and post 7, "1.2_3%at4i" (p
        // 4, n 10) gets 2 leading spaces and 1 trailing space, 13 in all.
        return std::string(static_cast<std::size_t>(pre[k] - s.p + 1), ' ') + cell +
               std::string(static_cast<std::size_t>(post[k] - (s.n - s.p)), ' ');
    };
    // nTitleWidth is only widened, never reset, so the width the caller passes in is a minimum.
    for (int32_t c = cols.first; c <= last; ++c)
        if (shown(c))
            nTitleWidth = std::max(nTitleWidth, static_cast<int32_t>(utf8Length(data.ColTitle[c][0])));

    int32_t length = 0;   // characters of table.text so far
    const auto append = [&](const std::string &s) {
        table.text += s;
        length += static_cast<int32_t>(utf8Length(s));
    };
    for (int32_t c = cols.first; c <= last; ++c) {
        if (!shown(c))
            continue;
        const std::string &title = data.ColTitle[c][0];
        append("  " + title +
               std::string(static_cast<std::size_t>(nTitleWidth -
                                                    static_cast<int32_t>(utf8Length(title))),
                           ' ') +
               " ");
        for (int k = 0; k < kCells; ++k) {
            const std::string cell = padded(c, k);
            TableCell placed;
            // start is the character count of table.text before this cell, so it includes the
            // title, the earlier cells and the earlier lines.
            placed.start = length;
            placed.length = static_cast<int32_t>(utf8Length(cell));
            placed.column = c;
            placed.k = k;
            if (const IterationMark mark = iterationMark(data, c, k); mark.iteration >= 0) {
                placed.iteration = mark.iteration;
                // Adds the leading padding (pre - p + 1) to the mark's place in the unpadded text.
                // For example, a start of 30, padding 2 and at 8 give 40.
                placed.markFrom = length + (pre[k] - shapeOf(data.CellText[c][k]).p + 1) + mark.at;
                placed.markTo = placed.markFrom + mark.length;
            }
            // Cell 0, the last cell and a cell whose text was empty (padded to spaces only) keep
            // TableCell's default band.
            if (k >= 1 && k <= 5 && !allSpaces(cell))
                placed.band = 5 - k;   // cell 1 is band 4, cell 5 band 0
            table.cells.push_back(placed);
            append(cell + " ");
        }
        append("\r\n");
    }
    // The table ends with one blank line after the last row.
    append("\r\n");
    return table;
}

} // namespace korvane::model
