#pragma once

#include <memory>

#include "platform/graphics/Color.h"

namespace platform {
class Button;
class Image;
} // namespace platform

// One call that gives a button its look for a state.
namespace UIButton_Configuration {

// Sets the title colour for the state, the button's tint colour and the image
// for the state, in this order.
void setTitleColor(platform::Button& button, const platform::Color& titleColor, const platform::Color& tintColor,
                   std::shared_ptr<platform::Image> image, unsigned state);

} // namespace UIButton_Configuration
