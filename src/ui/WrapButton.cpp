/*
 * A push button whose text wraps onto several lines. Its height is fixed at two text lines plus
 * the style's margins, whatever lines_ is. sizeHint divides the text width by lines_, and
 * minimumSizeHint allows about half the width without going below the longest word. paintEvent
 * draws the button with no text and then draws the text word-wrapped and centred in the style's
 * contents rectangle.
 */
#include "ui/WrapButton.h"

#include <QFontMetrics>
#include <algorithm>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace korvane::ui {
namespace {
constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

WrapButton::WrapButton(const QString &text, QWidget *parent, int lines)
    : QPushButton(text, parent), lines_(std::max(1, lines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize WrapButton::margins() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // With the text cleared and a zero content size, the style returns only the frame and padding.
    option.text.clear();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, {0, 0}, this);
}

int WrapButton::twoLines() const { return 2 * fontMetrics().lineSpacing() + margins().height(); }

QSize WrapButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int whole = fm.horizontalAdvance(text());
    // Example: 300 px of text over 2 lines with a 7 px average character gives 150 + 28 = 178; on
    // one line it gives 302.
    const int line = lines_ > 1 ? whole / lines_ + fm.averageCharWidth() * 4 : whole + 2;
    return {line + margins().width(), twoLines()};
}

QSize WrapButton::minimumSizeHint() const
{
    // Narrow enough for two lines, never narrower than the longest word.
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    // Words are split at spaces only.
    for (const QString &word : text().split(' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    const int half = fm.horizontalAdvance(text()) / 2 + fm.averageCharWidth() * 6;
    return {std::max(widest, half) + margins().width(), twoLines()};
}

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString shown = option.text;
    // The text is cleared so the style does not draw it on one line; it is drawn wrapped below.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.drawItemText(inner, kFlags, option.palette, isEnabled(), shown, QPalette::ButtonText);
}

} // namespace korvane::ui
