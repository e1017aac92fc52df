#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/Size.h"

namespace platform {
class Image;
}

// Scaling, cropping, rounding and orientation of images. Each function answers
// a new image drawn at scale 1 with transparency and leaves the given one
// unchanged, except where it says it answers the given image itself. Sizes and
// rectangles are in points of the image as shown. No image gives no image.
namespace UIImage_UIImageExtras {

// The picture in the bundle file "name.type"; nothing when there is none or it
// cannot be read.
std::shared_ptr<platform::Image> imageWithPathForResource(const std::string& name, const std::string& type);

// Drawn into exactly `size`, proportions not kept.
std::shared_ptr<platform::Image> rescaleImageToSize(const std::shared_ptr<platform::Image>& image,
                                                    platform::Size size);
// The largest size of the image's proportions inside `size`, enlarging or reducing.
std::shared_ptr<platform::Image> scaleImageToSize(const std::shared_ptr<platform::Image>& image, platform::Size size);
// Reduced to fit inside `size` keeping proportions; an image that already fits
// is answered itself, so it never enlarges.
std::shared_ptr<platform::Image> scaleToSize(const std::shared_ptr<platform::Image>& image, platform::Size size);
// scaleToSize with 640 x 480 for a landscape image, else 480 x 640.
std::shared_ptr<platform::Image> scaleToScreenSize(const std::shared_ptr<platform::Image>& image);

// The centred square of the upright picture, its side the shorter side,
// drawn into `side` x `side` when that differs.
std::shared_ptr<platform::Image> clipImageToSize(const std::shared_ptr<platform::Image>& image, float side);
// The largest centred rectangle of `size`'s proportions, drawn into exactly
// `size` when `scale` is set; the result is upright.
std::shared_ptr<platform::Image> clipImageToSize(const std::shared_ptr<platform::Image>& image, platform::Size size,
                                                 bool scale);

// The part of the picture inside `rect` in a new image of the rectangle's
// size; parts of the rectangle outside the picture stay transparent.
std::shared_ptr<platform::Image> cropImageToRect(const std::shared_ptr<platform::Image>& image,
                                                 const platform::Rect& rect);
// The smallest size of the image's proportions that covers `box`.
platform::Size calculateNewSizeForCroppingBox(const std::shared_ptr<platform::Image>& image, platform::Size box);
// Scaled to cover `size`, then the centred `size` cut out.
std::shared_ptr<platform::Image> cropCenterAndScaleImageToSize(const std::shared_ptr<platform::Image>& image,
                                                               platform::Size size);

// A rounded rectangle of corner `radius` filled with `marginColor` over the
// whole size, with the picture drawn inset by `margin` and clipped to the
// rounded rectangle inset by twice the margin.
std::shared_ptr<platform::Image> cornerImageToRadius(const std::shared_ptr<platform::Image>& image, int radius,
                                                     int margin, const platform::Color& marginColor);

// The stored pixels taken as being in `orientation` (the phone's codes 0 to 7)
// and redrawn upright at the image's size in whole points; code 0 answers the
// image itself, codes outside 0 to 7 redraw without turning.
std::shared_ptr<platform::Image> fixOrientation(const std::shared_ptr<platform::Image>& image, int orientation);

} // namespace UIImage_UIImageExtras
