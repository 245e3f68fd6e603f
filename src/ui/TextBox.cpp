/*
 * A QLineEdit that sets its colours through the palette, reads and sets its selection as a start
 * and a length, and emits gotFocus and keyDown. focusInEvent saves the selection before Qt's
 * handler and puts it back afterwards, so a Tab into the box does not select everything.
 */
#include "ui/TextBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

#include "ui/VbColor.h"

namespace korvane::ui {

TextBox::TextBox(QWidget *parent) : QLineEdit(parent) {}

void TextBox::setBackColor(int32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, fromVbColor(color));
    setPalette(pal);
}

int32_t TextBox::backColor() const { return toVbColor(palette().color(QPalette::Base)); }

void TextBox::setForeColor(int32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, fromVbColor(color));
    setPalette(pal);
}

int32_t TextBox::foreColor() const { return toVbColor(palette().color(QPalette::Text)); }

int TextBox::selStart() const
{
    // Without a selection the start is the caret.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextBox::selLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void TextBox::setSelStart(int start)
{
    deselect();
    setCursorPosition(std::clamp(start, 0, static_cast<int>(text().size())));
}

void TextBox::setSelLength(int length)
{
    const int start = selStart();
    // Example: with 5 characters and start 3, a length of 10 becomes 2; a negative length becomes
    // 0 and leaves only the caret.
    const int len = std::clamp(length, 0, static_cast<int>(text().size()) - start);
    if (len == 0)
        setSelStart(start);
    else
        setSelection(start, len);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    // Qt selects the whole text when focus arrives by Tab; here the window decides what is
    // selected, so the caret and selection stay as they were.
    const bool hadSelection = hasSelectedText();
    const int start = selStart();
    const int length = selLength();
    QLineEdit::focusInEvent(event);
    // Restores what was saved before the base handler changed it.
    if (hadSelection)
        setSelection(start, length);
    else
        setSelStart(start);
    emit gotFocus();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // Emitted before the base handler, so handlers still see the text as it was before the key.
    emit keyDown(static_cast<Qt::Key>(event->key()), event->modifiers());
    QLineEdit::keyPressEvent(event);
}

} // namespace korvane::ui
