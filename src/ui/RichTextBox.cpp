#include "ui/RichTextBox.h"

#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

#include "ui/FontMap.h"
#include "ui/VbColor.h"

namespace korvane::ui {

namespace {

// Every kind of line break the document would split a block at becomes CR LF, so that the text
// we keep and the document's blocks always agree.
QString withCrLf(const QString &s)
{
    QString out;
    out.reserve(s.size() + s.size() / 16);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t ch = s.at(i).unicode();
        if (ch == u'\r') {
            out += QLatin1String("\r\n");
            // A CR followed by LF is one break, so "a\rb\nc" and "a\r\nb\r\nc" both become
            // "a\r\nb\r\nc".
            if (i + 1 < s.size() && s.at(i + 1) == u'\n')
                ++i;
        } else if (ch == u'\n' || ch == 0x2029 || ch == 0xFDD0 || ch == 0xFDD1) {
            out += QLatin1String("\r\n");
        } else {
            out += QChar(ch);
        }
    }
    return out;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    // Read-only, yet the caret shows and a click places it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    // The results table is aligned in columns; wrapping would break its lines.
    setLineWrapMode(QTextEdit::NoWrap);
    QFont f(fontFamilyFor(QStringLiteral("Fixedsys")));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSizeF(9);
    setFont(f);
    setBackColor(vbRgb(222, 222, 222));
    setForeColor(vbRgb(0, 0, 0));
    // Any change made while ownEdit_ is false, such as a copy the user triggers through the
    // widget, makes the next text() rebuild from the blocks.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (!ownEdit_)
            textValid_ = false;
    });
    textValid_ = true; // empty
}

// ---------------------------------------------------------------- positions

int RichTextBox::textLength() const
{
    // For "ab\r\ncd" there are two blocks and characterCount is 6, giving 6 - 1 + 2 - 1 = 6.
    const QTextDocument *doc = document();
    // characterCount holds one separator per block, the last block's included.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

// Every line break before block n counts one character more in our text than in the document.
int RichTextBox::programBlockStart(int blockNumber) const
{
    return document()->findBlockByNumber(blockNumber).position() + blockNumber;
}

// Example with "ab\r\ncd": position 4 is in block 1 at offset 0 and gives document 3; position 3
// (the LF) gives document 2 as a start, or 3 as an end.
int RichTextBox::toDocument(int pos, bool rangeEnd) const
{
    pos = std::clamp(pos, 0, textLength());
    // Last block whose start is at or before pos; both look-ups are logarithmic.
    int lo = 0, hi = document()->blockCount() - 1;
    // mid rounds up so that lo = mid always moves forward, and the loop ends with lo == hi.
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (programBlockStart(mid) <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = document()->findBlockByNumber(lo);
    const int lineLength = block.length() - 1;
    const int offset = pos - (block.position() + lo);
    // An offset up to lineLength lies in the line's text or on its CR, which the document's
    // separator stands for.
    if (offset <= lineLength)
        return block.position() + offset;
    // Between CR and LF: a start stays before the line break, an end takes all of it.
    return block.position() + lineLength + (rangeEnd ? 1 : 0);
}

int RichTextBox::fromDocument(int docPos) const
{
    // Every block before docPos adds one character, so document 3 in "ab\r\ncd" maps to 4; a
    // separator position maps to its CR.
    return docPos + document()->findBlock(docPos).blockNumber();
}

QTextCharFormat RichTextBox::formatBefore(int docPos) const
{
    // Position 0 has no character before it, so the empty format means no colour of its own.
    if (docPos <= 0)
        return {};
    const int at = docPos - 1;
    const QTextBlock block = document()->findBlock(at);
    // The separator has no fragment, so the next block's char format stands in for it, or the
    // block's own format on the last line.
    if (at == block.position() + block.length() - 1) // the line break itself
        return block.next().isValid() ? block.next().charFormat() : block.charFormat();
    // Linear in the fragments of this one block.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(at))
            return fragment.charFormat();
    }
    return block.charFormat();
}

// ---------------------------------------------------------------- selection

QTextCursor RichTextBox::selection() const { return batchDepth_ > 0 ? batchCursor_ : textCursor(); }

void RichTextBox::setSelection(const QTextCursor &cursor)
{
    // While a batch is open only batchCursor_ moves, so the widget's cursor and its scrolling wait
    // for endBatch.
    if (batchDepth_ > 0)
        batchCursor_ = cursor;
    else
        setTextCursor(cursor);
}

void RichTextBox::select(int start, int end)
{
    QTextCursor c = selection();
    const int docStart = toDocument(start, false);
    c.setPosition(docStart);
    // With end <= start only the caret is placed and nothing is selected.
    if (end > start)
        c.setPosition(std::max(docStart, toDocument(end, true)), QTextCursor::KeepAnchor);
    setSelection(c);
}

int RichTextBox::selStart() const { return fromDocument(selection().selectionStart()); }

int RichTextBox::selLength() const
{
    const QTextCursor c = selection();
    // Both ends are mapped, so a selected separator counts two: document 2..3 in "ab\r\ncd" reads
    // as 2..4.
    return fromDocument(c.selectionEnd()) - fromDocument(c.selectionStart());
}

void RichTextBox::setSelStart(int start) { select(start, start); }

void RichTextBox::setSelLength(int length)
{
    const int start = selStart();
    // Example: with textLength 6 and start 4, a length of 10 selects 4..6; a negative length
    // leaves a caret at 4.
    select(start, start + std::max(0, std::min(length, textLength() - start)));
}

// ---------------------------------------------------------------- text

QString RichTextBox::text() const
{
    // Joins the block texts with CR LF; the cache is mutable, so a const read can refill it.
    if (!textValid_) {
        QString s;
        s.reserve(textLength());
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            if (b != document()->begin())
                s += QLatin1String("\r\n");
            s += b.text();
        }
        text_ = std::move(s);
        textValid_ = true;
    }
    return text_;
}

