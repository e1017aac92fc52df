/*
 * Shows one of two images. displayedImage picks the highlighted image when the view is highlighted
 * and one is set, and the plain image otherwise; sizing, state dumps and drawing all go through
 * it. draw places that image with placement according to the content mode and paints a template
 * image as a mask in the tint colour.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"

namespace platform {

// Each constructor turns touch handling off, so the view takes no touches unless it is enabled
// again.
ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<Image> image) : image_(std::move(image)) { setUserInteractionEnabled(false); }

const std::shared_ptr<Image>& ImageView::displayedImage() const
{
    // Falls back to the plain image when no highlighted image is set, so highlighting alone never
    // blanks the view.
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const
{
    const auto& image = displayedImage();
    return image ? image->size() : Size{};
}

std::vector<std::string> ImageView::dumpState() const
{
    auto state = View::dumpState();
    if (const auto& image = displayedImage())
        state.push_back(image->name().empty() ? "image" : "image=" + image->name());
    return state;
}

namespace {

// Where a picture of `size` goes in `bounds` under `mode`; it may reach past the bounds.
Rect placement(ContentMode mode, Size size, const Rect& bounds)
{
    auto at = [&](double x, double y) { return Rect{x, y, size.width, size.height}; };
    double cx = bounds.x + (bounds.width - size.width) / 2;
    double cy = bounds.y + (bounds.height - size.height) / 2;
    switch (mode) {
    case ContentMode::AspectFit:
    case ContentMode::AspectFill: {
        // A zero-sized image cannot be scaled, so the aspect modes give an empty rect.
        if (size.width <= 0 || size.height <= 0)
            return {};
        double sx = bounds.width / size.width, sy = bounds.height / size.height;
        // Fit takes the smaller scale and fill the larger. Example: a 200x100 image in 100x100
        // bounds at the origin gives sx 0.5 and sy 1. Fit makes it 100x50 at (0, 25); fill makes
        // it 200x100 at (-50, 0).
        double s = mode == ContentMode::AspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = size.width * s, h = size.height * s;
        return {bounds.x + (bounds.width - w) / 2, bounds.y + (bounds.height - h) / 2, w, h};
    }
    // The fixed-position modes keep the image's natural size and only choose where it sits.
    case ContentMode::Center: return at(cx, cy);
    case ContentMode::Top: return at(cx, bounds.y);
    case ContentMode::Bottom: return at(cx, bounds.maxY() - size.height);
    case ContentMode::Left: return at(bounds.x, cy);
    case ContentMode::Right: return at(bounds.maxX() - size.width, cy);
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: break;
    }
    // Scale-to-fill and redraw stretch the image over the whole bounds.
    return bounds;
}

} // namespace

void ImageView::draw(ImageContext& context, const Rect&)
{
    const auto& image = displayedImage();
    if (!image)
        return;
    const Rect rect = placement(contentMode(), image->size(), bounds());
    // A template image is used only as a shape, filled with the tint colour.
    if (image->isTemplate())
        context.fillMask(*image, rect, tintColor());
    else
        context.drawImage(*image, rect);
}

} // namespace platform
