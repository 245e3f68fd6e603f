#pragma once
// The results table that follows the header in the results text: one line per shown column with
// its title and seven result cells, the cells aligned on their "_". The text comes with the place
// of every cell, its band and the iteration it names, so that the window colours the cells and
// looks up a clicked one without reading the text again.
#include <cstdint>
#include <string>
#include <vector>

#include "model/DataSet.h"
#include "model/Palette.h"

namespace korvane::model {

struct TableCell {
    int32_t start = 0;   // in characters from the start of the table text (CR LF counts two)
    int32_t length = 0;  // the padded cell without the space after it
    int32_t column = 0;  // c
    int k = 0;           // 0..6: iteration nPEits, first in bands 4, 3, 2, 1, 0, last iteration
    int band = -1;       // 0..4 for a coloured cell (k = 1..5 and not blank): the colour of pTB(band);
                         // -1 for no colour
    int32_t iteration = -1;  // the iteration the cell names ("at<iteration>i"); -1 when it names none
    int32_t markFrom = 0, markTo = 0;  // where "at<iteration>" stands, like start (to excluded)
    bool namesIteration() const { return iteration >= 0; }
    bool whiteText() const { return whiteTextOnBand(band); }  // blue cells get white text
};

struct ResultsTable {
    std::string text;               // lines with CR LF, then one more CR LF
    std::vector<TableCell> cells;   // every cell of every line, in text order
};

// Pads CellText of the analysed columns of the kind (widths over every analysed column, the
// lines of the columns left out of the table included; padding only for the shown ones), raises
// nTitleWidth (the caller's, kept from table to table) to the longest shown title (never lowers
// it) and lays out the lines:
// two spaces, the title padded to nTitleWidth, a space, then every cell followed by a space.
// Lengths and positions count characters, not bytes, as the fixed-pitch box shows them.
ResultsTable makeResultsTable(const DataSet &data, int32_t &nTitleWidth);

// The columns that have a line in the results table, in the table's order.
std::vector<int32_t> tableColumns(const DataSet &data);

} // namespace korvane::model
