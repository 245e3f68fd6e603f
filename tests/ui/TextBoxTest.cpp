// Text box events and selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/TextBox.h"
#include "ui/VbColor.h"

using korvane::ui::TextBox;
using korvane::ui::vbRgb;

TEST(TextBox, SendsChangeForCodeAndTypingAndKeyDownWithKeys)
{
    TextBox box;
    int changes = 0;
    std::vector<Qt::Key> keys;
    QObject::connect(&box, &QLineEdit::textChanged, [&] { ++changes; });
    QObject::connect(&box, &TextBox::keyDown, [&](Qt::Key key) { keys.push_back(key); });

    box.setText("0.5");
    EXPECT_EQ(changes, 1);
    // Position 3 is the end of "0.5", so the typed characters are appended.
    box.setCursorPosition(3);
    for (int key : {Qt::Key_1, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A}) {
        // Return and Enter carry empty text, so they reach keyDown but leave the text alone; only
        // "1" and "a" change it.
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_1 ? "1" : key == Qt::Key_A ? "a" : "");
        QApplication::sendEvent(&box, &ev);
    }
    EXPECT_EQ(box.text(), "0.51a");
    // One change from setText plus one each for "1" and "a" gives 3.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(keys, (std::vector<Qt::Key>{Qt::Key_1, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A}));
}

// Checks that a focus-in emits gotFocus once and leaves the caret where it was, without selecting
// the text.
TEST(TextBox, GotFocusSelectsNothingByItself)
{
    TextBox box;
    int focus = 0;
    QObject::connect(&box, &TextBox::gotFocus, [&] { ++focus; });
    box.setText("12.5");
    // Caret at 2 with nothing selected; the focus event below must keep it there.
    box.setSelStart(2);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &in);
    EXPECT_EQ(focus, 1);
    EXPECT_FALSE(box.hasSelectedText());
    EXPECT_EQ(box.selStart(), 2);

    // The window's own selection (made in its handler) stands.
    QObject::connect(&box, &TextBox::gotFocus, [&] {
        // Qt calls connected slots in connection order, so this selection is made after the
        // counting slot has run.
        box.setSelStart(0);
        // A length beyond the four characters of "12.5" ends up as 4, as the check below shows.
        box.setSelLength(99);
    });
    QFocusEvent again(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &again);
    EXPECT_EQ(box.selectedText(), "12.5");
    EXPECT_EQ(box.selLength(), 4);
}

// Checks that a locked box ignores typing but still allows a selection, and that the back colour
// reads back as set.
TEST(TextBox, LockedIsReadOnlyButSelectableAndBackColourApplies)
{
    TextBox box;
    box.setText("fixed");
    box.setLocked(true);
    // A printable key press would insert "x" into an unlocked box.
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&box, &ev);
    EXPECT_EQ(box.text(), "fixed");
    // Selecting from 1 for 3 characters of "fixed" gives "ixe".
    box.setSelStart(1);
    box.setSelLength(3);
    EXPECT_EQ(box.selectedText(), "ixe");
    box.setBackColor(vbRgb(255, 128, 255));
    EXPECT_EQ(box.backColor(), vbRgb(255, 128, 255));
}

// Checks vbRgb packing and conversion between packed numbers and QColor in both directions.
TEST(VbColor, NumbersAndColoursBothWays)
{
    using korvane::ui::fromVbColor;
    using korvane::ui::toVbColor;
    // Red is the lowest byte: 255 + 128 * 256 + 255 * 65536 = 16744703; vbRgb must be constexpr
    // for this compile-time check.
    static_assert(vbRgb(255, 128, 255) == 16744703);
    EXPECT_EQ(fromVbColor(vbRgb(255, 165, 0)), QColor(255, 165, 0));
    EXPECT_EQ(toVbColor(QColor(0, 192, 192)), vbRgb(0, 192, 192));
    // vbWindowText converts through fromVbColor to the application palette's Text colour.
    EXPECT_EQ(toVbColor(fromVbColor(korvane::ui::vbWindowText)),
              toVbColor(QApplication::palette().color(QPalette::Text)));
}
