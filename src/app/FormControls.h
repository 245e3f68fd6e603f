#pragma once
// Making the windows' controls at their designed places: named as the documentation names them,
// readable by assistive technology, in the designed colours.
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace korvane::ui {
class TextBox;
}

namespace korvane::app {

// "pLab" and 3 -> "pLab_3", the name of a member of a control array.
QString arrayName(const char *name, int index);

QLabel *label(QWidget *parent, const QString &name, const QString &text, QRect geometry);

// A value label: sunken, text readable by assistive technology through its buddy caption.
QLabel *valueLabel(QWidget *parent, const QString &name, QRect geometry, const QString &accessible);

QPushButton *button(QWidget *parent, const QString &name, const QString &text, QRect geometry);

// Back and text colours of a control; an invalid colour keeps what the control has.
void setColours(QWidget *w, const QColor &back, const QColor &text);

// A text box named after its buddy caption (the caption's text without its colon).
ui::TextBox *textBox(QWidget *parent, const QString &name, const QString &text, QRect geometry,
                     QLabel *buddy);

} // namespace korvane::app
