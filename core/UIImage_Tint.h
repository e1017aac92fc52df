#pragma once

#include <memory>

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"

namespace platform {
class Image;
}

// Recolouring of icons: screens tint their bundle icons, mostly in the theme
// colour. Every function answers a new image at the screen's scale and leaves
// the given one unchanged; no image gives no image.
namespace UIImage_Tint {

// The image's shape filled with the flat colour (destination-in).
std::shared_ptr<platform::Image> imageWithTintColor(const std::shared_ptr<platform::Image>& image,
                                                    const platform::Color& color);
// The image's shading mixed with the colour (overlay), cut to the image's shape.
std::shared_ptr<platform::Image> imageWithGradientTintColor(const std::shared_ptr<platform::Image>& image,
                                                            const platform::Color& color);
// The colour under the image drawn with `mode`; the result always keeps the
// image's transparency.
std::shared_ptr<platform::Image> imageWithTintColor(const std::shared_ptr<platform::Image>& image,
                                                    const platform::Color& color, platform::BlendMode mode);

} // namespace UIImage_Tint
