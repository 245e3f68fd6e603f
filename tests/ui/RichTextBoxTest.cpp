// The rich text box's CR LF text model over a document with one character per line break:
// positions, selected text, colours of appended text, clicks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

#include "ui/RichTextBox.h"
#include "ui/VbColor.h"

using korvane::ui::RichTextBox;
using korvane::ui::toVbColor;
using korvane::ui::vbRgb;

namespace {

constexpr int32_t kRed = vbRgb(255, 0, 0);
constexpr int32_t kBlue = vbRgb(0, 0, 255);
constexpr int32_t kGreen = vbRgb(0, 192, 0);
constexpr int32_t kWhite = vbRgb(255, 255, 255);
constexpr int32_t kNone = -1;

struct Colours {
    int32_t fore = kNone; // kNone: the character has no colour of its own
    int32_t back = kNone;
    bool operator==(const Colours &) const = default;
};

Colours coloursOf(const QTextCharFormat &f)
{
    Colours c;
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        c.fore = toVbColor(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        c.back = toVbColor(f.background().color());
    return c;
}

// Colours of every character of the CR LF text, read straight from the document: a line
// break's CR and LF both have the colours of the document's one separator character.
std::vector<Colours> documentColours(const QTextDocument &doc)
{
    std::vector<Colours> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            out.insert(out.end(), static_cast<size_t>(f.length()), coloursOf(f.charFormat()));
        }
        if (b.next().isValid()) {
            const Colours sep = coloursOf(b.next().charFormat());
            out.push_back(sep);
            out.push_back(sep);
        }
    }
    return out;
}

// Appends as the results table does: caret to the end, then the text.
void append(RichTextBox &box, const QString &s)
{
    box.setSelStart(box.textLength());
    box.setSelText(s);
}

// Appends a cell and its space, then colours the cell only.
void appendCell(RichTextBox &box, const QString &cell, int32_t back, int32_t fore = kNone)
{
    const int at = box.textLength();
    append(box, cell + " ");
    box.setSelStart(at);
    box.setSelLength(static_cast<int>(cell.size()));
    if (fore != kNone)
        box.setSelColor(fore);
    if (back != kNone)
        box.setSelBackColor(back);
}

} // namespace

