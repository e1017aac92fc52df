#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"

namespace platform {
class Button;
class Image;
class Label;
} // namespace platform

// What the order screens' rows and pages build their views from.
namespace OrderFormViews {

// The bundle image of that name recoloured in the theme colour.
std::shared_ptr<platform::Image> themeTinted(const std::string& imageName);
// A label in the system font of `size`, in the colour given.
std::shared_ptr<platform::Label> label(const platform::Rect& frame, double size, const platform::Color& color,
                                       const std::string& text = "");
// Grey 105 of the values and the lesser captions.
platform::Color valueGrey();
// Grey 240 of the tables' background and section gaps.
platform::Color tableGrey();

} // namespace OrderFormViews
