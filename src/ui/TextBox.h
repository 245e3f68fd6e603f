#pragma once
// One-line text box with the events the windows' handlers use: got focus and key down. Its
// change event is QLineEdit::textChanged, which fires for typing and for setText alike.
#include <QLineEdit>
#include <cstdint>

namespace korvane::ui {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // Read-only for the user but still selectable and copyable.
    void setLocked(bool locked) { setReadOnly(locked); }
    bool locked() const { return isReadOnly(); }
    void setBackColor(int32_t color);
    int32_t backColor() const;
    void setForeColor(int32_t color);
    int32_t foreColor() const;

    // Selection as start and length: setting the start moves the caret there and selects
    // nothing; setting the length selects that many characters from the start.
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);
    void setSelLength(int length);

signals:
    void gotFocus();
    // Sent before the key is handled.
    void keyDown(Qt::Key key, Qt::KeyboardModifiers modifiers);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace korvane::ui
