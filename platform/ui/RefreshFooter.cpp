/*
 * Places a load-more strip below a scroll view's content and opens or closes it by growing the
 * view's bottom inset. pulledDistance measures how far the offset has gone past the maximum
 * offset. placement puts the strip at the content's end or at the bottom of the visible area,
 * whichever is lower. hold adds the inset on opening and records it in held_, so closing takes
 * back exactly what was added.
 */
#include "platform/ui/RefreshFooter.h"

#include <algorithm>

#include "platform/ui/ScrollView.h"

namespace platform {

std::shared_ptr<RefreshFooter> RefreshFooter::attach(ScrollView& scrollView, std::function<void()> onRefresh)
{
    return install(scrollView, std::make_shared<RefreshFooter>(std::move(onRefresh)));
}

RefreshFooter::RefreshFooter(std::function<void()> onRefresh)
    : RefreshComponent(std::move(onRefresh), "上拉加载更多", "松开立即加载", "正在加载...")
{
}

double RefreshFooter::pulledDistance(const ScrollView& sv) const
{
    // Positive once the content is dragged up past its last resting offset; zero or negative while
    // it is within its edges.
    return sv.contentOffset().y - sv.maximumOffset().y;
}

Rect RefreshFooter::placement(const ScrollView& sv) const
{
    const EdgeInsets& inset = sv.contentInset();
    // The footer's own held inset is taken out so the open footer stays put; e.g. height 600, top
    // 64, bottom 50 of which held_ is 50 gives 536.
    double shown = sv.bounds().height - inset.top - (inset.bottom - held_);
    return {0, std::max(sv.contentSize().height, shown), sv.bounds().width, kHeight};
}

void RefreshFooter::hold(ScrollView& sv, bool open)
{
    EdgeInsets inset = sv.contentInset();
    if (open) {
        // Below a short list the footer also has to cover the empty space to come into view.
        double shown = sv.bounds().height - inset.top - inset.bottom;
        // E.g. height 600, no insets and 400 of content: held_ is kHeight + 200, so the footer
        // comes into view below the gap.
        held_ = kHeight + std::max(0.0, shown - sv.contentSize().height);
        inset.bottom += held_;
    } else {
        inset.bottom -= held_;
        held_ = 0;
    }
    sv.setContentInset(inset);
    // During a drag the finger owns the offset; the release settles within the new insets.
    if (sv.isDragging())
        return;
    double y = sv.contentOffset().y, max = sv.maximumOffset().y;
    // Opening scrolls down to show the footer; closing pulls back only if the offset is beyond the
    // reduced maximum.
    if ((open && y < max) || (!open && y > max))
        sv.setContentOffset({sv.contentOffset().x, max}, true);
}

} // namespace platform
