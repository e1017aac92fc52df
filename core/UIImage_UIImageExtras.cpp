/*
 * Resizes, crops, rounds and reorients images. Each operation works out a target size or rectangle
 * from the image's own size, then crops with the image's cropped call or redraws through
 * drawnInto, a scale-1 offscreen context. Some chain these steps: cropCenterAndScaleImageToSize
 * scales to calculateNewSizeForCroppingBox's covering size and then crops, and scaleToScreenSize
 * hands a fixed box to scaleToSize.
 */
#include "core/UIImage_UIImageExtras.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Bundle.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/ImageOrientation.h"

using platform::Image;
using platform::Rect;
using platform::Size;

namespace UIImage_UIImageExtras {

namespace {

// The image drawn into exactly `size` points at scale 1.
std::shared_ptr<Image> drawnInto(const Image& image, Size size)
{
    // Scale 1 makes the result's pixel size equal `size` in points, whatever the screen's scale.
    platform::ImageContext context(size, 1);
    context.drawImage(image, Rect::make({0, 0}, size));
    return context.makeImage();
}

} // namespace

std::shared_ptr<Image> imageWithPathForResource(const std::string& name, const std::string& type)
{
    auto path = platform::Bundle::pathForResource(name, type);
    return path.empty() ? nullptr : Image::contentsOfFile(path.string());
}

std::shared_ptr<Image> rescaleImageToSize(const std::shared_ptr<Image>& image, Size size)
{
    return image ? drawnInto(*image, size) : nullptr;
}

std::shared_ptr<Image> scaleImageToSize(const std::shared_ptr<Image>& image, Size size)
{
    if (!image)
        return nullptr;
    Size own = image->size();
    // The larger ratio picks the side that binds: 800 x 400 into 200 x 200 gives ratios 4 and 2,
    // so 4, and the result is 200 x 100.
    double ratio = std::max(own.width / size.width, own.height / size.height);
    return drawnInto(*image, {own.width / ratio, own.height / ratio});
}

std::shared_ptr<Image> scaleToSize(const std::shared_ptr<Image>& image, Size size)
{
    if (!image)
        return nullptr;
    Size own = image->size();
    if (own.width <= size.width && own.height <= size.height)
        return image;
    // The smaller ratio keeps both sides inside: 1000 x 500 into 640 x 480 gives 0.64 and 0.96, so
    // the result is 640 x 320.
    double ratio = std::min(size.width / own.width, size.height / own.height);
    return drawnInto(*image, {own.width * ratio, own.height * ratio});
}

std::shared_ptr<Image> scaleToScreenSize(const std::shared_ptr<Image>& image)
{
    if (!image)
        return nullptr;
    Size own = image->size();
    // A square image counts as portrait and gets the 480 x 640 box.
    return scaleToSize(image, own.width > own.height ? Size{640, 480} : Size{480, 640});
}

std::shared_ptr<Image> clipImageToSize(const std::shared_ptr<Image>& image, float side)
{
    if (!image)
        return nullptr;
    Size own = image->size();
    double shorter = std::min(own.width, own.height);
    // The square is centred on the longer side: a 300 x 200 image gives the 200 x 200 square at x
    // 50, y 0.
    auto square = image->cropped({(own.width - shorter) / 2, (own.height - shorter) / 2, shorter, shorter});
    if (!square || side == shorter)
        return square;
    return drawnInto(*square, {side, side});
}

std::shared_ptr<Image> clipImageToSize(const std::shared_ptr<Image>& image, Size size, bool scale)
{
    if (!image)
        return nullptr;
    Size own = image->size();
    // The smaller ratio gives the largest rectangle of `size`'s shape that fits: 400 x 300 for 100
    // x 100 gives ratios 4 and 3, so a 300 x 300 cut at x 50, y 0.
    double ratio = std::min(own.width / size.width, own.height / size.height);
    double w = ratio * size.width;
    double h = ratio * size.height;
    // The cut is taken from the picture as shown, so it is already upright and
    // needs no turning afterwards.
    auto part = image->cropped({(own.width - w) / 2, (own.height - h) / 2, w, h});
    if (!part || !scale)
        return part;
    return drawnInto(*part, size);
}

std::shared_ptr<Image> cropImageToRect(const std::shared_ptr<Image>& image, const Rect& rect)
{
    return image ? image->cropped(rect) : nullptr;
}

Size calculateNewSizeForCroppingBox(const std::shared_ptr<Image>& image, Size box)
{
    if (!image)
        return {};
    Size own = image->size();
    // A shape narrower than the box matches the box's width and overflows in height: 100 x 200 for
    // a 50 x 50 box gives 50 x 100.
    if (own.width / own.height < box.width / box.height)
        return {box.width, box.width * own.height / own.width};
    return {box.height * own.width / own.height, box.height};
}

std::shared_ptr<Image> cropCenterAndScaleImageToSize(const std::shared_ptr<Image>& image, Size size)
{
    if (!image)
        return nullptr;
    Size cover = calculateNewSizeForCroppingBox(image, size);
    auto scaled = drawnInto(*image, cover);
    if (!scaled)
        return nullptr;
    // The covering size is at least `size` on both sides, so the centred cut stays inside the
    // scaled image.
    return scaled->cropped({(cover.width - size.width) / 2, (cover.height - size.height) / 2, size.width, size.height});
}

std::shared_ptr<Image> cornerImageToRadius(const std::shared_ptr<Image>& image, int radius, int margin,
                                           const platform::Color& marginColor)
{
    if (!image)
        return nullptr;
    Size own = image->size();
    Rect whole = Rect::make({0, 0}, own);
    platform::ImageContext context(own, 1);
    // The margin colour fills the whole rounded shape first, so it shows in the band between the
    // rounded outer edge and the inset clip that the picture cannot draw past.
    context.fillRoundedRect(whole, radius, marginColor);
    context.clipToRoundedRect(whole.insetBy(2 * margin, 2 * margin), radius);
    context.drawImage(*image, whole.insetBy(margin, margin));
    return context.makeImage();
}

std::shared_ptr<Image> fixOrientation(const std::shared_ptr<Image>& image, int orientation)
{
    if (!image || orientation == 0)
        return image;
    // The stored pixels are read as being in the given orientation; drawing
    // them as shown into the image's size turns them upright.
    auto code = orientation >= 0 && orientation <= 7 ? static_cast<platform::ImageOrientation>(orientation)
                                                     : platform::ImageOrientation::Up;
    Size own = image->size();
    // Floored to whole points: a 100.5 x 80.7 image is redrawn into 100 x 80.
    return drawnInto(*image->withOrientation(code), {std::floor(own.width), std::floor(own.height)});
}

} // namespace UIImage_UIImageExtras
