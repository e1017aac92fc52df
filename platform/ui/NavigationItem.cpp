/*
 * Holds what a screen shows in its navigation bar; each setter stores its value and then calls
 * changed(), which runs onChange only when one is set, so the bar showing the item can redraw.
 */
#include "platform/ui/NavigationItem.h"

namespace platform {

void NavigationItem::changed()
{
    if (onChange)
        onChange();
}

void NavigationItem::setTitle(const std::string& title)
{
    title_ = title;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    titleView_ = std::move(view);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_[0]; }

// Leaves a one-element list, or an empty one for null, so the single-item getter answers null
// exactly when the list is empty.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    left_.clear();
    if (item)
        left_.push_back(std::move(item));
    changed();
}

// Replaces the whole list as given, so its first entry becomes the single-item getter's answer.
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    left_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const
{
    return right_.empty() ? nullptr : right_[0];
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    right_.clear();
    if (item)
        right_.push_back(std::move(item));
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    right_ = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    hidesBackButton_ = hides;
    changed();
}

} // namespace platform
