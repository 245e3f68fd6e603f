// Clicks in the results text: a click arms a 100 ms one-shot timer, whose handler selects the
// word under the caret, reads it as a cell and plots the cell's column at its iteration (or at
// the first iteration of its band). A double click adds nothing to the click that starts it.
#include <QAction>
#include <QTimer>
#include <algorithm>

#include "results/PlotView.h"
#include "results/RForm.h"
#include "ui/RichTextBox.h"

namespace korvane::results {

void RForm::connectText()
{
    connect(rTB, &ui::RichTextBox::click, this, &RForm::rTB_Click);
    connect(rTB, &ui::RichTextBox::dblClick, this, &RForm::rTB_DblClick);
    connect(rTBclickTimer, &QTimer::timeout, this, &RForm::rTBclickTimer_Timer);
    // Enter does what a click does, on the cell at the caret: the keyboard plots columns too.
    PlotCellAct = new QAction("Plot the cell at the caret", rTB);
    PlotCellAct->setObjectName("PlotCellAct");
    PlotCellAct->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    PlotCellAct->setShortcutContext(Qt::WidgetShortcut);
    rTB->addAction(PlotCellAct);
    connect(PlotCellAct, &QAction::triggered, this, &RForm::rTB_Click);
}

// A second click before the timer fires leaves it armed: one handling follows.
void RForm::rTB_Click()
{
    if (!rTBclickTimer->isActive())
        rTBclickTimer->start();
}

void RForm::rTBclickTimer_Timer()
{
    rTBclickTimer->stop();
    SelectClickedWord();
    int32_t col = -1, it = -1;
    PlotClickedCell(col, it);
    if (col == -1 || it == -1)
        return;
    SetToAllData();
    // The whole range of the range bars; the plot clamps it to the analysed iterations.
    int32_t left = 1 - data_.nPEits;
    int32_t right = 2 * data_.nPEits + data_.nRows - 1;
    if (view_.nClickedBand == -1) {
        if (it == 0)
            plotView_->driver().state().nHoverX = 1;
        int32_t c = static_cast<int16_t>(col);
        plotView_->driver().PlotColumn(c, it, left, right);
    } else {
        int32_t iter = 0;
        if (col <= data_.FirstInBand2.cols() && view_.nClickedBand <= data_.FirstInBand2.rows())
            iter = data_.FirstInBand2.at(col, view_.nClickedBand);
        plotView_->driver().PlotColumn(col, iter, left, right);
    }
}

// Selects the word around the caret: back to a space or line feed, forward to a space or
// carriage return, so that a word never reaches into the neighbouring line.
void RForm::SelectClickedWord()
{
    const QString text = rTB->text();
    const int n = static_cast<int>(text.size());
    const int s = std::clamp(rTB->selStart(), 0, n);
    // Character i (1-based) is text[i - 1].
    int start = 1;
    for (int i = s; i >= 1; --i) {
        const QChar c = text[i - 1];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
            start = i + 1;
            break;
        }
    }
    int end = n;
    for (int j = s + 1; j <= n; ++j) {
        const QChar c = text[j - 1];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\r')) {
            end = j - 1;
            break;
        }
    }
    if (end == 0)
        end = n;
    rTB->setSelStart(start - 1);
    rTB->setSelLength(std::max(0, end - start + 1));
}

} // namespace korvane::results
