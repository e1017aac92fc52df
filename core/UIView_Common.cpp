/*
 * Answers a view's edges and size from its frame, and empties a view of all its subviews by
 * detaching the last one until the list is empty.
 */
#include "core/UIView_Common.h"

#include "platform/ui/View.h"

namespace UIView_Common {

void removeAllSubviews(platform::View& view)
{
    // The list is read again on each pass, because each removal shrinks it.
    while (!view.subviews().empty()) {
        // Held here: removing it drops the superview's own reference.
        auto last = view.subviews().back();
        last->removeFromSuperview();
    }
}

double left(const platform::View& view)
{
    return view.frame().x;
}

double top(const platform::View& view)
{
    return view.frame().y;
}

// The right edge is the origin plus the width: a frame at x 10 with width 30 gives 40.
double right(const platform::View& view)
{
    return view.frame().x + view.frame().width;
}

double bottom(const platform::View& view)
{
    return view.frame().y + view.frame().height;
}

double width(const platform::View& view)
{
    return view.frame().width;
}

double height(const platform::View& view)
{
    return view.frame().height;
}

} // namespace UIView_Common
