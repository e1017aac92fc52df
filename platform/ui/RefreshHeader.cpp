#include "platform/ui/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace platform {

std::shared_ptr<RefreshHeader> RefreshHeader::attach(ScrollView& scrollView, std::function<void()> onRefresh)
{
    return install(scrollView, std::make_shared<RefreshHeader>(std::move(onRefresh)));
}

RefreshHeader::RefreshHeader(std::function<void()> onRefresh)
    : RefreshComponent(std::move(onRefresh), "下拉刷新", "松开立即刷新", "正在刷新...")
{
}

double RefreshHeader::pulledDistance(const ScrollView& sv) const
{
    return -(sv.contentOffset().y + sv.contentInset().top);
}

Rect RefreshHeader::placement(const ScrollView& sv) const { return {0, -kHeight, sv.bounds().width, kHeight}; }

void RefreshHeader::hold(ScrollView& sv, bool open)
{
    EdgeInsets inset = sv.contentInset();
    inset.top += open ? kHeight : -kHeight;
    sv.setContentInset(inset);
    if (sv.isDragging())
        return;
    // Opening from code scrolls the header into view; a released drag settles there
    // by itself. Closing scrolls it away unless the user has moved on; at the top
    // already, the scroll still replaces an opening scroll that has not begun to
    // move, which would otherwise carry the list past the top afterwards.
    // A list still moving counts where it is heading (to the top, as the bars' inset sends it).
    const auto heading = sv.animationTarget();
    double y = heading ? heading->y : sv.contentOffset().y;
    if ((open && y > -inset.top) || (!open && y <= -inset.top))
        sv.setContentOffset({sv.contentOffset().x, -inset.top}, true);
}

} // namespace platform
