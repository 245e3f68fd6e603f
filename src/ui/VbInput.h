#pragma once
// Mouse buttons, shift state and key codes as the windows' handlers expect them.
#include <Qt>

namespace korvane::ui {

// 1 left, 2 right, 4 middle; 0 for any other button.
int vbMouseButton(Qt::MouseButton button);
// Sum of the held buttons.
int vbMouseButtons(Qt::MouseButtons buttons);
// 1 Shift, 2 Ctrl, 4 Alt, added.
int vbShiftState(Qt::KeyboardModifiers modifiers);
// Key code of a key press: 13 Enter/Return, 27 Esc, 8 Backspace, 9 Tab, 32 Space, 33..40 page,
// end, home and arrows, 45 Insert, 46 Delete, 48..57 digits, 65..90 letters (upper case whatever
// the shift state), 96..105 keypad digits, 112..127 F1..F16, 16/17/18 Shift/Ctrl/Alt and the usual
// codes for punctuation; 0 for keys without one.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace korvane::ui
