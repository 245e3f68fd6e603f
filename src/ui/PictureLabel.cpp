/*
 * A label drawn over a picture area: it keeps a caption, colours, border and back styles,
 * alignment and a font, and paints them within its pixel box. Every setter brackets its change
 * with before() and repaint(). With AutoSize on, changes that alter the caption's size (text,
 * font, border) first refit the box through fitToCaption(). Mouse events routed by the area arrive
 * in mouseEvent(), which re-emits them in twips from the label's top-left corner and raises click
 * on a left release inside it.
 */
#include "ui/PictureLabel.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/FontMap.h"
#include "ui/PictureArea.h"
#include "ui/Twips.h"
#include "ui/VbColor.h"

namespace korvane::ui {

PictureLabel::PictureLabel(PictureArea *area)
    : PictureBoxElement(area), foreColor_(vbButtonText), backColor_(vbButtonFace), font_(area->font())
{
    fontName_ = font_.family();
}

// ---------------------------------------------------------------- caption and size

QString PictureLabel::shownCaption() const
{
    // CR LF and lone CR become LF, so splitting and drawing see a single kind of line break; CR LF
    // is tried first and counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    QString s = caption_;
    return s.replace(lineBreak, QStringLiteral("\n"));
}

void PictureLabel::setCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    const QRect old = before();
    caption_ = caption;
    if (autoSize_)
        fitToCaption();
    repaint(old);
    emit captionChanged();
}

double PictureLabel::captionWidthAt(double points) const
{
    QFont font = font_;
    font.setPointSizeF(points);
    const QFontMetricsF fm(font, area());
    double widest = 0;
    for (const QString &line : shownCaption().split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The caption's size in the area's pixels; a frame adds a pixel on each side.
void PictureLabel::fitToCaption()
{
    const QFontMetricsF fm(font_, area());
    const QStringList lines = shownCaption().split(QLatin1Char('\n'));
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    const double frame = borderStyle_ == 1 ? 2 : 0;
    width_ = std::ceil(widest) + frame;
    height_ = std::ceil(fm.height() * lines.size()) + frame;
}

void PictureLabel::setAutoSize(bool on)
{
    const QRect old = before();
    autoSize_ = on;
    if (autoSize_)
        fitToCaption();
    repaint(old);
}



// ---------------------------------------------------------------- look

void PictureLabel::setForeColor(int32_t color)
{
    if (color == foreColor_)
        return;
    const QRect old = before();
    foreColor_ = color;
    repaint(old);
}

void PictureLabel::setBackColor(int32_t color)
{
    if (color == backColor_)
        return;
    const QRect old = before();
    backColor_ = color;
    repaint(old);
}

bool PictureLabel::setBackStyle(int style)
{
    if (style < 0 || style > 1)
        return false;
    const QRect old = before();
    backStyle_ = style;
    repaint(old);
    return true;
}

bool PictureLabel::setBorderStyle(int style)
{
    if (style < 0 || style > 1)
        return false;
    const QRect old = before();
    borderStyle_ = style;
    if (autoSize_)
        fitToCaption();
    repaint(old);
    return true;
}

bool PictureLabel::setAlignment(Alignment alignment)
{
    if (alignment < AlignLeft || alignment > AlignCenter)
        return false;
    const QRect old = before();
    alignment_ = alignment;
    repaint(old);
    return true;
}

void PictureLabel::setFontName(const QString &name)
{
    const QRect old = before();
    fontName_ = name;
    font_.setFamily(fontFamilyFor(name));
    if (autoSize_)
        fitToCaption();
    repaint(old);
}

bool PictureLabel::setFontSize(double points)
{
    // Written as !(points > 0) so that NaN fails as well; the isfinite test then refuses infinity.
    if (!(points > 0) || !std::isfinite(points))
        return false;
    const QRect old = before();
    font_.setPointSizeF(points);
    if (autoSize_)
        fitToCaption();
    repaint(old);
    return true;
}

void PictureLabel::setFontBold(bool bold)
{
    const QRect old = before();
    font_.setBold(bold);
    if (autoSize_)
        fitToCaption();
    repaint(old);
}

QRect PictureLabel::deviceBounds() const
{
    return pixelRect(left_, top_, left_ + width_, top_ + height_);
}

void PictureLabel::paint(QPainter &p) const
{
    const QRect r = deviceBounds();
    if (r.isEmpty())
        return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (backStyle_ == 1)
        p.fillRect(r, fromVbColor(backColor_));
    const QColor fore = fromVbColor(foreColor_);
    QRect inside = r;
    if (borderStyle_ == 1) {
        p.setPen(fore);
        p.setBrush(Qt::NoBrush);
        // The outline sits on the box's outermost pixels, so the caption is clipped one pixel in
        // on each side.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        inside = r.adjusted(1, 1, -1, -1);
    }
    if (caption_.isEmpty() || inside.isEmpty())
        return;
    int flags = Qt::AlignTop;
    flags |= alignment_ == AlignRight ? Qt::AlignRight
             : alignment_ == AlignCenter ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
    p.save();
    // IntersectClip keeps any clip the caller's painter already has, so the caption stays within
    // both that clip and the frame.
    p.setClipRect(inside, Qt::IntersectClip);
    p.setFont(font_);
    p.setPen(fore);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.drawText(inside, flags, shownCaption());
    p.restore();
}

// ---------------------------------------------------------------- mouse

bool PictureLabel::containsPixel(const QPointF &pt) const
{
    // Half-open bounds: a pixel on the right or bottom edge belongs to whatever lies beyond it.
    return pt.x() >= left_ && pt.x() < left_ + width_ && pt.y() >= top_ && pt.y() < top_ + height_;
}

QPointF PictureLabel::toAreaScale(double xTwips, double yTwips) const
{
    const ScaleMapping m = mapping();
    // Inverts mouseEvent's conversion: twips become pixels from the label's corner, then pixels
    // become the area's scale.
    return {m.fromPixelX(left_ + xTwips / twipsPerPixelX(area())),
            m.fromPixelY(top_ + yTwips / twipsPerPixelY(area()))};
}

void PictureLabel::mouseEvent(const QMouseEvent *event)
{
    const QPointF pt = event->position();
    // Coordinates become twips measured from the label's top-left pixel; e.g. with 15 twips per
    // pixel, a point 4 pixels right of left_ gives x = 60.
    const double x = (pt.x() - left_) * twipsPerPixelX(area());
    const double y = (pt.y() - top_) * twipsPerPixelY(area());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->type()) {
    case QEvent::MouseButtonPress: emit mouseDown(event->button(), modifiers, x, y); break;
    case QEvent::MouseMove: emit mouseMove(event->buttons(), modifiers, x, y); break;
    default: {
        const QPointer<PictureLabel> self(this); // a handler may delete the label
        const Qt::MouseButton button = event->button();
        emit mouseUp(button, modifiers, x, y);
        // click needs the label to still exist, the left button, and a release inside a
        // still-shown label, so a drag that ends off the label gives only mouseUp.
        if (self && button == Qt::LeftButton && containsPixel(pt) && visible())
            emit click();
        break;
    }
    }
}

} // namespace korvane::ui
