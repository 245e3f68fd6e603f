#pragma once
// A window's standard scroll bars as an object: range, page, position and step for each
// direction, and change events. It attaches to a host widget (SubClass), whose bars then send
// their scroll codes to this object; the object moves the position by the code and raises the
// event with the position the bar kept after clamping (at most Max - Page + 1).
//
// All values go through one record shared by both directions, as the platform's record is: a
// range write sends both bounds, so the bound not written is whatever the record last held from
// a range read or write of either direction.
#include <QObject>
#include <QPointer>
#include <cstdint>

#include "scrollbar/ScrollInfoBar.h"

class QWidget;

namespace korvane::scrollbar {

class cStdScrollBar : public QObject {
    Q_OBJECT
public:
    cStdScrollBar();
    ~cStdScrollBar() override;   // detaches from the host

    // Attaches to `host` unless it is no widget or already carries an object.
    void SubClass(QWidget *host);
    QWidget *host() const { return host_; }
    // The object attached to `host`, or null.
    static cStdScrollBar *ScrollBarFromHwnd(const QWidget *host);

    // Horizontal bar. HScroll shows (-1) or hides (0) it.
    int16_t HScroll() const { return hShown_; }
    void setHScroll(int16_t bNewVal);
    int32_t HMin();
    void setHMin(int32_t nNewVal);
    int32_t HMax();
    void setHMax(int32_t nNewVal);
    int32_t HPage();
    void setHPage(int32_t nNewVal);
    int32_t HPos();
    void setHPos(int32_t nNewVal);
    int32_t HSmallChange() const { return hSmallChange_; }
    void setHSmallChange(int32_t nNewVal) { hSmallChange_ = nNewVal; }
    int16_t HDisableNoScroll() const { return hDisableNoScroll_; }
    void setHDisableNoScroll(int16_t bNewVal) { hDisableNoScroll_ = bNewVal; }

    // Vertical bar, the mirror image.
    int16_t VScroll() const { return vShown_; }
    void setVScroll(int16_t bNewVal);
    int32_t VMin();
    void setVMin(int32_t nNewVal);
    int32_t VMax();
    void setVMax(int32_t nNewVal);
    int32_t VPage();
    void setVPage(int32_t nNewVal);
    int32_t VPos();
    void setVPos(int32_t nNewVal);
    int32_t VSmallChange() const { return vSmallChange_; }
    void setVSmallChange(int32_t nNewVal) { vSmallChange_ = nNewVal; }
    int16_t VDisableNoScroll() const { return vDisableNoScroll_; }
    void setVDisableNoScroll(int16_t bNewVal) { vDisableNoScroll_ = bNewVal; }

    // The host's bar of direction SB_HORZ or SB_VERT (null while not attached).
    ScrollInfoBar *platformBar(int bar) const;

signals:
    void HclickChange(int32_t nNewPos);   // arrow, page click, or jump to either end
    void HslideChange(int32_t nNewPos);   // thumb released
    void HScroll(int32_t nNewPos);        // thumb being dragged
    void VclickChange(int32_t nNewPos);
    void VslideChange(int32_t nNewPos);
    void VScroll(int32_t nNewPos);

private:
    void WindowProc(int bar, int code);
    void UnSubClass();
    int32_t get(int bar, uint32_t mask);
    void apply(int bar, uint32_t mask);
    void ShowBar(int bar, int16_t flag);

    QPointer<QWidget> host_;
    QMetaObject::Connection hConn_, vConn_;
    int16_t hShown_ = 0, hDisableNoScroll_ = 0;
    int32_t hSmallChange_ = 0;
    int16_t vShown_ = 0, vDisableNoScroll_ = 0;
    int32_t vSmallChange_ = 0;
    int32_t hPosition_ = 0, vPosition_ = 0;
    ScrollInfo record_;
};

} // namespace korvane::scrollbar
