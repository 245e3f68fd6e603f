/*
 * A focusable bar that reports drags and arrow keys as signals and leaves moving the layout to its
 * owner. A left press records the pointer's global y and emits pressed; each move during the drag
 * emits the offset from that press; the release ends the drag. Up and Down emit stepped by 15
 * pixels, or by 60 with Shift. Painting uses the style's splitter and, with focus, a focus frame.
 */
#include "ui/SplitHandle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>

namespace korvane::ui {

SplitHandle::SplitHandle(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitVCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription("Drag, or press the up and down arrow keys, to give the text or the "
                             "plot more room");
}

void SplitHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Global coordinates keep the offset right while the bar itself moves under the pointer.
    pressY_ = static_cast<int>(event->globalPosition().y());
    dragging_ = true;
    emit pressed();
}

void SplitHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_)
        emit dragged(static_cast<int>(event->globalPosition().y()) - pressY_);
}

void SplitHandle::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button that started the drag ends it.
    if (dragging_ && event->button() == Qt::LeftButton)
        dragging_ = false;
}

void SplitHandle::keyPressEvent(QKeyEvent *event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? 60 : 15;
    if (event->key() == Qt::Key_Up)
        emit stepped(-step);
    else if (event->key() == Qt::Key_Down)
        emit stepped(step);
    else
        QWidget::keyPressEvent(event);
}

void SplitHandle::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOption option;
    option.initFrom(this);
    p.drawControl(QStyle::CE_Splitter, option);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace korvane::ui
