// The mouse on the results window's plot: moves carry the readout, a left drag zooms to the
// range between press and release, a right drag pans with an arrow, the middle button shows the
// whole data. Moves never redraw the curves, only the readout.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/NumberRead.h"
#include "common/VbConvert.h"
#include "results/PlotView.h"
#include "results/RForm.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/Strings.h"

namespace korvane::results {
namespace {

// The number a range label shows; none before the first plot (the caption holds spaces).
std::optional<float> labelNumber(const QLabel *label)
{
    if (!label)
        return std::nullopt;
    const auto v = readLocaleNumber(ui::ss(label->text()));
    if (!v)
        return std::nullopt;
    return static_cast<float>(*v);
}

} // namespace

QPoint RForm::plotPixel(double x, double y) const
{
    const ui::ScaleMapping m = Plot->mapping();
    return {static_cast<int>(std::nearbyint(m.toPixelX(x))), static_cast<int>(std::nearbyint(m.toPixelY(y)))};
}

void RForm::connectMouse()
{
    connect(Plot, &ui::PictureArea::mouseDown, this, &RForm::Plot_MouseDown);
    connect(Plot, &ui::PictureArea::mouseMove, this, &RForm::Plot_MouseMove);
    connect(Plot, &ui::PictureArea::mouseUp, this, &RForm::Plot_MouseUp);
    connect(cDotBar, &ui::PictureArea::mouseMove, this, &RForm::cDotBar_MouseMove);
    using Buttons = Qt::MouseButtons;
    using Modifiers = Qt::KeyboardModifiers;
    for (int i = 0; i < 2; ++i) {
        connect(rMaxV[i], &ui::PictureLabel::mouseMove, this,
                [this, i](Buttons, Modifiers, double x, double y) { rMaxV_MouseMove(i, x, y); });
        connect(rMinV[i], &ui::PictureLabel::mouseMove, this,
                [this, i](Buttons, Modifiers, double x, double y) { rMinV_MouseMove(i, x, y); });
        connect(rMaxI[i], &ui::PictureLabel::mouseMove, this, [this, i] { rMaxI_MouseMove(i); });
        connect(rMinI[i], &ui::PictureLabel::mouseMove, this, [this, i] { rMinI_MouseMove(i); });
    }
    for (int i = 0; i < 5; ++i) {
        connect(dotDesc[i], &ui::PictureLabel::mouseMove, this, [this, i] { dotDesc_MouseMove(i); });
        connect(dotDesc[i], &ui::PictureLabel::click, this, [this, i] { dotDesc_Click(i); });
    }
}

// ---------------------------------------------------------------- press

plot::GestureView RForm::gestureView() const
{
    return {Plot->scaleLeft(), Plot->scaleWidth(), data_.nRows,         data_.nPEits,
            data_.nMAits,      labelNumber(LeftLab), labelNumber(RightLab)};
}

void RForm::Plot_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y)
{
    if (button == Qt::RightButton)
        rightPressAt_ = plotPixel(x, y);
    // Level with the legend strip (or below it) the press only brings the windows forward.
    if (y > cDotBarTop()) {
        BringWindowsToTop();
        return;
    }
    if (button == Qt::LeftButton) {
        gestures.leftDown(x);
        // The shade's right edge at the pointer: everything left of the press is shaded.
        sLineB[0]->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        sLineB[0]->setLeft(x - sLineB[0]->width());
        sLineB[0]->setVisible(true);
    } else if (button == Qt::RightButton) {
        const double head = std::abs(Arrow[1]->x1() - Arrow[1]->x2());
        gestures.rightDown(x, y, head, gestureView());
        const double downX = gestures.rightDownX(), downY = gestures.rightDownY();
        // The tip at the press point, the heads behind it; hidden until the pointer moves.
        for (int i = 1; i <= 2; ++i) {
            Arrow[i]->setX2(downX);
            Arrow[i]->setX1(Arrow[i]->x2() + head);
        }
        Arrow[0]->setX1(downX);
        Arrow[0]->setX2(downX);
        const double d = downY - Arrow[0]->y1();
        Arrow[1]->setY1(Arrow[1]->y1() + d);
        Arrow[2]->setY1(Arrow[2]->y1() + d);
        Arrow[0]->setY1(downY);
        for (ui::PictureLine *part : Arrow)
            part->setY2(Arrow[0]->y1());
    } else if (button == Qt::MiddleButton) {
        SetToAllData();
        plot::PlotRequest all = plot::PlotGestures::middleDown(gestureView());
        plotView_->driver().PlotColumn(all.nCol, all.nIter, all.nLeft, all.nRight);
    }
}

// ---------------------------------------------------------------- move

