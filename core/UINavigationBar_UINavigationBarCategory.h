#pragma once

#include <memory>

namespace platform {
class Image;
class ImageContext;
class NavigationBar;
struct Rect;
} // namespace platform

// The navigation bars' background: none, so a bar shows only the colour of its
// bar tint, which the navigation screens set to the theme colour.
namespace UINavigationBar_UINavigationBarCategory {

// The bundle image of the empty name, which names no image.
std::shared_ptr<platform::Image> barBackground(const platform::NavigationBar& bar);

// The bar's own drawing, in place of the platform's for every bar (the app
// installs it at launch): `barBackground` stretched over 320 x 64 points from
// system 7.0 on (320 x 44 before), and nothing else.
void drawRect(platform::NavigationBar& bar, platform::ImageContext& context, const platform::Rect& rect);

} // namespace UINavigationBar_UINavigationBarCategory
