#pragma once

#include <memory>

namespace platform {
class BarButtonItem;
class NavigationItem;
} // namespace platform

// Bar items set through these sit 12 points closer to the screen's edge than
// the bar would put them: every screen sets its left and right bar items here.
namespace UINavigationItem_margin {

// From system 7.0 on the side's items become a fixed space of -12 points
// followed by the item (the space alone when there is no item); before, the
// item is set as it is.
void setLeftBarButtonItem(platform::NavigationItem& item, std::shared_ptr<platform::BarButtonItem> button);
void setRightBarButtonItem(platform::NavigationItem& item, std::shared_ptr<platform::BarButtonItem> button);

} // namespace UINavigationItem_margin
