/*
 * Turns colour integers into QColor and back. With the top bit set, the low byte picks a role of
 * the application palette; otherwise the low byte is red, the next green and the next blue.
 * toVbColor packs any QColor back into that RGB form.
 */
#include "ui/VbColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace korvane::ui {

namespace {

QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: return palette.color(QPalette::Base);            // window background
    case 8: return palette.color(QPalette::Text);            // window text
    case 13: return palette.color(QPalette::Highlight);      // selected item
    case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Mid);            // button shadow
    case 17: return palette.color(QPalette::PlaceholderText); // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 15: // button face
    // Any index not listed, including 15, gets the button colour.
    default: return palette.color(QPalette::Button);
    }
}

} // namespace

QColor fromVbColor(int32_t color)
{
    const auto bits = static_cast<uint32_t>(color);
    if (bits & 0x80000000u)
        return systemColor(static_cast<int>(bits & 0xffu));
    // Example: vbRgb(222, 222, 222) is 14606046, and each of its three bytes decodes to 222.
    return QColor(static_cast<int>(bits & 0xffu), static_cast<int>((bits >> 8) & 0xffu),
                  static_cast<int>((bits >> 16) & 0xffu));
}

int32_t toVbColor(const QColor &color)
{
    // toRgb first converts colours held in another colour model; alpha is dropped.
    const QColor rgb = color.toRgb();
    return vbRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace korvane::ui
