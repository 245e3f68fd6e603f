#pragma once
// A window's own scroll bar as the platform keeps it: range nMin..nMax, page, position and the
// thumb's tracking position, set and read through one record with a mask. Positions are kept
// within nMin .. nMax - (page - 1), as the platform clamps them. A user's action on the bar
// (arrow, page click, home/end, dragging the thumb) arrives as a scroll code through
// `scrolled`; the bar itself does not move: whoever handles the code sets the new position.
//
// The bars belong to the host widget, not to any object that handles their codes: a host has
// at most one horizontal and one vertical bar, found again by `of`.
#include <QObject>
#include <cstdint>

class QScrollBar;
class QWidget;

namespace korvane::scrollbar {

// The record through which scroll bar values go to and come from the platform.
struct ScrollInfo {
    uint32_t cbSize = 0;
    uint32_t fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    uint32_t nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

inline constexpr uint32_t SIF_RANGE = 1, SIF_PAGE = 2, SIF_POS = 4, SIF_DISABLENOSCROLL = 8,
                          SIF_TRACKPOS = 16;
inline constexpr int SB_HORZ = 0, SB_VERT = 1;

// Scroll codes, named for the horizontal bar (the vertical bar uses the same numbers).
enum ScrollCode : int {
    SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_LEFT = 6, SB_RIGHT = 7, SB_ENDSCROLL = 8
};

class ScrollInfoBar : public QObject {
    Q_OBJECT
public:
    // The bar `bar` (SB_HORZ or SB_VERT) of `host`, made (hidden, range 0..0) on first use.
    static ScrollInfoBar *of(QWidget *host, int bar);

    // Sets what the mask selects and returns the position after clamping.
    int32_t setScrollInfo(const ScrollInfo &info, bool redraw);
    // Fills what the mask selects; false when the mask selects nothing.
    bool getScrollInfo(ScrollInfo &info) const;
    void showBar(bool show);

    bool isShown() const { return shown_; }
    bool isEnabled() const;
    QScrollBar *bar() const { return bar_; }

    // As the platform sends a scroll code to the window (tests use it in place of the mouse).
    void sendScroll(int code) { emit scrolled(code); }

signals:
    void scrolled(int code);

private:
    ScrollInfoBar(QWidget *host, int bar);
    void mirror();          // shows the values on the Qt bar
    void onAction(int action);
    void onSliderMoved(int position);
    void onSliderReleased();

    QScrollBar *bar_ = nullptr;
    int32_t min_ = 0, max_ = 0, pos_ = 0;
    uint32_t page_ = 0;
    bool shown_ = false;
    bool disabled_ = false;
    bool mirroring_ = false;   // our own changes to the Qt bar are not the user's
};

} // namespace korvane::scrollbar
