/*
 * Paints the label's text elided to the width of its text rectangle instead of letting QLabel draw
 * it, so the label can be squeezed by its layout. The size hints let the layout shrink it to about
 * ten characters, and the tooltip event shows the whole text whenever the painted text differs
 * from it.
 */
#include "ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace korvane::ui {

namespace {
constexpr int kShortestChars = 10;
}

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget *parent) : QLabel(parent), mode_(mode)
{
    // Only the horizontal policy changes, so the layout may shrink the width below the text's own.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    // The frame and margins on both sides. Example: average character 7 px and 4 px of frame give
    // 74 px, unless the whole text is narrower.
    const int frame = width() - textRect().width();
    const int shortest = fontMetrics().averageCharWidth() * kShortestChars + frame;
    return {std::min(full.width(), shortest), full.height()};
}

QSize ElidedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (widest_ > 0)
        hint.setWidth(std::min(hint.width(), widest_));
    return hint;
}

QRect ElidedLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString ElidedLabel::shownText() const
{
    // elidedText returns the text unchanged when it fits the width.
    return fontMetrics().elidedText(text(), mode_, textRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    // visualAlignment swaps left and right in a right-to-left layout.
    style()->drawItemText(&p, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent *event)
{
    // A shortened text shows whole in its tooltip, unless the label has a tooltip of its own.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        // Returning true keeps QLabel from handling the same tooltip event.
        return true;
    }
    return QLabel::event(event);
}

} // namespace korvane::ui
