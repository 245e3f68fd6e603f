#pragma once
// A label for a text of any length (a file name, a case's path) in a row of fixed room: it shows
// the whole text where it fits and otherwise the text shortened with "…" (its ends kept), never
// cut at the edge nor widening the window. text() and the tooltip keep the whole text.
#include <QLabel>

namespace korvane::ui {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget *parent = nullptr);

    // Room for a few characters: the layout may make it narrower than its text.
    QSize minimumSizeHint() const override;
    // The whole text's width, or at most `widest` pixels when set (0: no limit), so that a
    // long text does not take the room of its neighbours in a layout.
    QSize sizeHint() const override;
    void setWidestHint(int widest) { widest_ = widest; updateGeometry(); }
    // The text as drawn at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect textRect() const;
    Qt::TextElideMode mode_;
    int widest_ = 0;
};

} // namespace korvane::ui
