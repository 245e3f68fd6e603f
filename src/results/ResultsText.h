#pragma once
// The results text of the results window: the header of the data set, the results table with
// every coloured cell in the colour of its band, and the reading of a clicked cell into the
// column and iteration to plot.
#include <cstdint>
#include <vector>

#include <QString>

#include "model/DataSet.h"
#include "model/ResultsTable.h"
#include "results/PlotElements.h"
#include "results/ResultsView.h"

namespace korvane::ui {
class RichTextBox;
}

namespace korvane::results {

class PlotDriver;

// Appends the table below what the box holds: cells of bands 0..4 get the band's colour as
// background (band 2 also white text); the spaces after the cells stay uncoloured, so nothing
// spreads from one cell to the next. The caret ends after the table.
// Returns where the table starts in the box.
int appendColouredTable(ui::RichTextBox &box, const model::ResultsTable &table,
                        const BandBoxes &bands);

class ResultsText {
public:
    // `plot` may be null: then a clicked cell is read but nothing is plotted.
    ResultsText(ui::RichTextBox &box, const model::DataSet &data, ResultsView &view,
                BandBoxesSource bands, PlotDriver *plot);

    // The text becomes sResultsHeader alone. The title highlighted in the old text went with
    // it, so there is no highlight left to take back.
    void writeHeader();
    // Pads the result cells of the analysed columns and appends the coloured table.
    void appendResultsTable();

    // Reads the selection as a clicked cell: the band whose colour its text has (nClickedBand),
    // its iteration (the one the table cell names when the selection is the cell's word that
    // names it; other words, see clickedIteration; nRows for a lone space), the column named on
    // its line (sPlotColName, kept from the last click when the line names none). Highlights the
    // line's title field in yellow and takes the previous highlight back to the box's grey.
    // With colOut and iterOut both -1 it reports the column and iteration through them (they
    // stay -1 when no column has that name); otherwise it plots them over the whole data.
    void PlotClickedCell(int32_t &colOut, int32_t &iterOut);

    // The first call after a new file: the first character of the first table line's title is
    // selected and PlotClickedCell(0, 0) plots its column.
    void plotFirstColumn();

private:
    BandBoxes bandBoxes() const;
    // The table cell whose "at<iteration>" the selection covers, or null.
    const model::TableCell *clickedCell() const;
    // That cell's iteration; for any other word (in the header, a title, a stop note, the front
    // of a cell that holds spaces) the number after its first "at", else the number from its
    // second character on, as the results window always read a clicked word.
    int32_t clickedIteration(const QString &selected) const;

    ui::RichTextBox &box_;
    const model::DataSet &data_;
    ResultsView &view_;
    BandBoxesSource bands_;
    PlotDriver *plot_;
    std::vector<model::TableCell> cells_;   // the table's cells, from tableStart_ in the box
    int tableStart_ = 0;
};

} // namespace korvane::results
