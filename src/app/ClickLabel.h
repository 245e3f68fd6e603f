#pragma once
// A label that acts as a button (the "Monitor Incoming Plot Data" label).
#include <QLabel>
#include <QMouseEvent>

namespace korvane::app {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace korvane::app
