// The events of the shown data set's solver logs: the status line under the plot, the marks on
// the plot with their tooltips, the list after the results table; and which data sets open on
// the log scale.
#include <QAction>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "results/PlotDriver.h"
#include "results/PlotView.h"
#include "results/RForm.h"
#include "session/LogEventMarks.h"
#include "ui/ElidedLabel.h"
#include "ui/PictureArea.h"
#include "ui/RichTextBox.h"
#include "ui/Strings.h"

namespace korvane::results {

void RForm::createEventControls()
{
    EventLab = new ui::ElidedLabel(Qt::ElideRight, this);
    EventLab->setObjectName("EventLab");
    EventLab->setAccessibleName("Latest event of the solver log");
    EventLab->setContentsMargins(4, 0, 4, 0);
    // Placed with no height and hidden; showLogEvents shows it, and resizeResults then gives it
    // its row taken from the plot.
    place(EventLab, {0, 0, 19350, 0});
    EventLab->hide();

    // Unchecked at each start and kept only in this action; adding it to the window lets
    // exportMenu list it, and notificationsOn reads its state.
    NotifyAct = new QAction(QStringLiteral("Desktop notifications"), this);
    NotifyAct->setCheckable(true);
    NotifyAct->setChecked(false);
    NotifyAct->setToolTip(QStringLiteral(
        "A desktop notification when the stop rule holds, the run ends or a fatal error is met"));
    addAction(NotifyAct);

    // Every pointer move over the plot updates the mark tooltip from x in the plot's scale; y is
    // not used.
    connect(Plot, &ui::PictureArea::mouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double) { showEventTip(x); });
}

// False until createEventControls has made the action.
bool RForm::notificationsOn() const { return NotifyAct && NotifyAct->isChecked(); }

std::string RForm::tailNote() const
{
    // A blank line separates the two parts only when both exist; with one empty the other is
    // returned as is, and both empty give an empty tail.
    if (stopNote_.empty() || eventNote_.empty())
        return stopNote_ + eventNote_;
    return stopNote_ + "\r\n\r\n" + eventNote_;
}

void RForm::showLogEvents(const std::vector<session::LogEventNote> &notes)
{
    std::vector<session::LogEventMark> marks = session::eventMarks(data_, notes);
    // The marks count as changed when their number or any mark's iteration or text differs; only
    // then does an unchanged status line call for a redraw.
    const bool marksChanged =
        marks.size() != view_.events.size() ||
        !std::equal(marks.begin(), marks.end(), view_.events.begin(), [](const auto &a, const auto &b) {
            return a.iteration == b.iteration && a.text == b.text;
        });
    view_.events = std::move(marks);

    // The status line: the latest event on one line (its lines as printed in the tooltip).
    const bool wasShown = !EventLab->isHidden();
    if (notes.empty()) {
        EventLab->clear();
        EventLab->setToolTip({});
        EventLab->hide();
    } else {
        const session::LogEventNote &latest = notes.back();
        const std::string text = latest.text();
        EventLab->setText(ui::qs(session::oneLine(text)));
        EventLab->setToolTip(ui::qs(text));
        EventLab->setStyleSheet(session::isFatal(latest.event) ? QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;")
                                                               : QString());
        EventLab->show();
    }

    // The list after the results table.
    const std::string note = session::eventListText(notes);
    // Only when the list text changed: everything from stopNoteStart_ to the end (stop note and
    // old list) is cut, appendStopNote writes the new tail, and both scroll positions are restored
    // so the user's place in the text stays.
    if (note != eventNote_) {
        eventNote_ = note;
        if (loaded_ && stopNoteStart_ >= 0 && stopNoteStart_ <= rTB->textLength()) {
            const int across = rTB->horizontalScrollBar()->value(), down = rTB->verticalScrollBar()->value();
            rTB->setSelStart(stopNoteStart_);
            rTB->setSelLength(rTB->textLength() - stopNoteStart_);
            rTB->setSelText({});
            appendStopNote();
            rTB->horizontalScrollBar()->setValue(across);
            rTB->verticalScrollBar()->setValue(down);
        }
    }

    // Unloaded, only the state is kept; nothing is laid out or drawn.
    if (!loaded_)
        return;
    if (wasShown != !EventLab->isHidden())
        resizeResults();   // the status line takes its row from the plot, or gives it back
    else if (marksChanged && view_.nPlotCol != 0) {
        const PlotState &s = plotView_->driver().state();
        plotView_->driver().plot(view_.nPlotCol, view_.nPlotIter, s.nViewLeft, s.nViewRight);
    }
}

void RForm::showEventTip(double x)
{
    // The mark nearest the pointer within a few pixels.
    const double unitsPerPixel = Plot->width() > 0 ? std::abs(Plot->scaleWidth()) / Plot->width() : 0;
    // Four pixels in scale units: a scale 2000 iterations wide over 500 pixels gives 4 per pixel,
    // so marks within 16 iterations count; a zero-width plot gives reach 0. Marks at iteration 0
    // or below are skipped, and on a tie the earlier mark stays.
    const double reach = 4 * unitsPerPixel;
    const session::LogEventMark *nearest = nullptr;
    for (const session::LogEventMark &mark : view_.events)
        if (mark.iteration > 0 && std::abs(mark.iteration - x) <= reach &&
            (!nearest || std::abs(mark.iteration - x) < std::abs(nearest->iteration - x)))
            nearest = &mark;
    const QString tip = nearest ? ui::qs(nearest->text) : QString();
    // Set only on change, and an empty tip hides a showing tooltip at once rather than leaving it
    // up.
    if (Plot->toolTip() != tip) {
        Plot->setToolTip(tip);
        if (tip.isEmpty())
            QToolTip::hideText();
    }
}

void RForm::setShownDataSet(const std::string &key, bool logByDefault)
{
    shownKey_ = key;
    const auto chosen = logScaleChosen_.find(key);
    // A Ctrl+L choice stored for this key wins over the default.
    view_.logScale = chosen != logScaleChosen_.end() ? chosen->second : logByDefault;
    if (LogScaleAct)
        LogScaleAct->setChecked(view_.logScale);
}

} // namespace korvane::results
