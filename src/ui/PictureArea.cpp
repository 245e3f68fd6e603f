/*
 * Paints on a backing QImage that the widget keeps and that only grows, through one QPainter left
 * open between drawing calls. Coordinates come in the user scale and are mapped to pixels by
 * ScaleMapping, then clipped or clamped near the image before they reach the painter. Every
 * drawing call moves the shared current point (currentX_, currentY_) and uses the shared draw
 * width, styles, colours and font. The painter must be ended before the image is grown, filled,
 * read or shown, which ensureImage, cls, image and paintEvent do. changed() asks for at most one
 * repaint until paintEvent runs, and paintEvent copies the exposed part of the image to the screen
 * and then draws the elements.
 */
#include "ui/PictureArea.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/FontMap.h"
#include "ui/LineClip.h"
#include "ui/PictureElement.h"
#include "ui/VbColor.h"

namespace korvane::ui {

namespace {

QStringList textLines(const QString &text)
{
    // Built once; "a\r\nb" gives two lines, and a text ending in a line break gives an empty last
    // line, which still counts in textHeight.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineBreak);
}

// Pixel coordinates of boxes and text are kept to this much beyond the image, which keeps
// every off-picture edge off the picture without handing huge numbers to the painter.
constexpr double kOffImage = 64.0;

double clampTo(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

} // namespace

PictureArea::PictureArea(QWidget *parent)
    : QWidget(parent), foreColor_(vbButtonText), backColor_(vbButtonFace)
{
    // paintEvent covers its whole rectangle from the image, which is never smaller than the
    // widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // moves are reported without a button held, too
    // fontName_ keeps the name as given; drawFont_ carries the family fontFamilyFor maps it to.
    drawFont_ = font();
    fontName_ = drawFont_.family();
}

PictureArea::~PictureArea()
{
    // The elements are deleted with the other children after this; they must not call back.
    for (PictureElement *e : elements_)
        e->area_ = nullptr;
    elements_.clear();
    // The painter is ended before image_ goes away.
    endPainting();
}

Qt::BrushStyle PictureArea::brushStyleForFill(int fillStyle)
{
    // Values outside 2 to 7 give a solid brush; box() handles the transparent style before this is
    // called.
    switch (fillStyle) {
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern; // upward diagonal
    case 5: return Qt::FDiagPattern; // downward diagonal
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// ---------------------------------------------------------------- scale

ScaleMapping PictureArea::mapping() const
{
    ScaleMapping m;
    // At least one pixel, so a widget with no size still maps.
    m.pixelWidth = std::max(1, width());
    m.pixelHeight = std::max(1, height());
    if (userScale_) {
        m.scaleLeft = userLeft_;
        m.scaleTop = userTop_;
        m.scaleWidth = userWidth_;
        m.scaleHeight = userHeight_;
    } else {
        m.scaleWidth = m.pixelWidth;
        m.scaleHeight = m.pixelHeight;
    }
    return m;
}

bool PictureArea::setScale(double left, double top, double width, double height)
{
    ScaleMapping m;
    // A throwaway mapping checks the values; the user scale is stored only when it accepts them.
    if (!m.setScale(left, top, width, height)) // nothing changes
        return false;
    userLeft_ = left;
    userTop_ = top;
    userWidth_ = width;
    userHeight_ = height;
    userScale_ = true;
    return true;
}

bool PictureArea::setScaleLeft(double left)
{
    // Starts from the scale in use, pixel or user, so setting one side switches to a user scale
    // and keeps the other three.
    const ScaleMapping m = mapping();
    return setScale(left, m.scaleTop, m.scaleWidth, m.scaleHeight);
}

bool PictureArea::setScaleTop(double top)
{
    const ScaleMapping m = mapping();
    return setScale(m.scaleLeft, top, m.scaleWidth, m.scaleHeight);
}

bool PictureArea::setScaleWidth(double width)
{
    const ScaleMapping m = mapping();
    return setScale(m.scaleLeft, m.scaleTop, width, m.scaleHeight);
}

bool PictureArea::setScaleHeight(double height)
{
    const ScaleMapping m = mapping();
    return setScale(m.scaleLeft, m.scaleTop, m.scaleWidth, height);
}

// The user values are kept but ignored until setScale is called again.
void PictureArea::setPixelScale() { userScale_ = false; }

// ---------------------------------------------------------------- backing image

void PictureArea::ensureImage() const
{
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    // Example: a 300x200 image and a widget resized to 400x150 give a new 400x200 image.
    if (!image_.isNull() && image_.width() >= w && image_.height() >= h)
        return;
    // The image only grows: what was drawn stays where it was, new area gets the back colour.
    endPainting();
    QImage grown(std::max(w, image_.width()), std::max(h, image_.height()), QImage::Format_RGB32);
    // The image gets the widget's logical DPI, so fonts measured on it match their size on screen.
    grown.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    grown.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    grown.fill(fromVbColor(backColor_));
    if (!image_.isNull()) {
        QPainter p(&grown);
        // Source copies the old pixels exactly, without blending them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(grown);
}

// One painter stays open on the image between drawing calls: a plot draws thousands of
// segments one call at a time, and opening a painter for each would dominate the cost.
QPainter &PictureArea::painter()
{
    ensureImage();
    // Reopened lazily after any endPainting.
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return painter_;
}

void PictureArea::endPainting() const
{
    if (painter_.isActive())
        painter_.end();
}

void PictureArea::changed()
{
    // Many drawing calls between two paints ask for one update; paintEvent clears the flag.
    if (!updatePending_) {
        updatePending_ = true;
        update();
    }
}

const QImage &PictureArea::image() const
{
    ensureImage();
    // Ending the painter flushes all drawing before the caller reads the pixels.
    endPainting();
    return image_;
}

QColor PictureArea::pixelAt(double x, double y) const
{
    const QImage &img = image();
    const ScaleMapping m = mapping();
    const double px = std::floor(m.toPixelX(x));
    const double py = std::floor(m.toPixelY(y));
    // Off the image, or a NaN coordinate that fails every comparison, gives an invalid QColor.
    if (!(px >= 0 && py >= 0 && px < img.width() && py < img.height()))
        return {};
    return img.pixelColor(static_cast<int>(px), static_cast<int>(py));
}

void PictureArea::refresh()
{
    endPainting();
    // repaint paints at once instead of waiting for the event loop.
    repaint();
}

// ---------------------------------------------------------------- settings

bool PictureArea::setDrawWidth(int px)
{
    // Out-of-range values return false and leave the setting as it was; draw styles take 0 to 6,
    // fill styles 0 to 7.
    if (px < 1 || px > 32767)
        return false;
    drawWidth_ = px;
    return true;
}

bool PictureArea::setDrawStyle(int style)
{
    if (style < 0 || style > 6)
        return false;
    drawStyle_ = style;
    return true;
}

bool PictureArea::setFillStyle(int style)
{
    if (style < 0 || style > 7)
        return false;
    fillStyle_ = style;
    return true;
}

void PictureArea::setBackColor(int32_t color)
{
    backColor_ = color;
    // A new back colour clears the whole picture and resets the current point.
    cls();
}

void PictureArea::setFontName(const QString &name)
{
    fontName_ = name;
    drawFont_.setFamily(fontFamilyFor(name));
}

bool PictureArea::setFontSize(double points)
{
    // The negated comparison also rejects NaN, along with zero and negative sizes.
    if (!(points > 0) || !std::isfinite(points))
        return false;
    drawFont_.setPointSizeF(points);
    return true;
}

void PictureArea::setFontBold(bool bold) { drawFont_.setBold(bold); }

QPen PictureArea::linePen(const QColor &color) const
{
    QPen pen(color);
    pen.setWidth(drawWidth_);
    // Wide pens have round ends and joins, so that a polyline of short segments looks like one
    // line; a one-pixel line covers both end points.
    pen.setCapStyle(drawWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Style 5 draws nothing; styles 1 to 4 give broken lines only at width 1, and wider pens stay
    // solid.
    if (drawStyle_ == 5) {
        pen.setStyle(Qt::NoPen);
    } else if (drawWidth_ == 1) {
        switch (drawStyle_) {
        case 1: pen.setStyle(Qt::DashLine); break;
        case 2: pen.setStyle(Qt::DotLine); break;
        case 3: pen.setStyle(Qt::DashDotLine); break;
        case 4: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    return pen;
}

// ---------------------------------------------------------------- drawing

void PictureArea::cls()
{
    ensureImage();
    endPainting();
    image_.fill(fromVbColor(backColor_));
    // The current point returns to the top left of the scale.
    currentX_ = scaleLeft();
    currentY_ = scaleTop();
    changed();
}

void PictureArea::drawSegment(double x1, double y1, double x2, double y2, const QColor &color)
{
    const ScaleMapping m = mapping();
    ensureImage();
    // Clipping slightly beyond the image lets a wide pen's end just outside still reach in.
    // Example: width 3 clips to -5 up to width + 5.
    const double margin = drawWidth_ + 2.0;
    Segment s{m.toPixelX(x1), m.toPixelY(y1), m.toPixelX(x2), m.toPixelY(y2)};
    if (!clipSegment(s, -margin, -margin, image_.width() + margin, image_.height() + margin))
        return;
    QPainter &p = painter();
    p.setCompositionMode(compositionMode_);
    const QPen pen = linePen(color);
    // An invisible pen returns before changed(), so no repaint is asked for.
    if (pen.style() == Qt::NoPen)
        return;
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Ends are rounded to whole pixels, with antialiasing off.
    p.drawLine(QPointF(std::nearbyint(s.x1), std::nearbyint(s.y1)),
               QPointF(std::nearbyint(s.x2), std::nearbyint(s.y2)));
    changed();
}

void PictureArea::line(double x1, double y1, double x2, double y2)
{
    line(x1, y1, x2, y2, foreColor_);
}

void PictureArea::line(double x1, double y1, double x2, double y2, int32_t color)
{
    drawSegment(x1, y1, x2, y2, fromVbColor(color));
    // The current point moves to the end even when nothing was drawn.
    currentX_ = x2;
    currentY_ = y2;
}

void PictureArea::lineTo(double x2, double y2) { line(currentX_, currentY_, x2, y2, foreColor_); }

void PictureArea::lineTo(double x2, double y2, int32_t color)
{
    line(currentX_, currentY_, x2, y2, color);
}

// Each segment is mapped, clipped and rounded exactly as line() does it, and all of them go to
// the painter in one call as separate lines: the pixels of n - 1 line() calls (a joined polyline
// would differ where the curve turns) without the cost of n - 1 calls.
void PictureArea::polyline(const QPointF *points, int n, int32_t color)
{
    if (n <= 0)
        return;
    const double lastX = points[n - 1].x(), lastY = points[n - 1].y();
    if (n == 1) {
        // One point is drawn as a zero-length segment, as pset does.
        line(lastX, lastY, lastX, lastY, color);
        return;
    }
    // The current point moves to the last point before any early return, as line() does.
    currentX_ = lastX;
    currentY_ = lastY;
    const ScaleMapping m = mapping();
    ensureImage();
    const double margin = drawWidth_ + 2.0;
    const double right = image_.width() + margin, bottom = image_.height() + margin;
    // The scratch vector keeps its capacity from call to call.
    std::vector<QLineF> &lines = polylineScratch_;
    lines.clear();
    for (int k = 1; k < n; ++k) {
        Segment s{m.toPixelX(points[k - 1].x()), m.toPixelY(points[k - 1].y()),
                  m.toPixelX(points[k].x()), m.toPixelY(points[k].y())};
        if (clipSegment(s, -margin, -margin, right, bottom))
            lines.emplace_back(std::nearbyint(s.x1), std::nearbyint(s.y1), std::nearbyint(s.x2),
                               std::nearbyint(s.y2));
    }
    if (lines.empty())
        return;
    QPainter &p = painter();
    p.setCompositionMode(compositionMode_);
    const QPen pen = linePen(fromVbColor(color));
    if (pen.style() == Qt::NoPen)
        return;
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    changed();
}

void PictureArea::pset(double x, double y) { pset(x, y, foreColor_); }

void PictureArea::pset(double x, double y, int32_t color)
{
    // A point is a zero-length segment; a one-pixel square cap covers exactly one pixel.
    drawSegment(x, y, x, y, fromVbColor(color));
    currentX_ = x;
    currentY_ = y;
}

// The box covers the pixels between its mapped corners (half-open, see boxColumns), outline
// included: its outline is the outermost DrawWidth pixels of that rectangle. Edges far off the
// picture are pulled in to just outside it.
bool PictureArea::boxRect(double x1, double y1, double x2, double y2, QRect &rect) const
{
    const ScaleMapping m = mapping();
    const PixelSpan cols = boxColumns(m, x1, x2);
    const PixelSpan rows = boxRows(m, y1, y2);
    if (cols.empty() || rows.empty())
        return false;
    ensureImage();
    const double maxX = image_.width() + kOffImage;
    const double maxY = image_.height() + kOffImage;
    // Example: a corner mapped to -1e30 becomes -64 pixels.
    const int left = static_cast<int>(clampTo(cols.first, -kOffImage, maxX));
    const int right = static_cast<int>(clampTo(cols.end, -kOffImage, maxX));
    const int top = static_cast<int>(clampTo(rows.first, -kOffImage, maxY));
    const int bottom = static_cast<int>(clampTo(rows.end, -kOffImage, maxY));
    // A box wholly beyond one side clamps both edges to the same value and is dropped here.
    if (right <= left || bottom <= top)
        return false;
    rect = QRect(left, top, right - left, bottom - top);
    return true;
}

void PictureArea::drawBox(double x1, double y1, double x2, double y2, const QColor &outline,
                          const QBrush &inside)
{
    QRect whole;
    if (!boxRect(x1, y1, x2, y2, whole))
        return;
    QPainter &p = painter();
    p.setCompositionMode(compositionMode_);
    const int left = whole.left(), top = whole.top();
    const int right = left + whole.width(), bottom = top + whole.height();
    const QPen pen = linePen(outline);
    QRect inner = whole;
    if (pen.style() == Qt::SolidLine) {
        // Four strips that do not overlap, so that xor and mask modes touch each pixel once.
        const int midTop = top + std::min(drawWidth_, whole.height());
        const int midBottom = std::max(midTop, bottom - drawWidth_);
        const int innerLeft = left + std::min(drawWidth_, whole.width());
        const int innerRight = std::max(innerLeft, right - drawWidth_);
        p.fillRect(QRect(left, top, whole.width(), midTop - top), outline);
        if (bottom > midBottom)
            p.fillRect(QRect(left, midBottom, whole.width(), bottom - midBottom), outline);
        if (midBottom > midTop) {
            p.fillRect(QRect(left, midTop, innerLeft - left, midBottom - midTop), outline);
            if (right > innerRight)
                p.fillRect(QRect(innerRight, midTop, right - innerRight, midBottom - midTop), outline);
        }
        inner = QRect(innerLeft, midTop, innerRight - innerLeft, midBottom - midTop);
    } else if (pen.style() != Qt::NoPen) {
        // A broken one-pixel outline on the rectangle's outermost pixels.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen rectangle covers one pixel more than its size in each direction, hence
        // the minus one.
        p.drawRect(QRect(left, top, whole.width() - 1, whole.height() - 1));
        inner = whole.adjusted(1, 1, -1, -1);
    }
    // The inside is filled only when something of it is left.
    if (inside.style() != Qt::NoBrush && inner.width() > 0 && inner.height() > 0)
        p.fillRect(inner, inside);
    changed();
}

void PictureArea::box(double x1, double y1, double x2, double y2) { box(x1, y1, x2, y2, foreColor_); }

void PictureArea::box(double x1, double y1, double x2, double y2, int32_t outlineColor)
{
    // The transparent fill style gives no brush; any other uses the fill colour with its pattern.
    const QBrush inside = fillStyle_ == FillTransparent
                              ? QBrush(Qt::NoBrush)
                              : QBrush(fromVbColor(fillColor_), brushStyleForFill(fillStyle_));
    drawBox(x1, y1, x2, y2, fromVbColor(outlineColor), inside);
    currentX_ = x2;
    currentY_ = y2;
}

void PictureArea::boxFilled(double x1, double y1, double x2, double y2, int32_t color)
{
    // The current point moves even when the box turns out empty.
    currentX_ = x2;
    currentY_ = y2;
    QRect whole;
    if (!boxRect(x1, y1, x2, y2, whole))
        return;
    QPainter &p = painter();
    p.setCompositionMode(compositionMode_);
    // One fill for outline and inside alike: each pixel is touched once in every composition mode.
    p.fillRect(whole, fromVbColor(color));
    changed();
}

void PictureArea::print(const QString &text)
{
    const ScaleMapping m = mapping();
    const double px = std::nearbyint(m.toPixelX(currentX_));
    double py = std::nearbyint(m.toPixelY(currentY_));
    QPainter &p = painter();
    const QFontMetricsF fm(drawFont_, &image_);
    const double limitX = image_.width() + kOffImage;
    const double limitY = image_.height() + kOffImage;
    // Text always blends over the image, whatever composition mode the lines and boxes use.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(drawFont_);
    p.setPen(fromVbColor(foreColor_));
    for (const QString &lineText : textLines(text)) {
        // Text that starts far off the picture cannot reach it (nothing is drawn right to left).
        const bool reachable = px < limitX && py < limitY && py + fm.height() > -kOffImage &&
                               px + fm.horizontalAdvance(lineText) > -kOffImage;
        if (reachable && !lineText.isEmpty())
            p.drawText(QPointF(px, py + fm.ascent()), lineText);
        // Each line, drawn or not, moves down one line height.
        py += fm.height();
    }
    // The current point moves down by all the lines in scale units and back to the scale's left
    // edge.
    currentY_ += textHeight(text);
    currentX_ = m.scaleLeft;
    changed();
}

double PictureArea::textWidth(const QString &text) const
{
    ensureImage();
    const QFontMetricsF fm(drawFont_, &image_);
    double widest = 0;
    for (const QString &lineText : textLines(text))
        widest = std::max(widest, fm.horizontalAdvance(lineText));
    // The widest line in pixels is converted to a width in the scale.
    return mapping().pixelsToWidth(widest);
}

double PictureArea::textHeight(const QString &text) const
{
    ensureImage();
    const QFontMetricsF fm(drawFont_, &image_);
    // Example: "a\nb" is two line heights, converted to the scale.
    return mapping().pixelsToHeight(fm.height() * textLines(text).size());
}

// ---------------------------------------------------------------- events

void PictureArea::paintEvent(QPaintEvent *event)
{
    ensureImage();
    endPainting();
    updatePending_ = false;
    QPainter wp(this);
    // Only the exposed rectangle is copied from the image.
    wp.drawImage(event->rect(), image_, event->rect());
    paintElements(wp, event->rect());
}

void PictureArea::resizeEvent(QResizeEvent *event)
{
    // The image already covers the new size when the paint that follows the resize arrives.
    ensureImage();
    QWidget::resizeEvent(event);
}

void PictureArea::emitMouse(const QMouseEvent *event)
{
    const ScaleMapping m = mapping();
    // Positions are reported in scale units; a move carries every button held, a press or release
    // the one button, and any other type is reported as mouseUp.
    const double x = m.fromPixelX(event->position().x());
    const double y = m.fromPixelY(event->position().y());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->type()) {
    case QEvent::MouseButtonPress: emit mouseDown(event->button(), modifiers, x, y); break;
    case QEvent::MouseMove: emit mouseMove(event->buttons(), modifiers, x, y); break;
    default: emit mouseUp(event->button(), modifiers, x, y); break;
    }
}

void PictureArea::mousePressEvent(QMouseEvent *event) { routeMouse(event); }
void PictureArea::mouseMoveEvent(QMouseEvent *event) { routeMouse(event); }
void PictureArea::mouseReleaseEvent(QMouseEvent *event) { routeMouse(event); }

} // namespace korvane::ui
