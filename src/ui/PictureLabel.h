#pragma once
// A caption over a picture area (see PictureElement.h). With AutoSize on, the label takes the
// size of its caption whenever the caption or font changes, keeping its Left and Top. The caption
// is cut to the label's box and starts at its top; CR LF, LF or a lone CR break lines.
//
// Unlike lines and shapes a label takes the mouse: a press, move or release over a shown label
// goes to the label instead of the area, with x, y in twips from the label's top-left corner.
// After a press on the label its moves and release go to it until every button is up (and
// after a press on the area, to the area).
#include <QFont>
#include <QString>
#include <cstdint>

class QMouseEvent;

#include "ui/PictureBoxElement.h"

namespace korvane::ui {

class PictureLabel : public PictureBoxElement {
    Q_OBJECT
public:
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit PictureLabel(PictureArea *area);

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t color);
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t color);
    // 0 transparent, 1 opaque (the back colour fills the box).
    int backStyle() const { return backStyle_; }
    bool setBackStyle(int style);
    // 0 none, 1 a one-pixel frame in the text colour.
    int borderStyle() const { return borderStyle_; }
    bool setBorderStyle(int style);
    Alignment alignment() const { return alignment_; }
    bool setAlignment(Alignment alignment);

    // Designed font names are mapped to installed fonts (see FontMap.h).
    QString fontName() const { return fontName_; }
    void setFontName(const QString &name);
    double fontSize() const { return font_.pointSizeF(); }
    bool setFontSize(double points);
    bool fontBold() const { return font_.bold(); }
    void setFontBold(bool bold);
    // Pixel width of the caption's widest line in the label's font at another point size.
    double captionWidthAt(double points) const;

    // A point given in twips from the label's top-left corner (as the mouse signals give it),
    // in the area's scale units.
    QPointF toAreaScale(double xTwips, double yTwips) const;

    QRect deviceBounds() const override;
    void paint(QPainter &painter) const override;

signals:
    // Buttons and modifiers as the picture area reports them; x, y in twips from the label's
    // top-left corner.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    // Left button pressed and released over the label.
    void click();
    void captionChanged();

private:
    friend class PictureArea;
    // Called by the area with a press, move or release (the pointer in the area's pixels).
    void mouseEvent(const QMouseEvent *event);
    bool containsPixel(const QPointF &areaPixel) const;
    void fitToCaption();
    QString shownCaption() const;

    QString caption_;
    bool autoSize_ = false;
    int32_t foreColor_;
    int32_t backColor_;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    Alignment alignment_ = AlignLeft;
    QString fontName_;
    QFont font_;
};

} // namespace korvane::ui
