#pragma once

#include <memory>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/Size.h"

struct _cairo;
struct _cairo_surface;

namespace platform {

class Image;

// A transparent bitmap to draw into, in points with the origin at the top
// left, backed by size x scale pixels. makeImage() takes a picture of it.
// A context too large to allocate draws nothing and makes no image.
class ImageContext {
public:
    explicit ImageContext(Size size, double scale = 1);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }

    void saveState();
    void restoreState();
    // Later drawing goes through `transform` (applied before the current one).
    void concat(const AffineTransform& transform);
    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius);

    void fill(const Rect& rect, Color color, BlendMode mode = BlendMode::Normal);
    void fillRoundedRect(const Rect& rect, double radius, Color color);
    // Draws the image as shown (its orientation applied) into `rect`. Only the
    // rectangle is touched, whatever the blend mode.
    void drawImage(const Image& image, const Rect& rect, BlendMode mode = BlendMode::Normal, double alpha = 1);

    // Nothing for an empty or failed context.
    std::shared_ptr<Image> makeImage() const;

private:
    Size size_;
    double scale_;
    _cairo_surface* surface_ = nullptr;
    _cairo* cr_ = nullptr;
};

} // namespace platform
