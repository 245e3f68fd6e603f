#pragma once
// Colours as the windows keep them: red + 256 * green + 65536 * blue in one integer. Values with
// the top bit set (0x80000000 + index) name a system colour and follow the application palette.
#include <QColor>
#include <cstdint>

namespace korvane::ui {

constexpr int32_t vbRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// System colours by their usual indexes.
constexpr int32_t vbSystemColor(int index)
{
    return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index));
}
constexpr int32_t vbWindowBackground = vbSystemColor(5);
constexpr int32_t vbWindowText = vbSystemColor(8);
constexpr int32_t vbButtonFace = vbSystemColor(15);
constexpr int32_t vbButtonText = vbSystemColor(18);

QColor fromVbColor(int32_t color);
// Always a plain RGB number (never a system colour).
int32_t toVbColor(const QColor &color);

} // namespace korvane::ui
