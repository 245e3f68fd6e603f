/*
 * Helpers that create a window's controls as children of a parent at a fixed geometry, each with
 * an object name. A value label also gets a sunken frame, right alignment and an accessible name.
 * setColours changes only the colour roles whose colour is valid, and textBox can tie a box to its
 * caption.
 */
#include "app/FormControls.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "ui/AccessibleValue.h"
#include "ui/TextBox.h"

namespace korvane::app {

QString arrayName(const char *name, int index) { return QString("%1_%2").arg(name).arg(index); }

QLabel *label(QWidget *parent, const QString &name, const QString &text, QRect geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QLabel *valueLabel(QWidget *parent, const QString &name, QRect geometry, const QString &accessible)
{
    auto *l = label(parent, name, QString(), geometry);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::markValueLabel(l);
    l->setAccessibleName(accessible);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, QRect geometry)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}

void setColours(QWidget *w, const QColor &back, const QColor &text)
{
    QPalette p = w->palette();
    // The back colour goes to the Window, Button and Base roles, so labels, buttons and text
    // fields all take it; auto-fill makes a label actually paint its Window colour.
    if (back.isValid()) {
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Button, back);
        p.setColor(QPalette::Base, back);
        w->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Text, text);
    }
    w->setPalette(p);
}

ui::TextBox *textBox(QWidget *parent, const QString &name, const QString &text, QRect geometry,
                     QLabel *buddy)
{
    auto *t = new ui::TextBox(parent);
    t->setObjectName(name);
    t->setText(text);
    t->setGeometry(geometry);
    if (buddy) {
        buddy->setBuddy(t);
        // The text is a copy, so the caption keeps its colon: "POI 1:" names the box "POI 1";
        // every colon is removed, not only a trailing one.
        t->setAccessibleName(buddy->text().remove(':').trimmed());
    }
    return t;
}

} // namespace korvane::app
