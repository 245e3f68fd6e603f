// The picture area's elements: their list, painting, and the mouse events that go to labels.
#include <QMouseEvent>
#include <algorithm>

#include "ui/PictureArea.h"
#include "ui/PictureElement.h"
#include "ui/PictureLabel.h"

namespace korvane::ui {

// A press decides who gets the gesture (a shown label under the pointer, else the area) until
// every button is up; without a button held the label under the pointer gets the moves.
void PictureArea::routeMouse(QMouseEvent *event)
{
    const QPointF pt = event->position();
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (press && !mouseLabel_ && !mouseOnArea_) {
        mouseLabel_ = labelAt(pt);
        mouseOnArea_ = !mouseLabel_;
    }
    PictureLabel *label = mouseLabel_ ? mouseLabel_.data() : mouseOnArea_ ? nullptr : labelAt(pt);
    if (event->type() != QEvent::MouseMove && event->buttons() == Qt::NoButton) {
        mouseLabel_.clear();
        mouseOnArea_ = false;
    }
    if (!label) {
        emitMouse(event);
        return;
    }
    label->mouseEvent(event);
}

void PictureArea::addElement(PictureElement *element) { elements_.push_back(element); }

// Called from the element's destructor, when it can no longer say where it is: repaint all.
void PictureArea::removeElement(PictureElement *element)
{
    std::erase(elements_, element);
    update();
}

void PictureArea::restackElement(PictureElement *element, bool toFront)
{
    std::erase(elements_, element);
    if (toFront)
        elements_.push_back(element);
    else
        elements_.insert(elements_.begin(), element);
}

void PictureArea::elementChanged(const QRect &before, const QRect &after)
{
    if (!before.isEmpty())
        update(before);
    if (!after.isEmpty())
        update(after);
}

void PictureArea::paintElements(QPainter &painter, const QRect &clip) const
{
    for (const PictureElement *e : elements_) {
        if (!e->visible() || !e->deviceBounds().intersects(clip))
            continue;
        painter.save();
        e->paint(painter);
        painter.restore();
    }
}

PictureLabel *PictureArea::labelAt(const QPointF &pixel) const
{
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        auto *label = qobject_cast<PictureLabel *>(*it);
        if (label && label->visible() && label->containsPixel(pixel))
            return label;
    }
    return nullptr;
}

QImage PictureArea::grabComposite() const
{
    QImage shown = image().copy(0, 0, std::max(1, width()), std::max(1, height()));
    QPainter p(&shown);
    paintElements(p, shown.rect());
    return shown;
}

} // namespace korvane::ui
