#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Color.h"

namespace platform {

class Image;
class View;

// A button of a navigation bar: a title or image with an action, or a custom view.
class BarButtonItem {
public:
    BarButtonItem() = default;
    BarButtonItem(std::string title, std::function<void()> action)
        : title(std::move(title)), onTap(std::move(action)) {}
    explicit BarButtonItem(std::shared_ptr<View> customView) : customView(std::move(customView)) {}

    std::string title;
    std::shared_ptr<Image> image;
    std::shared_ptr<View> customView;
    std::function<void()> onTap;
    Color tintColor = Color::clear();
    int tag = 0;
};

} // namespace platform
