/*
 * Computes statistics for the analysed columns of a data set and shows one formatted row per
 * column in a read-only table. dataSetStatistics runs analysis::columnStatistics on each analysed
 * column against the time column and stores each result at its column number. showStatistics walks
 * that vector, skips the empty slots, formats each result through statisticsRowTexts and fills the
 * table, reusing items that already exist. wholeHeight adds up the frame, the header and every
 * row, so the owner can size the widget to show all rows without scrolling.
 */
#include "results/StatisticsTable.h"

#include <QHeaderView>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/CsvKinds.h"

namespace korvane::results {

namespace {

using analysis::ColumnStatistics;
using analysis::StatState;

} // namespace

std::vector<std::optional<ColumnStatistics>> dataSetStatistics(const model::DataSet &data)
{
    std::vector<std::optional<ColumnStatistics>> stats;
    // With no rows or no columns the result is empty, and showStatistics then sets zero rows.
    if (data.nRows < 1 || data.RawVal.cols() < 1)
        return stats;
    const auto rows = static_cast<std::size_t>(data.nRows);
    // Each column's entries 1..nRows are used; index 0 is skipped for the time column and for
    // every analysed column.
    const std::span<const double> times = data.RawVal.column(1).subspan(1, rows);
    const model::ColumnRange columns = model::analysedColumns(data.sCSVkind, data.nCols);
    // The last column is bounded by the analysed range, by RawVal and by ColTitle, so every
    // analysed column has both data and a title.
    const int32_t last = std::min({columns.last, data.RawVal.cols(),
                                   static_cast<int32_t>(data.ColTitle.size()) - 1});
    if (last < columns.first)
        return stats;
    // Sized to last + 1 so that the index equals the column number. Column 0 and the columns
    // before the analysed range stay empty.
    stats.resize(static_cast<std::size_t>(last) + 1);
    for (int32_t c = std::max(columns.first, 1); c <= last; ++c)
        stats[static_cast<std::size_t>(c)] =
            analysis::columnStatistics(data.RawVal.column(c).subspan(1, rows), times);
    return stats;
}

QColor stateColor(StatState state)
{
    switch (state) {
    case StatState::Stable: return QColor(0, 140, 40);
    case StatState::Oscillating: return QColor(0, 90, 210);
    case StatState::Drifting:
    // Drifting and Transient share amber; TooShort falls through to grey below.
    case StatState::Transient: return QColor(200, 120, 0);
    case StatState::Diverging: return QColor(210, 0, 0);
    case StatState::TooShort: break;
    }
    return QColor(120, 120, 120);
}

StatisticsRowTexts statisticsRowTexts(const std::string &title, const ColumnStatistics &s)
{
    // A non-finite mean blanks the mean, n_eff and cut row. The state, drift, period and reason
    // are still written from their own fields.
    const bool figures = std::isfinite(s.mean);
    StatisticsRowTexts t;
    t.column = title;
    t.state = analysis::stateText(s);
    if (figures) {
        t.mean = analysis::meanIntervalText(s);
        if (s.scale > 0 && std::isfinite(s.halfWidth))
            t.mean += " (" + analysis::figureText(100 * s.halfWidth / s.scale, 2) + " %)";
    } else {
        t.mean = "-";
    }
    t.nEff = figures && std::isfinite(s.nEff) ? analysis::figureText(std::floor(s.nEff), 15) : "-";
    // cutRow is shown plus one, so a cutRow of 0 reads 1.
    t.cut = figures ? analysis::figureText(static_cast<double>(s.cutRow + 1), 15) : "-";
    t.drift = std::isfinite(s.driftPer1000)
                  ? analysis::figureText(s.driftPer1000, 2) + " ± " + analysis::figureText(s.driftHalfWidthPer1000, 2)
                  : "-";
    t.period = analysis::figureText(s.period);
    t.reason = analysis::reasonText(s);
    return t;
}

StatisticsTable::StatisticsTable(QWidget *parent) : QTableWidget(parent)
{
    setObjectName("StatsTable");
    setAccessibleName("Statistics of the columns");
    // The seven columns match the seven texts in showStatistics' cells array; the reason goes into
    // the State tooltip instead of a column.
    setColumnCount(7);
    setHorizontalHeaderLabels({"Column", "State", "Mean ± 95 %", "n_eff", "Cut row",
                               "Drift %/1000 it", "Period"});
    horizontalHeaderItem(3)->setToolTip("Independent samples the kept part is worth");
    horizontalHeaderItem(4)->setToolTip("The first row kept after the start-up transient");
    horizontalHeaderItem(5)->setToolTip(
        "Slope of the kept part in % of |mean| (or the column's scale) per 1000 iterations, "
        "with its 95 % interval");
    verticalHeader()->hide();
    // A fixed row height tied to the font keeps wholeHeight's sum in step with what is drawn.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
}

void StatisticsTable::showStatistics(const model::DataSet &data,
                                     const std::vector<std::optional<ColumnStatistics>> &stats)
{
    std::vector<StatisticsRowTexts> rows;
    std::vector<StatState> states;
    // c is the column number, used both to index stats and to look up the title. states grows in
    // step with rows, so row r gets its own state's colour.
    for (std::size_t c = 0; c < stats.size(); ++c) {
        if (!stats[c] || c >= data.ColTitle.size())
            continue;
        rows.push_back(statisticsRowTexts(data.ColTitle[c][0], *stats[c]));
        states.push_back(stats[c]->state);
    }
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const StatisticsRowTexts &t = rows[static_cast<std::size_t>(r)];
        const std::string *cells[] = {&t.column, &t.state, &t.mean, &t.nEff, &t.cut, &t.drift, &t.period};
        for (int k = 0; k < 7; ++k) {
            // Items from an earlier call are reused. setRowCount has already dropped the rows
            // beyond the new count.
            QTableWidgetItem *item = this->item(r, k);
            if (!item) {
                item = new QTableWidgetItem;
                setItem(r, k, item);
            }
            item->setText(QString::fromStdString(*cells[k]));
            // The column name and state are left-aligned; the figure columns from Mean onwards are
            // right-aligned.
            item->setTextAlignment(k >= 2 ? (Qt::AlignRight | Qt::AlignVCenter)
                                          : (Qt::AlignLeft | Qt::AlignVCenter));
            if (k == 1) {
                item->setForeground(stateColor(states[static_cast<std::size_t>(r)]));
                QFont bold = font();
                bold.setBold(true);
                item->setFont(bold);
                item->setToolTip(QString::fromStdString(t.reason));
            }
        }
    }
}

int StatisticsTable::wholeHeight() const
{
    // The frame counts twice because it lies above and below the table.
    int h = 2 * frameWidth() + horizontalHeader()->sizeHint().height();
    for (int r = 0; r < rowCount(); ++r)
        h += rowHeight(r);
    return h;
}

} // namespace korvane::results
