#pragma once
// Scrollable text with per-character text and background colours. The windows see the text as
// lines ending in CR LF, where the line break counts as two characters, and 0-based positions in
// that text; the document underneath keeps one character per line break, and every position is
// mapped here so that no caller ever deals with document positions.
//
// The user can click, select and copy but not type. Code writes the text through setText and
// setSelText, and colours it through setSelColor and setSelBackColor.
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <cstdint>

namespace korvane::ui {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The whole text with CR LF line ends. Setting it removes every colour and puts the caret at
    // 0. A lone CR or LF given to setText or setSelText becomes a line break and reads back as
    // CR LF.
    QString text() const;
    void setText(const QString &text);
    // Length of text() without building it.
    int textLength() const;

    // Selection. Setting the start moves the caret there and selects nothing; setting the length
    // selects that many characters from the start. Values are clamped to the text (negative ones
    // to 0). A position between the CR and the LF of a line break is taken as the CR's: a start
    // there moves to the CR, and an end there takes the whole line break into the selection.
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);
    void setSelLength(int length);

    // The selected text, read; written, it replaces the selection and leaves the caret after
    // the new text. The new text takes the text and back colour of the character before it (none
    // at position 0). With the caret at the end and nothing selected this appends.
    QString selText() const;
    void setSelText(const QString &text);

    // Colours as RGB numbers (see VbColor.h). Reading gives the colour of the first selected
    // character, or of the character before the caret when nothing is selected; a character
    // without a colour of its own reads as the box's text colour, and without a back colour as
    // the box's back colour. Setting colours the selected characters (nothing when none are).
    int32_t selColor() const;
    void setSelColor(int32_t color);
    int32_t selBackColor() const;
    void setSelBackColor(int32_t color);

    // The box's own back colour (designed RGB(222,222,222)) and text colour.
    void setBackColor(int32_t color);
    int32_t backColor() const;
    void setForeColor(int32_t color);
    int32_t foreColor() const;

    // Groups many writes (e.g. the lines of a table) into one document edit: layout and repaint
    // wait for the matching endBatch. Batches nest.
    void beginBatch();
    void endBatch();

signals:
    // Left button released after a press in the text; the caret is already placed.
    void click();
    // A double click; the click of its first press has been sent before, and its second release
    // sends none.
    void dblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Positions of the windows' text <-> positions of the document.
    int toDocument(int pos, bool rangeEnd) const;
    int fromDocument(int docPos) const;
    int programBlockStart(int blockNumber) const;
    QTextCharFormat formatBefore(int docPos) const;
    QTextCursor selection() const;
    void setSelection(const QTextCursor &cursor);
    void select(int start, int end);

    mutable QString text_;        // text() as last built; kept in step with our own edits
    mutable bool textValid_ = false;
    bool ownEdit_ = false;        // our own edits keep text_ up to date themselves
    int batchDepth_ = 0;
    QTextCursor batchCursor_;     // the selection while a batch is open
    bool pressed_ = false;        // a left press in the box awaits its release
    bool afterDoubleClick_ = false;
};

} // namespace korvane::ui
