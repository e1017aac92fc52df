/*
 * Moves each bar button item 12 points nearer the screen's edge by putting a negative fixed space
 * before it in that side's item list, only on system 7.0 and later.
 */
#include "core/UINavigationItem_margin.h"

#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationItem.h"

namespace {

// Negative, so the space pulls the following item outward instead of pushing it inward.
constexpr double kEdgeSpace = -12;

bool hasFixedSpaces()
{
    return platform::json::floatValue(platform::Device::systemVersion()) >= 7.0f;
}

std::vector<std::shared_ptr<platform::BarButtonItem>> withEdgeSpace(std::shared_ptr<platform::BarButtonItem> button)
{
    // The space is kept even with no button, so that side then holds the space alone and any items
    // set there before are replaced.
    std::vector<std::shared_ptr<platform::BarButtonItem>> items{platform::BarButtonItem::fixedSpace(kEdgeSpace)};
    if (button)
        items.push_back(std::move(button));
    return items;
}

} // namespace

namespace UINavigationItem_margin {

void setLeftBarButtonItem(platform::NavigationItem& item, std::shared_ptr<platform::BarButtonItem> button)
{
    if (hasFixedSpaces())
        item.setLeftBarButtonItems(withEdgeSpace(std::move(button)));
    else
        item.setLeftBarButtonItem(std::move(button));
}

void setRightBarButtonItem(platform::NavigationItem& item, std::shared_ptr<platform::BarButtonItem> button)
{
    if (hasFixedSpaces())
        item.setRightBarButtonItems(withEdgeSpace(std::move(button)));
    else
        item.setRightBarButtonItem(std::move(button));
}

} // namespace UINavigationItem_margin
