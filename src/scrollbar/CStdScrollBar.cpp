/*
 * Gives a widget's two ScrollInfoBar objects a property-style interface with change signals.
 * SubClass tags the host with a pointer to this object and connects both bars' scrolled signals to
 * WindowProc, which turns each scroll code into a new position and emits the matching signal.
 * Every read and write passes through the one record_ via get and apply, which set its mask and
 * exchange it with the bar. apply keeps the clamped position the bar returns, and that position is
 * what the signals carry.
 */
#include "scrollbar/CStdScrollBar.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace korvane::scrollbar {
namespace {

// The host's property that names its object; it does not keep the object alive.
constexpr const char *kProperty = "nvStdScroll";

// Line and page steps in 32 bits, kept within the 32-bit range instead of wrapping.
int32_t add32(int32_t a, int64_t b)
{
    // Summing in 64 bits cannot overflow, and the clamp then pins the result: 2147483640 plus a
    // step of 100 gives 2147483647, not a negative number.
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

cStdScrollBar::cStdScrollBar() { record_.cbSize = 28; }

// Detaching clears the host's property, so ScrollBarFromHwnd stops returning this object once it
// is gone.
cStdScrollBar::~cStdScrollBar() { UnSubClass(); }

cStdScrollBar *cStdScrollBar::ScrollBarFromHwnd(const QWidget *host)
{
    if (!host)
        return nullptr;
    // A host without the property gives an empty QVariant, whose value is 0, so the result is
    // null.
    return reinterpret_cast<cStdScrollBar *>(host->property(kProperty).value<quintptr>());
}

void cStdScrollBar::SubClass(QWidget *host)
{
    // A host that already carries an object, this one included, is left as it is, so a host has at
    // most one attached object.
    if (!host || ScrollBarFromHwnd(host))
        return;
    // The pointer is stored as a number in a dynamic property and owns nothing; host_ is a
    // QPointer, so it turns null if the host is destroyed.
    host->setProperty(kProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    host_ = host;
    // ScrollInfoBar::of makes each bar on first use; each bar's codes reach WindowProc tagged with
    // its direction.
    hConn_ = connect(ScrollInfoBar::of(host, SB_HORZ), &ScrollInfoBar::scrolled, this,
                     [this](int code) { WindowProc(SB_HORZ, code); });
    vConn_ = connect(ScrollInfoBar::of(host, SB_VERT), &ScrollInfoBar::scrolled, this,
                     [this](int code) { WindowProc(SB_VERT, code); });
}

void cStdScrollBar::UnSubClass()
{
    // Disconnecting runs even when host_ is already null, which is the case after the QPointer saw
    // the host destroyed.
    disconnect(hConn_);
    disconnect(vConn_);
    if (!host_)
        return;
    // The bars stay with the host as they are; only their codes stop coming here.
    host_->setProperty(kProperty, QVariant());
    host_ = nullptr;
}

ScrollInfoBar *cStdScrollBar::platformBar(int bar) const
{
    return host_ ? ScrollInfoBar::of(host_, bar) : nullptr;
}

// ---------------------------------------------------------------- the shared record

int32_t cStdScrollBar::get(int bar, uint32_t mask)
{
    // The bar fills only the fields the mask selects; while detached nothing is filled, so the
    // record's earlier values come back.
    record_.fMask = mask;
    if (ScrollInfoBar *b = platformBar(bar))
        b->getScrollInfo(record_);
    switch (mask) {
    // A range read yields two values, so it returns 0 and leaves them in record_; SIF_POS falls to
    // the default.
    case SIF_RANGE: return 0;   // callers read nMin or nMax themselves
    case SIF_PAGE: return static_cast<int32_t>(record_.nPage);
    default: return record_.nPos;
    }
}

void cStdScrollBar::apply(int bar, uint32_t mask)
{
    record_.fMask = mask;
    // A nonzero DisableNoScroll setting adds the flag to every write, so a range that needs no
    // scrolling disables the bar instead of hiding it.
    if ((bar == SB_HORZ ? hDisableNoScroll_ : vDisableNoScroll_) != 0)
        record_.fMask |= SIF_DISABLENOSCROLL;
    ScrollInfoBar *b = platformBar(bar);
    // The bar returns its clamped position, which is kept here for the signals; while detached the
    // stored position becomes 0.
    const int32_t pos = b ? b->setScrollInfo(record_, true) : 0;
    (bar == SB_HORZ ? hPosition_ : vPosition_) = pos;
}

void cStdScrollBar::ShowBar(int bar, int16_t flag)
{
    // Only -1 shows the bar; 0 and any other value hide it.
    if (ScrollInfoBar *b = platformBar(bar))
        b->showBar(flag == -1);
}

void cStdScrollBar::setHScroll(int16_t bNewVal)
{
    // A repeated value is ignored; the bars are made hidden, which matches the initial 0.
    if (bNewVal == hShown_)
        return;
    hShown_ = bNewVal;
    ShowBar(SB_HORZ, bNewVal);
}

void cStdScrollBar::setVScroll(int16_t bNewVal)
{
    if (bNewVal == vShown_)
        return;
    vShown_ = bNewVal;
    ShowBar(SB_VERT, bNewVal);
}

// Both bounds land in the shared record, so the next range write of either direction sends them
// back.
int32_t cStdScrollBar::HMin() { get(SB_HORZ, SIF_RANGE); return record_.nMin; }
int32_t cStdScrollBar::HMax() { get(SB_HORZ, SIF_RANGE); return record_.nMax; }
int32_t cStdScrollBar::HPage() { return get(SB_HORZ, SIF_PAGE); }
int32_t cStdScrollBar::HPos() { return get(SB_HORZ, SIF_POS); }
// Only nMin is written, but SIF_RANGE sends nMax too: after VMax() read 50, setHMin(10) sets the
// horizontal range to 10..50.
void cStdScrollBar::setHMin(int32_t v) { record_.nMin = v; apply(SB_HORZ, SIF_RANGE); }
void cStdScrollBar::setHMax(int32_t v) { record_.nMax = v; apply(SB_HORZ, SIF_RANGE); }
// A negative page becomes a large unsigned value, which the bar then cuts to the whole range.
void cStdScrollBar::setHPage(int32_t v) { record_.nPage = static_cast<uint32_t>(v); apply(SB_HORZ, SIF_PAGE); }
void cStdScrollBar::setHPos(int32_t v) { record_.nPos = v; apply(SB_HORZ, SIF_POS); }

int32_t cStdScrollBar::VMin() { get(SB_VERT, SIF_RANGE); return record_.nMin; }
int32_t cStdScrollBar::VMax() { get(SB_VERT, SIF_RANGE); return record_.nMax; }
int32_t cStdScrollBar::VPage() { return get(SB_VERT, SIF_PAGE); }
int32_t cStdScrollBar::VPos() { return get(SB_VERT, SIF_POS); }
void cStdScrollBar::setVMin(int32_t v) { record_.nMin = v; apply(SB_VERT, SIF_RANGE); }
void cStdScrollBar::setVMax(int32_t v) { record_.nMax = v; apply(SB_VERT, SIF_RANGE); }
void cStdScrollBar::setVPage(int32_t v) { record_.nPage = static_cast<uint32_t>(v); apply(SB_VERT, SIF_PAGE); }
void cStdScrollBar::setVPos(int32_t v) { record_.nPos = v; apply(SB_VERT, SIF_POS); }

// ---------------------------------------------------------------- scroll codes

void cStdScrollBar::WindowProc(int bar, int code)
{
    const bool h = bar == SB_HORZ;
    auto pos = [&] { return h ? HPos() : VPos(); };
    auto setPos = [&](int32_t p) { h ? setHPos(p) : setVPos(p); };
    // The thumb's position is read into a local record, so the shared record's mask and values
    // stay as they were.
    auto trackPos = [&] {
        ScrollInfo local;
        local.cbSize = 28;
        local.fMask = SIF_TRACKPOS;
        if (ScrollInfoBar *b = platformBar(bar))
            b->getScrollInfo(local);
        return local.nTrackPos;
    };
    // A small change of 0, the default, makes the arrows leave the position where it is.
    const int32_t step = h ? hSmallChange_ : vSmallChange_;

    enum { Click, Slide, Track } event;
    switch (code) {
    // Negating in 64 bits keeps a step of INT32_MIN from overflowing.
    case SB_LINELEFT: setPos(add32(pos(), -int64_t{step})); event = Click; break;
    case SB_LINERIGHT: setPos(add32(pos(), step)); event = Click; break;
    case SB_PAGELEFT: setPos(add32(pos(), -int64_t{h ? HPage() : VPage()})); event = Click; break;
    case SB_PAGERIGHT: setPos(add32(pos(), h ? HPage() : VPage())); event = Click; break;
    case SB_THUMBPOSITION: setPos(trackPos()); event = Slide; break;
    case SB_THUMBTRACK: setPos(trackPos()); event = Track; break;
    case SB_LEFT: setPos(h ? HMin() : VMin()); event = Click; break;
    // Max is asked for, but the bar clamps it: with range 0..100 and page 10 it keeps 91.
    case SB_RIGHT: setPos(h ? HMax() : VMax()); event = Click; break;
    // SB_ENDSCROLL follows every thumb release and changes nothing.
    default: return;   // end of scrolling and unknown codes change nothing
    }
    // The signal carries the position the bar kept, not the one asked for: at 90 in range 0..100
    // with page 10, a line step of 5 asks for 95 and reports 91.
    const int32_t p = h ? hPosition_ : vPosition_;
    if (h) {
        if (event == Click) emit HclickChange(p);
        else if (event == Slide) emit HslideChange(p);
        else emit HScroll(p);
    } else {
        if (event == Click) emit VclickChange(p);
        else if (event == Slide) emit VslideChange(p);
        else emit VScroll(p);
    }
}

} // namespace korvane::scrollbar
