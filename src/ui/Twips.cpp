/*
 * Converts between twips and pixels using the logical DPI of a widget, of the primary screen, or
 * 96 when neither gives one. The conversion functions pass no widget, so they always use the
 * primary screen.
 */
#include "ui/Twips.h"
#include "common/VbConvert.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <limits>

namespace korvane::ui {

namespace {

constexpr double kTwipsPerInch = 1440.0;

double dpi(const QWidget *widget, bool horizontal)
{
    double value = 0;
    if (widget)
        value = horizontal ? widget->logicalDpiX() : widget->logicalDpiY();
    else if (QGuiApplication::instance()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            value = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    }
    // A DPI of 0 or less falls back to 96, so twips per pixel is never a division by zero.
    return value > 0 ? value : 96.0;
}

} // namespace

double twipsPerPixelX(const QWidget *widget) { return kTwipsPerInch / dpi(widget, true); }
double twipsPerPixelY(const QWidget *widget) { return kTwipsPerInch / dpi(widget, false); }

// Example at 96 DPI: 15 twips per pixel, so 1440 twips is 96 pixels.
int twipsToPixels(double twips) { return roundToInt32(twips / twipsPerPixelX()); }
double pixelsToTwips(int px) { return px * twipsPerPixelX(); }
int twipsToPixelsY(double twips) { return roundToInt32(twips / twipsPerPixelY()); }
double pixelsToTwipsY(int px) { return px * twipsPerPixelY(); }

} // namespace korvane::ui