void RForm::Plot_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y)
{
    // The readout follows the pointer below the top tenth of the plot.
    const auto t = static_cast<float>(Plot->scaleTop() + 0.1 * Plot->scaleHeight());
    if (y > t && view_.nPlotCol != 0) {
        plotView_->driver().state().nHoverX = static_cast<float>(x);
        int32_t iter = roundToInt32(x);
        plotView_->driver().ShowWhiteDot(view_.nPlotCol, iter);
    }
    if (y > cDotBarTop()) {
        BringWindowsToTop();
        return;
    }
    if (gestures.leftHeld()) {
        // Everything right of the pointer is shaded; the stripe up to the press is the range.
        sLineB[1]->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        sLineB[1]->setLeft(x);
        sLineB[1]->setVisible(true);
    }
    if (!gestures.rightHeld())
        return;
    if (const auto arrow = gestures.rightMove(x, gestureView())) {
        for (ui::PictureLine *part : Arrow)
            part->setX2(arrow->tip);
        Arrow[1]->setX1(arrow->tail);
        Arrow[2]->setX1(arrow->tail);
        for (ui::PictureLine *part : Arrow)
            part->setVisible(true);
    }
    Arrow[0]->setVisible(true);
}

// ---------------------------------------------------------------- release

void RForm::Plot_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y)
{
    if (button == Qt::LeftButton) {
        for (ui::PictureShape *shade : sLineB) {
            shade->setVisible(false);
            shade->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (auto zoom = gestures.leftUp(x))
            plotView_->driver().PlotColumn(zoom->nCol, zoom->nIter, zoom->nLeft, zoom->nRight);
    } else if (button == Qt::RightButton) {
        for (ui::PictureLine *part : Arrow)
            part->setVisible(false);
        // A right click that did not drag brings up the menu of pictures and tables.
        if ((plotPixel(x, y) - rightPressAt_).manhattanLength() <= 2) {
            (void)gestures.rightUp(x, gestureView());
            QMenu *menu = exportMenu(false).release();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(QCursor::pos());
            return;
        }
        if (auto pan = gestures.rightUp(x, gestureView()))
            plotView_->driver().PlotColumn(pan->nCol, pan->nIter, pan->nLeft, pan->nRight);
    }
}

// ---------------------------------------------------------------- readout labels and legend

// Moves over the value labels reach the plot, so the readout keeps following the pointer. The
// label's y is subtracted: only whether the point lies below the top tenth or the legend's top
// matters there.
void RForm::rMaxV_MouseMove(int index, double x, double y)
{
    const ui::PictureLabel *label = rMaxV[static_cast<std::size_t>(index & 1)];
    const TwipsRect plot = twips(Plot);
    if (plot.Width <= 0 || plot.Height <= 0)
        return;
    Plot_MouseMove(Qt::NoButton, Qt::NoModifier, label->left() + x * Plot->scaleWidth() / plot.Width,
                   label->top() - y * Plot->scaleHeight() / plot.Height);
}

void RForm::rMinV_MouseMove(int index, double x, double y)
{
    const ui::PictureLabel *label = rMinV[static_cast<std::size_t>(index & 1)];
    const TwipsRect plot = twips(Plot);
    if (plot.Width <= 0 || plot.Height <= 0)
        return;
    Plot_MouseMove(Qt::NoButton, Qt::NoModifier, label->left() + x * Plot->scaleWidth() / plot.Width,
                   label->top() - y * Plot->scaleHeight() / plot.Height);
}

void RForm::rMaxI_MouseMove(int index)
{
    if (index == 1)
        BringWindowsToTop();
}

void RForm::rMinI_MouseMove(int index)
{
    if (index == 1)
        BringWindowsToTop();
}

void RForm::cDotBar_MouseMove() { BringWindowsToTop(); }

void RForm::dotDesc_MouseMove(int) { BringWindowsToTop(); }

void RForm::dotDesc_Click(int index)
{
    SetToAllData();
    // The first iteration of the band in the plotted column; 0 (never reached, or no column)
    // keeps the iteration shown last.
    int32_t col = view_.nPlotCol;
    int32_t iter = 0;
    if (col >= 0 && index >= 0 && col <= data_.FirstInBand2.cols() &&
        index <= data_.FirstInBand2.rows())
        iter = data_.FirstInBand2.at(col, index);
    int32_t left = 1 - data_.nPEits;
    int32_t right = 2 * data_.nPEits + data_.nRows - 1;
    plotView_->driver().PlotColumn(col, iter, left, right);
}

void RForm::BringWindowsToTop()
{
    QWidget *main = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->objectName() == QLatin1String("yPlusFRM")) {
            main = w;
            break;
        }
    }
    if (!main || !main->isVisible())
        return;
    for (QWidget *w : {main, static_cast<QWidget *>(this)}) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        w->activateWindow();
    }
}

} // namespace korvane::results
