#pragma once
// Value labels (a face count, a band's share, an iteration number) carry a fixed accessible name
// that says what they are; assistive technology reads what they show as the value (and as the
// description unless one is set), so that "Faces" reads as "80".
class QLabel;

namespace korvane::ui {

// Call before the label is given its accessible name: the reading is chosen when assistive
// technology first asks for the label.
void markValueLabel(QLabel *label);

} // namespace korvane::ui
