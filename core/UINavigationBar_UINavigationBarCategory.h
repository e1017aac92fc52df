#pragma once

#include <memory>

namespace platform {
class Image;
class NavigationBar;
} // namespace platform

// The navigation bars' background: none, so a bar shows only the colour of its
// bar tint, which the navigation screens set to the theme colour.
namespace UINavigationBar_UINavigationBarCategory {

// The bundle image of the empty name, which names no image.
std::shared_ptr<platform::Image> barBackground(const platform::NavigationBar& bar);

} // namespace UINavigationBar_UINavigationBarCategory
