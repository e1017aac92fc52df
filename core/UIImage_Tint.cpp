/*
 * Builds tinted copies of an image in an offscreen context. The context is filled with the colour,
 * then the image is drawn over it with a blend mode. For any mode other than destination-in, a
 * second destination-in pass cuts the result to the image's alpha. The two named variants only fix
 * the mode.
 */
#include "core/UIImage_Tint.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/Device.h"

namespace UIImage_Tint {

std::shared_ptr<platform::Image> imageWithTintColor(const std::shared_ptr<platform::Image>& image,
                                                    const platform::Color& color)
{
    return imageWithTintColor(image, color, platform::BlendMode::DestinationIn);
}

std::shared_ptr<platform::Image> imageWithGradientTintColor(const std::shared_ptr<platform::Image>& image,
                                                            const platform::Color& color)
{
    return imageWithTintColor(image, color, platform::BlendMode::Overlay);
}

std::shared_ptr<platform::Image> imageWithTintColor(const std::shared_ptr<platform::Image>& image,
                                                    const platform::Color& color, platform::BlendMode mode)
{
    if (!image)
        return nullptr;
    platform::Size size = image->size();
    platform::Rect bounds = platform::Rect::make({0, 0}, size);
    // Drawn at the screen's scale rather than 1, unlike the image helpers that resize or crop.
    platform::ImageContext context(size, platform::Device::screenScale());
    context.fill(bounds, color);
    context.drawImage(*image, bounds, mode);
    // Other modes mix the colour into the whole rectangle; cutting it to the
    // image's own alpha keeps transparent parts and anti-aliased edges.
    if (mode != platform::BlendMode::DestinationIn)
        context.drawImage(*image, bounds, platform::BlendMode::DestinationIn);
    auto tinted = context.makeImage();
    // The copy carries the source image's name; when the context yields no image, null is
    // answered.
    if (tinted)
        tinted->setName(image->name());
    return tinted;
}

} // namespace UIImage_Tint
