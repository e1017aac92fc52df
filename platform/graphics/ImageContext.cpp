#include "platform/graphics/ImageContext.h"

#include <cairo.h>

#include <cmath>

#include "platform/graphics/Image.h"
#include "platform/graphics/RgbaBitmap.h"

namespace platform {

namespace {

cairo_operator_t cairoOperator(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
    case BlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
    case BlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case BlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
    case BlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
    case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
    case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
    case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
    case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case BlendMode::Xor: return CAIRO_OPERATOR_XOR;
    case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// Maps stored pixel coordinates to upright ones for an image of w x h stored pixels.
cairo_matrix_t orientationMatrix(ImageOrientation orientation, double w, double h)
{
    cairo_matrix_t m;
    switch (orientation) {
    case ImageOrientation::Up: cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0); break;
    case ImageOrientation::UpMirrored: cairo_matrix_init(&m, -1, 0, 0, 1, w, 0); break;
    case ImageOrientation::Down: cairo_matrix_init(&m, -1, 0, 0, -1, w, h); break;
    case ImageOrientation::DownMirrored: cairo_matrix_init(&m, 1, 0, 0, -1, 0, h); break;
    case ImageOrientation::LeftMirrored: cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0); break;
    case ImageOrientation::Right: cairo_matrix_init(&m, 0, 1, -1, 0, h, 0); break;
    case ImageOrientation::RightMirrored: cairo_matrix_init(&m, 0, -1, -1, 0, h, w); break;
    case ImageOrientation::Left: cairo_matrix_init(&m, 0, -1, 1, 0, 0, w); break;
    default: cairo_matrix_init_identity(&m); break;
    }
    return m;
}

void roundedRectPath(cairo_t* cr, const Rect& rect, double radius)
{
    double r = std::max(0.0, std::min(radius, std::min(rect.width, rect.height) / 2));
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

int pixels(double points, double scale)
{
    // A hair of tolerance so 1.5 points at scale 2 is 3 pixels, not 4.
    double v = std::ceil(points * scale - 1e-6);
    return v > 0 && v <= RgbaBitmap::kMaxSide ? static_cast<int>(v) : 0;
}

} // namespace

ImageContext::ImageContext(Size size, double scale) : size_(size), scale_(scale > 0 ? scale : 1)
{
    int w = pixels(size.width, scale_);
    int h = pixels(size.height, scale_);
    if (!RgbaBitmap::acceptableSize(w, h))
        return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale_, scale_);
}

ImageContext::~ImageContext()
{
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
}

void ImageContext::saveState()
{
    if (cr_)
        cairo_save(cr_);
}

void ImageContext::restoreState()
{
    if (cr_)
        cairo_restore(cr_);
}

void ImageContext::concat(const AffineTransform& t)
{
    if (!cr_)
        return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

void ImageContext::clipToRect(const Rect& rect)
{
    if (!cr_)
        return;
    cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.width, rect.height);
    cairo_clip(cr_);
}

void ImageContext::clipToRoundedRect(const Rect& rect, double radius)
{
    if (!cr_)
        return;
    roundedRectPath(cr_, rect, radius);
    cairo_clip(cr_);
}

void ImageContext::fill(const Rect& rect, Color color, BlendMode mode)
{
    if (!cr_)
        return;
    cairo_save(cr_);
    cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.width, rect.height);
    cairo_clip(cr_);
    cairo_set_operator(cr_, cairoOperator(mode));
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void ImageContext::fillRoundedRect(const Rect& rect, double radius, Color color)
{
    if (!cr_)
        return;
    cairo_save(cr_);
    roundedRectPath(cr_, rect, radius);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void ImageContext::drawImage(const Image& image, const Rect& rect, BlendMode mode, double alpha)
{
    if (!cr_ || rect.isEmpty())
        return;
    double w = image.pixelWidth();
    double h = image.pixelHeight();
    bool swapped = swapsSides(image.orientation());
    double shownW = swapped ? h : w;
    double shownH = swapped ? w : h;
    cairo_save(cr_);
    // The unbounded operators (destination-in, copy, ...) would otherwise clear
    // everything outside the picture; the phone's drawing touches only the rectangle.
    cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.width, rect.height);
    cairo_clip(cr_);
    cairo_translate(cr_, rect.minX(), rect.minY());
    cairo_scale(cr_, rect.width / shownW, rect.height / shownH);
    cairo_matrix_t m = orientationMatrix(image.orientation(), w, h);
    cairo_transform(cr_, &m);
    cairo_set_source_surface(cr_, image.surface(), 0, 0);
    // Padding the edges keeps a scaled picture from fading into transparency at its border.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr_, cairoOperator(mode));
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

std::shared_ptr<Image> ImageContext::makeImage() const
{
    if (!surface_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(surface_);
    int w = cairo_image_surface_get_width(surface_);
    int h = cairo_image_surface_get_height(surface_);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    return std::make_shared<Image>(copy, scale_, ImageOrientation::Up);
}

} // namespace platform