void RichTextBox::setText(const QString &text)
{
    const QString crlf = withCrLf(text);
    const QTextCharFormat plain;
    // The document is about to change; ownEdit_ keeps the hook from marking the cache stale, since
    // text_ is set directly below.
    ownEdit_ = true;
    QTextCursor c(document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // Clears the char format left on the emptied first block, so no earlier colour carries over
    // into the new text.
    c.setBlockCharFormat(plain);
    c.insertText(crlf, plain);
    c.endEditBlock();
    ownEdit_ = false;
    text_ = crlf;
    textValid_ = true;
    // Goes through setSelection so that, inside a batch, the caret lands in batchCursor_.
    c.setPosition(0);
    setSelection(c);
}

QString RichTextBox::selText() const
{
    const QTextCursor c = selection();
    if (!c.hasSelection())
        return {};
    const int start = fromDocument(c.selectionStart());
    // Slices the cached text, which may first be rebuilt, using the mapped ends.
    return text().mid(start, fromDocument(c.selectionEnd()) - start);
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor c = selection();
    // Positions and the inherited format are read before the removal shifts them.
    const int docStart = c.selectionStart();
    const int docEnd = c.selectionEnd();
    const int start = fromDocument(docStart);
    const int end = fromDocument(docEnd);
    const QTextCharFormat format = formatBefore(docStart);
    const QString crlf = withCrLf(text);
    // If text_ was already stale it cannot be patched and stays stale, to be rebuilt on the next
    // read.
    const bool keepText = textValid_;
    ownEdit_ = true;
    c.beginEditBlock();
    c.setPosition(docStart);
    c.setPosition(docEnd, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.insertText(crlf, format);
    c.endEditBlock();
    ownEdit_ = false;
    if (keepText)
        text_.replace(start, end - start, crlf); // appending costs the new text only
    // Dropping the anchor leaves the caret right after the inserted text.
    c.clearSelection();
    setSelection(c);
}

// ---------------------------------------------------------------- colours

int32_t RichTextBox::selColor() const
{
    const QTextCursor c = selection();
    // With a selection, the character before selectionStart + 1 is the first selected one; without
    // one, it is the character before the caret.
    const QTextCharFormat f = formatBefore(c.hasSelection() ? c.selectionStart() + 1 : c.position());
    // A character whose format has no foreground of its own is drawn in the palette's text colour,
    // so that colour is reported.
    return f.hasProperty(QTextFormat::ForegroundBrush) ? toVbColor(f.foreground().color()) : foreColor();
}

int32_t RichTextBox::selBackColor() const
{
    const QTextCursor c = selection();
    const QTextCharFormat f = formatBefore(c.hasSelection() ? c.selectionStart() + 1 : c.position());
    return f.hasProperty(QTextFormat::BackgroundBrush) ? toVbColor(f.background().color()) : backColor();
}

void RichTextBox::setSelColor(int32_t color)
{
    QTextCursor c = selection();
    // With no selection nothing changes, not even the format of text typed at the caret.
    if (!c.hasSelection())
        return;
    QTextCharFormat f;
    f.setForeground(fromVbColor(color));
    // Changing a format fires contentsChange although the characters stay the same, so ownEdit_
    // keeps the cache valid.
    ownEdit_ = true;
    c.mergeCharFormat(f);
    ownEdit_ = false;
}

void RichTextBox::setSelBackColor(int32_t color)
{
    QTextCursor c = selection();
    if (!c.hasSelection())
        return;
    QTextCharFormat f;
    f.setBackground(fromVbColor(color));
    ownEdit_ = true;
    c.mergeCharFormat(f);
    ownEdit_ = false;
}

void RichTextBox::setBackColor(int32_t color)
{
    QPalette p = palette();
    // Base fills the area behind the text; back colours set on characters paint over it.
    p.setColor(QPalette::Base, fromVbColor(color));
    setPalette(p);
}

int32_t RichTextBox::backColor() const { return toVbColor(palette().color(QPalette::Base)); }

void RichTextBox::setForeColor(int32_t color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, fromVbColor(color));
    setPalette(p);
}

int32_t RichTextBox::foreColor() const { return toVbColor(palette().color(QPalette::Text)); }

// ---------------------------------------------------------------- batches

void RichTextBox::beginBatch()
{
    // Only the outermost call copies the visible cursor and opens the edit block; inner calls only
    // count.
    if (batchDepth_++ == 0) {
        batchCursor_ = textCursor();
        batchCursor_.beginEditBlock();
    }
}

void RichTextBox::endBatch()
{
    // An endBatch with no open batch is ignored, and inner ones only count down.
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    ownEdit_ = true; // the document reports the batch's changes now
    batchCursor_.endEditBlock();
    ownEdit_ = false;
    // The selection built up during the batch becomes the visible cursor.
    setTextCursor(batchCursor_);
}

// ---------------------------------------------------------------- mouse

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first so that the caret is placed before click is emitted.
    QTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    // A release with no left press in the box before it, such as one after a press made elsewhere,
    // emits nothing.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // The release after a double click only clears the flag.
    if (afterDoubleClick_) {
        afterDoubleClick_ = false;
        return;
    }
    emit click();
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Qt delivers the second press of a double click as this event, so pressed_ is set here to
    // pair it with its release.
    pressed_ = true;
    afterDoubleClick_ = true;
    emit dblClick();
}

} // namespace korvane::ui
