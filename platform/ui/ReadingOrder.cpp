/*
 * Puts a view just below the first managed subview that reads after it, skipping the view itself
 * and unmanaged subviews.
 */
#include "platform/ui/ReadingOrder.h"

#include "platform/ui/View.h"

namespace platform {

void ReadingOrder::insert(View& parent, const std::shared_ptr<View>& view,
                          const std::function<bool(const View&)>& isManaged)
{
    const Rect f = view->frame();
    // Later means a greater top, or the same top and further right; an equal frame is not later,
    // so the view goes after it.
    auto comesAfter = [&f](const View& other) {
        Rect o = other.frame();
        return o.y > f.y || (o.y == f.y && o.x > f.x);
    };
    std::shared_ptr<View> before;
    std::shared_ptr<View> lastManaged;
    for (const auto& sub : parent.subviews()) {
        if (sub == view || !isManaged(*sub))
            continue;
        if (comesAfter(*sub)) {
            before = sub;
            break;
        }
        lastManaged = sub;
    }
    // With no later view it goes above the last managed one, or at index 0 when none is managed.
    if (before)
        parent.insertSubviewBelow(view, before);
    else if (lastManaged)
        parent.insertSubviewAbove(view, lastManaged);
    else
        parent.insertSubview(view, 0);
}

} // namespace platform