TEST(RichTextBox, TextKeepsCrLfAndEveryPositionRoundTrips)
{
    RichTextBox box;
    const QString text = "ab\r\ncd\r\n\r\nefg\r\n";
    box.setText(text);
    EXPECT_EQ(box.text(), text);
    EXPECT_EQ(box.textLength(), text.size());
    EXPECT_EQ(box.document()->toPlainText(), "ab\ncd\n\nefg\n");

    int lineBreaksBefore = 0;
    for (int p = 0; p <= text.size(); ++p) {
        SCOPED_TRACE(p);
        const bool betweenCrLf = p > 0 && text[p - 1] == '\r';
        if (p > 0 && text[p - 1] == '\n')
            ++lineBreaksBefore;
        box.setSelStart(p);
        EXPECT_EQ(box.selStart(), betweenCrLf ? p - 1 : p);
        EXPECT_EQ(box.selLength(), 0);
        EXPECT_EQ(box.textCursor().position(), (betweenCrLf ? p - 1 : p) - lineBreaksBefore);
    }
    box.setSelStart(99);
    EXPECT_EQ(box.selStart(), text.size());
    box.setSelStart(-4);
    EXPECT_EQ(box.selStart(), 0);

    // Lone CR and LF become line breaks; so does the document's own separator.
    box.setText(QString("a\nb\rc") + QChar(0x2029) + "d\r\n");
    EXPECT_EQ(box.text(), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(box.document()->blockCount(), 5);
}

TEST(RichTextBox, SelectedTextAcrossLineBreaks)
{
    RichTextBox box;
    box.setText("ab\r\ncd\r\nef");
    struct Case {
        int start, length;
        int wantStart, wantLength;
        QString want;
    } cases[] = {
        {1, 4, 1, 4, "b\r\nc"},
        {0, 10, 0, 10, "ab\r\ncd\r\nef"},
        {1, 2, 1, 3, "b\r\n"},       // an end between CR and LF takes the whole break
        {3, 2, 2, 2, "\r\n"},        // a start there moves back to the CR
        {5, 0, 5, 0, ""},
        {8, 50, 8, 2, "ef"},         // clamped to the text
        {4, -3, 4, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start * 100 + c.length);
        box.setSelStart(c.start);
        box.setSelLength(c.length);
        EXPECT_EQ(box.selStart(), c.wantStart);
        EXPECT_EQ(box.selLength(), c.wantLength);
        EXPECT_EQ(box.selText(), c.want);
    }

    // Replacing a range that spans a line break, then appending.
    box.setSelStart(1);
    box.setSelLength(4);
    box.setSelText("X\r\nY");
    EXPECT_EQ(box.text(), "aX\r\nYd\r\nef");
    EXPECT_EQ(box.selStart(), 5);
    EXPECT_EQ(box.selLength(), 0);
    append(box, "\r\ngh");
    EXPECT_EQ(box.text(), "aX\r\nYd\r\nef\r\ngh");
    EXPECT_EQ(box.document()->blockCount(), 4);

    // An edit made on the document directly is seen too.
    QTextCursor c(box.document());
    c.insertText("0");
    EXPECT_EQ(box.text(), "0aX\r\nYd\r\nef\r\ngh");
}

// Inserted text takes the colours of the character before it: an uncoloured space after each
// cell keeps cell colours from spreading, and "x" right after a cell takes the cell's colours.
TEST(RichTextBox, AppendedTextTakesTheColoursOfTheCharacterBefore)
{
    RichTextBox box;
    box.setText("head\r\n");
    append(box, "  Ux ");
    appendCell(box, "1.2_3%at5i", kRed);
    appendCell(box, "7_1%at9i", kBlue, kWhite);
    append(box, "\r\n");
    append(box, "  p  ");
    const QString text = box.text();
    ASSERT_EQ(text, "head\r\n  Ux 1.2_3%at5i 7_1%at9i \r\n  p  ");

    const std::vector<Colours> colours = documentColours(*box.document());
    ASSERT_EQ(colours.size(), static_cast<size_t>(text.size()));
    const int red = static_cast<int>(text.indexOf("1.2_"));
    const int blue = static_cast<int>(text.indexOf("7_1"));
    for (int p = 0; p < text.size(); ++p) {
        SCOPED_TRACE(p);
        Colours want;
        if (p >= red && p < red + 10)
            want.back = kRed;
        if (p >= blue && p < blue + 8)
            want = {kWhite, kBlue};
        EXPECT_EQ(colours[static_cast<size_t>(p)], want);
    }

    // The selection reads its first character's colours; an uncoloured one reads the box's own.
    box.setSelStart(blue);
    box.setSelLength(3);
    EXPECT_EQ(box.selText(), "7_1");
    EXPECT_EQ(box.selColor(), kWhite);
    EXPECT_EQ(box.selBackColor(), kBlue);
    box.setSelStart(red - 1);
    box.setSelLength(1);
    EXPECT_EQ(box.selColor(), vbRgb(0, 0, 0));
    EXPECT_EQ(box.selBackColor(), vbRgb(222, 222, 222));

    // "x" right after a cell (no space between) takes the cell's colours, text colour included;
    // so does text after a line break appended right after a cell.
    box.setSelStart(blue + 8);
    box.setSelText("x");
    box.setSelStart(box.textLength());
    box.setSelLength(0);
    appendCell(box, "9_0%at1i", kGreen);
    box.setSelStart(box.textLength() - 1); // drop the space: the cell is last
    box.setSelLength(1);
    box.setSelText("");
    append(box, "\r\ny");
    const std::vector<Colours> after = documentColours(*box.document());
    const QString t2 = box.text();
    EXPECT_EQ(t2.mid(blue, 10), "7_1%at9ix ");
    EXPECT_EQ(after[static_cast<size_t>(blue + 8)], (Colours{kWhite, kBlue}));
    EXPECT_EQ(after[static_cast<size_t>(blue + 9)], Colours{});
    EXPECT_TRUE(t2.endsWith("9_0%at1i\r\ny"));
    EXPECT_EQ(after.back(), (Colours{kNone, kGreen}));

    // Replacing the text removes every colour, also from text appended afterwards.
    box.setText(t2);
    EXPECT_EQ(box.text(), t2);
    append(box, "z");
    for (const Colours &c : documentColours(*box.document()))
        ASSERT_EQ(c, Colours{});
    EXPECT_EQ(box.selStart(), box.textLength());
}

// A whole table written in one batch gives the same text and colours as one written call by
// call, and the caret ends where the last call left it.
TEST(RichTextBox, BatchedWritesMatchSingleWrites)
{
    auto table = [](RichTextBox &box) {
        box.setText("header\r\n");
        for (int line = 0; line < 40; ++line) {
            append(box, QString("  col%1 ").arg(line, 3));
            for (int k = 0; k < 7; ++k)
                appendCell(box, QString("%1_%2%at%3i").arg(line).arg(k).arg(line * 7 + k),
                           k % 2 ? kRed : kGreen, k == 3 ? kWhite : kNone);
            append(box, "\r\n");
        }
        append(box, "\r\n");
    };
    RichTextBox plain, batched;
    table(plain);
    batched.beginBatch();
    batched.beginBatch();
    table(batched);
    batched.endBatch();
    EXPECT_EQ(batched.selStart(), plain.selStart()); // readable inside the batch
    batched.endBatch();
    EXPECT_EQ(batched.text(), plain.text());
    EXPECT_EQ(batched.textLength(), plain.textLength());
    EXPECT_EQ(documentColours(*batched.document()), documentColours(*plain.document()));
    EXPECT_EQ(batched.textCursor().position(), plain.textCursor().position());
}

TEST(RichTextBox, ClickArrivesWithTheCaretPlaced)
{
    RichTextBox box;
    box.resize(500, 200);
    box.show();
    box.setText("first line\r\nsecond line\r\nthird");
    QCoreApplication::processEvents();

    std::vector<int> clicks;
    int doubles = 0;
    QObject::connect(&box, &RichTextBox::click, [&] { clicks.push_back(box.selStart()); });
    QObject::connect(&box, &RichTextBox::dblClick, [&] { ++doubles; });

    // The pixel of program position 19 (line 2, before "line"); the document has it at 18.
    QTextCursor at(box.document());
    at.setPosition(18);
    const QPointF point = box.cursorRect(at).center();
    auto send = [&](QEvent::Type type, Qt::MouseButton held) {
        QMouseEvent ev(type, point, box.viewport()->mapToGlobal(point), Qt::LeftButton, held,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &ev);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(clicks.empty()); // not before the release
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(clicks, std::vector<int>{19});

    // A double click sends one click (from its first press) and one double click.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(box.text(), "first line\r\nsecond line\r\nthird"); // clicks never edit
}

// A look at a results table: header lines and cells coloured by band.
TEST(RichTextBox, ScreenshotOfAColouredTable)
{
    const int32_t backs[6] = {kNone, kRed, vbRgb(255, 128, 255), kBlue, vbRgb(0, 192, 192), kGreen};
    RichTextBox box;
    box.resize(900, 160);
    box.beginBatch();
    box.setText("forces.csv   30 columns x 2000 iterations\r\n"
                "Moving average 50i, stability window 500i\r\n"
                "  column      at_nPEits      16%           8%            4%            2%            1%            last\r\n");
    const char *titles[3] = {"Fx", "Fy", "Cd_total"};
    for (int c = 0; c < 3; ++c) {
        append(box, QString("  %1").arg(titles[c], -10) + " ");
        for (int k = 0; k <= 6; ++k) {
            const QString cell = QString("%1_%2%at%3i").arg(1.234 + c + k, 0, 'f', 3)
                                     .arg(16 >> std::min(k, 4)).arg(500 + 150 * k)
                                     .leftJustified(13);
            appendCell(box, cell, k <= 5 ? backs[k] : kNone, k == 3 ? kWhite : kNone);
        }
        append(box, "\r\n");
    }
    box.endBatch();
    box.setSelStart(0);
    const QString folder = QStringLiteral(KORVANE_SHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(box.grab().save(folder + "/rich_text_box.png"));
}
