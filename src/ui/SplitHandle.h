#pragma once
// A bar the user drags up or down to share a window's height between what lies above and below
// it (as a splitter's handle does, for windows whose children are placed by hand). The arrow keys
// move it too when it has the focus.
#include <QWidget>

namespace korvane::ui {

class SplitHandle : public QWidget {
    Q_OBJECT
public:
    explicit SplitHandle(QWidget *parent = nullptr);

signals:
    // A drag began (the owner notes where the bar is).
    void pressed();
    // The pointer is `dy` pixels below where the drag began.
    void dragged(int dy);
    // A key asks the bar to move by `dy` pixels.
    void stepped(int dy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int pressY_ = 0;
    bool dragging_ = false;
};

} // namespace korvane::ui
