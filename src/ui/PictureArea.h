#pragma once
// A picture box with retained drawing: every drawing call paints into a backing image that
// stays until cls(); a repaint only shows the image. Coordinates are in the area's scale,
// which is plain pixels until setScale (or one of the scale setters) is called.
//
// Labels, lines and shapes made on the area (PictureElement.h) are painted over the image on
// every repaint and never into it; a shown label takes the mouse events over it (PictureLabel.h).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "ui/ScaleMapping.h"

namespace korvane::ui {

class PictureElement;
class PictureLabel;

class PictureArea : public QWidget {
    Q_OBJECT
public:
    // Fill styles: 0 solid, 1 transparent, 2..7 hatches.
    static constexpr int FillSolid = 0;
    static constexpr int FillTransparent = 1;

    explicit PictureArea(QWidget *parent = nullptr);
    ~PictureArea() override;

    // --- Scale. A width or height of 0 (or not finite) is refused (false) and
    // leaves the scale as it was. Each setter switches to a user scale; the other three values
    // keep what they showed.
    bool setScale(double left, double top, double width, double height);
    bool setScaleLeft(double left);
    bool setScaleTop(double top);
    bool setScaleWidth(double width);
    bool setScaleHeight(double height);
    // Back to the pixel scale (0, 0, width, height), which follows the area's size.
    void setPixelScale();
    bool hasUserScale() const { return userScale_; }
    double scaleLeft() const { return mapping().scaleLeft; }
    double scaleTop() const { return mapping().scaleTop; }
    double scaleWidth() const { return mapping().scaleWidth; }
    double scaleHeight() const { return mapping().scaleHeight; }
    // The current scale over the current pixel size.
    ScaleMapping mapping() const;

    // --- Drawing. Every line and box leaves the current point at (x2, y2).
    void cls();
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, int32_t color);
    void lineTo(double x2, double y2);
    void lineTo(double x2, double y2, int32_t color);
    // Lines through n points in scale units, in the colour, DrawWidth and DrawStyle: in copy
    // pen mode the same pixels as n - 1 lines drawn one after the other, in a fraction of the
    // time (one point alone draws a dot). The current point moves to the last point.
    void polyline(const QPointF *points, int n, int32_t color);
    // Outline in the colour (ForeColor without one); inside filled with FillColor in FillStyle.
    void box(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2, int32_t outlineColor);
    // Outline and inside in the colour, whatever FillStyle says.
    void boxFilled(double x1, double y1, double x2, double y2, int32_t color);
    // One point of DrawWidth pixels; the current point moves there.
    void pset(double x, double y);
    void pset(double x, double y, int32_t color);
    // Text with its top-left corner at the current point, in the current font and ForeColor;
    // then CurrentY moves down by the text's height and CurrentX back to ScaleLeft. CR LF, LF or
    // a lone CR start a new line.
    void print(const QString &text);
    // Size of the text in the current font, in scale units (signed like the scale: with a
    // negative ScaleHeight the height is negative, so that adding it moves down).
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    // --- Drawing settings.
    bool setDrawWidth(int px);
    int drawWidth() const { return drawWidth_; }
    // How drawing meets the picture: SourceOver paints plainly, RasterOp_SourceAndDestination
    // ANDs the pen colour with the picture, RasterOp_SourceXorDestination XORs it.
    void setCompositionMode(QPainter::CompositionMode mode) { compositionMode_ = mode; }
    QPainter::CompositionMode compositionMode() const { return compositionMode_; }
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid.
    // Only lines one pixel wide are broken; wider lines are always solid.
    bool setDrawStyle(int style);
    int drawStyle() const { return drawStyle_; }
    void setForeColor(int32_t color) { foreColor_ = color; }
    int32_t foreColor() const { return foreColor_; }
    void setFillColor(int32_t color) { fillColor_ = color; }
    int32_t fillColor() const { return fillColor_; }
    bool setFillStyle(int style);
    int fillStyle() const { return fillStyle_; }
    // Setting the back colour also clears the picture.
    void setBackColor(int32_t color);
    int32_t backColor() const { return backColor_; }

    // Designed font names are mapped to installed fonts (see FontMap.h).
    void setFontName(const QString &name);
    QString fontName() const { return fontName_; }
    bool setFontSize(double points);
    double fontSize() const { return drawFont_.pointSizeF(); }
    void setFontBold(bool bold);
    bool fontBold() const { return drawFont_.bold(); }

    // Repaints at once (the drawing itself is already in the image).
    void refresh();

    // --- For tests and screenshots. The image never shrinks, so after the area has been made
    // smaller it is larger than the area (pixel (0, 0) is always the area's top-left corner).
    const QImage &image() const;
    // Colour of the pixel under the scale point; invalid outside the picture.
    QColor pixelAt(double x, double y) const;
    // The area as shown: the image at the area's size with its elements over it (not its child
    // widgets; grab() gives those too).
    QImage grabComposite() const;

    // Brush style of a fill style 0..7 (1, transparent, has none and is not asked for).
    static Qt::BrushStyle brushStyleForFill(int fillStyle);

signals:
    // The button pressed or released (on move: the buttons held) and the modifiers; x and y in
    // scale units.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ensureImage() const;
    QPainter &painter();
    void endPainting() const;
    QPen linePen(const QColor &color) const;
    void drawSegment(double x1, double y1, double x2, double y2, const QColor &color);
    bool boxRect(double x1, double y1, double x2, double y2, QRect &rect) const;
    void drawBox(double x1, double y1, double x2, double y2, const QColor &outline,
                 const QBrush &inside);
    void changed();
    void emitMouse(const QMouseEvent *event);
    void routeMouse(QMouseEvent *event);

    // Elements, in painting order (the last on top).
    friend class PictureElement;
    void addElement(PictureElement *element);
    void removeElement(PictureElement *element);
    void restackElement(PictureElement *element, bool toFront);
    void elementChanged(const QRect &before, const QRect &after);
    void paintElements(QPainter &painter, const QRect &clip) const;
    PictureLabel *labelAt(const QPointF &pixel) const;

    // Backing image; mutable so that const accessors can bring it to the area's size.
    mutable QImage image_;
    mutable QPainter painter_;
    bool updatePending_ = false;

    bool userScale_ = false;
    double userLeft_ = 0, userTop_ = 0, userWidth_ = 1, userHeight_ = 1;

    double currentX_ = 0, currentY_ = 0;
    int drawWidth_ = 1;
    QPainter::CompositionMode compositionMode_ = QPainter::CompositionMode_SourceOver;
    int drawStyle_ = 0;
    int32_t foreColor_;
    int32_t fillColor_ = 0;
    int fillStyle_ = FillTransparent;
    int32_t backColor_;
    QString fontName_;
    QFont drawFont_;

    std::vector<QLineF> polylineScratch_; // kept between calls: a plot draws many polylines

    std::vector<PictureElement *> elements_;
    // Who has the mouse while a button is held: a label pressed on, or the area itself.
    QPointer<PictureLabel> mouseLabel_;
    bool mouseOnArea_ = false;
};

} // namespace korvane::ui
