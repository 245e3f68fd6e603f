#include "scrollbar/ScrollInfoBar.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace korvane::scrollbar {
namespace {

const char *barName(int bar) { return bar == SB_VERT ? "nvStdScrollVert" : "nvStdScrollHorz"; }

} // namespace

ScrollInfoBar *ScrollInfoBar::of(QWidget *host, int bar)
{
    if (!host || (bar != SB_HORZ && bar != SB_VERT))
        return nullptr;
    if (auto *found = host->findChild<ScrollInfoBar *>(barName(bar), Qt::FindDirectChildrenOnly))
        return found;
    return new ScrollInfoBar(host, bar);
}

ScrollInfoBar::ScrollInfoBar(QWidget *host, int bar) : QObject(host)
{
    setObjectName(barName(bar));
    // The bars sit where a window's frame has them: the vertical one along the right edge, the
    // horizontal one along the bottom; a bar shown alone fills the host.
    auto *grid = qobject_cast<QGridLayout *>(host->layout());
    if (!grid && !host->layout()) {
        grid = new QGridLayout(host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
    }
    bar_ = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, host);
    bar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bar_->setTracking(false);   // the thumb's moves arrive as codes, the position is ours
    bar_->setRange(0, 0);
    bar_->setPageStep(0);
    bar_->setSingleStep(1);
    bar_->hide();
    if (grid) {
        if (bar == SB_VERT)
            grid->addWidget(bar_, 0, 1);
        else
            grid->addWidget(bar_, 1, 0);
    }
    connect(bar_, &QAbstractSlider::actionTriggered, this, &ScrollInfoBar::onAction);
    connect(bar_, &QAbstractSlider::sliderMoved, this, &ScrollInfoBar::onSliderMoved);
    connect(bar_, &QAbstractSlider::sliderReleased, this, &ScrollInfoBar::onSliderReleased);
}

int32_t ScrollInfoBar::setScrollInfo(const ScrollInfo &info, bool /*redraw*/)
{
    bool changed = false;
    if ((info.fMask & SIF_PAGE) && page_ != info.nPage) {
        page_ = info.nPage;
        changed = true;
    }
    if (info.fMask & SIF_POS)
        pos_ = info.nPos;
    if (info.fMask & SIF_RANGE) {
        const int64_t span = int64_t{info.nMax} - info.nMin;
        if (span < 0 || span >= 0x80000000LL) {
            // A range the platform cannot hold becomes 0..0.
            min_ = max_ = 0;
        } else if (min_ != info.nMin || max_ != info.nMax) {
            min_ = info.nMin;
            max_ = info.nMax;
            changed = true;
        }
    }
    // The page is at most the whole range; the thumb's left edge stays where the thumb fits.
    const int64_t span = int64_t{max_} - min_ + 1;
    if (page_ > span)
        page_ = static_cast<uint32_t>(span);
    const int64_t last = int64_t{max_} - std::max<int64_t>(int64_t{page_} - 1, 0);
    if (pos_ < min_)
        pos_ = min_;
    else if (pos_ > last)
        pos_ = static_cast<int32_t>(last);

    // A range that needs no scrolling hides the bar, or disables it when asked to; a range that
    // does enables it again and shows it when range or page changed.
    if (info.fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
        if (min_ >= last) {
            if (info.fMask & SIF_DISABLENOSCROLL)
                disabled_ = true;
            else if (changed)
                shown_ = false;
        } else if (info.fMask != SIF_PAGE) {
            disabled_ = false;
            if (changed)
                shown_ = true;
        }
    }
    mirror();
    return pos_;
}

bool ScrollInfoBar::getScrollInfo(ScrollInfo &info) const
{
    if (!(info.fMask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)))
        return false;
    if (info.fMask & SIF_RANGE) {
        info.nMin = min_;
        info.nMax = max_;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = page_;
    if (info.fMask & SIF_POS)
        info.nPos = pos_;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = bar_->sliderPosition();
    return true;
}

void ScrollInfoBar::showBar(bool show)
{
    shown_ = show;
    mirror();
}

bool ScrollInfoBar::isEnabled() const { return !disabled_; }

void ScrollInfoBar::mirror()
{
    mirroring_ = true;
    const int64_t last = int64_t{max_} - std::max<int64_t>(int64_t{page_} - 1, 0);
    bar_->setRange(min_, static_cast<int>(std::max<int64_t>(min_, last)));
    bar_->setPageStep(static_cast<int>(std::min<uint32_t>(page_, 0x7fffffffu)));
    bar_->setValue(pos_);
    bar_->setEnabled(!disabled_);
    bar_->setVisible(shown_);
    mirroring_ = false;
}

void ScrollInfoBar::onAction(int action)
{
    if (mirroring_)
        return;
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
    case QAbstractSlider::SliderToMinimum: code = SB_LEFT; break;
    case QAbstractSlider::SliderToMaximum: code = SB_RIGHT; break;
    default: break;   // thumb moves come through sliderMoved and sliderReleased
    }
    if (code >= 0)
        emit scrolled(code);
    // Qt has already moved the thumb by its own step; the position is what the handler set.
    mirroring_ = true;
    bar_->setSliderPosition(pos_);
    mirroring_ = false;
}

void ScrollInfoBar::onSliderMoved(int /*position*/)
{
    if (!mirroring_)
        emit scrolled(SB_THUMBTRACK);
}

void ScrollInfoBar::onSliderReleased()
{
    if (mirroring_)
        return;
    emit scrolled(SB_THUMBPOSITION);
    emit scrolled(SB_ENDSCROLL);
}

} // namespace korvane::scrollbar
