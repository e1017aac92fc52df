#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Color.h"

namespace platform {

class Image;
class View;

// A button of a navigation bar: a title or image with an action, or a custom
// view; or a fixed space that shows nothing and moves the next item along.
class BarButtonItem {
public:
    BarButtonItem() = default;
    BarButtonItem(std::string title, std::function<void()> action)
        : title(std::move(title)), onTap(std::move(action)) {}
    explicit BarButtonItem(std::shared_ptr<View> customView) : customView(std::move(customView)) {}

    // A gap of `width` points before the next item; a negative width pulls the
    // next item toward the bar's edge by that much.
    static std::shared_ptr<BarButtonItem> fixedSpace(double width)
    {
        auto item = std::make_shared<BarButtonItem>();
        item->isFixedSpace = true;
        item->width = width;
        return item;
    }

    std::string title;
    std::shared_ptr<Image> image;
    std::shared_ptr<View> customView;
    std::function<void()> onTap;
    Color tintColor = Color::clear();
    int tag = 0;
    bool isFixedSpace = false;
    double width = 0;
};

} // namespace platform
