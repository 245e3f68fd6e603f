#pragma once
// Window geometry is kept in twips (1440 per inch); a pixel is 1440 / logical DPI twips, 15 at 96 DPI.
class QWidget;

namespace korvane::ui {

// The widget's screen when given, else the primary screen; 96 DPI without any screen.
double twipsPerPixelX(const QWidget *widget = nullptr);
double twipsPerPixelY(const QWidget *widget = nullptr);

// Horizontal conversions (the usual case); halves round to even.
int twipsToPixels(double twips);
double pixelsToTwips(int px);
int twipsToPixelsY(double twips);
double pixelsToTwipsY(int px);

} // namespace korvane::ui
