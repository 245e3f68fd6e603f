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
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize WrapButton::margins() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, {0, 0}, this);
}

QSize WrapButton::textSize(int width) const
{
    const int inner = std::max(1, width - margins().width());
    return fontMetrics().boundingRect(QRect(0, 0, inner, 10000), kFlags, text()).size();
}

QSize WrapButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int whole = fm.horizontalAdvance(text());
    const int line = lines_ > 1 ? whole / lines_ + fm.averageCharWidth() * 4 : whole + 2;
    const QSize m = margins();
    const QSize t = textSize(line + m.width());
    return {t.width() + m.width(), t.height() + m.height()};
}

QSize WrapButton::minimumSizeHint() const
{
    // The longest word on a line of its own.
    int widest = 0;
    for (const QString &word : text().split(' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().horizontalAdvance(word));
    const QSize m = margins();
    return {widest + m.width(), heightForWidth(widest + m.width())};
}

int WrapButton::heightForWidth(int width) const { return textSize(width).height() + margins().height(); }

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString shown = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.drawItemText(inner, kFlags, option.palette, isEnabled(), shown, QPalette::ButtonText);
}

} // namespace korvane::ui
