/*
 * An offscreen cairo drawing target given a size in points and a scale: the constructor makes an
 * ARGB32 surface of the rounded-up pixel size and scales the cairo context, so callers draw in
 * points. Methods test cr_ and do nothing without it, whether the size was unusable or makeImage
 * has already taken the surface; most wrap their own settings in save and restore, so only the
 * clip calls, concat and the caller's saveState and restoreState leave lasting state. Images are
 * drawn through a clipped surface pattern that inverts their placement and orientation, and text
 * goes through TextLayout, truncated and aligned by TextStyle.
 */
#include "platform/graphics/ImageContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/AttributedString.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/RgbaBitmap.h"
#include "platform/graphics/TextLayout.h"

namespace platform {

namespace {

// Copy maps to cairo's SOURCE, which replaces the destination, and PlusLighter to ADD; a value
// outside the listed cases falls back to the ordinary OVER.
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
    // Each case is cairo_matrix_init(xx, yx, xy, yy, x0, y0), mapping stored (x, y) to (xx x + xy
    // y + x0, yx x + yy y + y0).
    cairo_matrix_t m;
    switch (orientation) {
    case ImageOrientation::Up: cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0); break;
    case ImageOrientation::UpMirrored: cairo_matrix_init(&m, -1, 0, 0, 1, w, 0); break;
    case ImageOrientation::Down: cairo_matrix_init(&m, -1, 0, 0, -1, w, h); break;
    case ImageOrientation::DownMirrored: cairo_matrix_init(&m, 1, 0, 0, -1, 0, h); break;
    case ImageOrientation::LeftMirrored: cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0); break;
    // For Right, stored (x, y) goes to (h - y, x): the stored top-left corner lands at the
    // top-right of a picture now h wide.
    case ImageOrientation::Right: cairo_matrix_init(&m, 0, 1, -1, 0, h, 0); break;
    case ImageOrientation::RightMirrored: cairo_matrix_init(&m, 0, -1, -1, 0, h, w); break;
    case ImageOrientation::Left: cairo_matrix_init(&m, 0, -1, 1, 0, 0, w); break;
    // An unlisted orientation draws the stored pixels as they are.
    default: cairo_matrix_init_identity(&m); break;
    }
    return m;
}

void roundedRectPath(cairo_t* cr, const Rect& rect, double radius)
{
    // The radius is clamped between zero and half the shorter side: a 20-by-10 rectangle asked for
    // radius 8 uses 5, so its short ends become semicircles.
    double r = std::max(0.0, std::min(radius, std::min(rect.width, rect.height) / 2));
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    // A new sub-path keeps the first arc from being joined by a line to an earlier current point;
    // the arcs then run from the top-right corner to the bottom-right, bottom-left and top-left.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, const Rect& rect)
{
    // The scaling is undone by restore before the caller strokes, since cairo keeps the path
    // already transformed; the ellipse keeps its shape while a later line width stays unscaled.
    cairo_save(cr);
    cairo_translate(cr, rect.midX(), rect.midY());
    cairo_scale(cr, rect.width / 2, rect.height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Clips `cr` to `rect` and answers a pattern of the picture as shown, stretched over it.
cairo_pattern_t* imagePattern(cairo_t* cr, const Image& image, const Rect& rect)
{
    // Stored pixel size, and below it the size as shown, swapped for a quarter turn.
    double w = image.pixelWidth();
    double h = image.pixelHeight();
    bool swapped = swapsSides(image.orientation());
    double shownW = swapped ? h : w;
    double shownH = swapped ? w : h;
    // The unbounded operators (destination-in, copy, ...) would otherwise clear
    // everything outside the picture; the phone's drawing touches only the rectangle.
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width, rect.height);
    cairo_clip(cr);
    // The pattern maps user space to the stored pixels: the inverse of placing them.
    cairo_matrix_t place;
    // place maps upright pixels into the rectangle; multiplied after turn, it maps stored pixels
    // to user space.
    cairo_matrix_init_translate(&place, rect.minX(), rect.minY());
    cairo_matrix_scale(&place, rect.width / shownW, rect.height / shownH);
    cairo_matrix_t turn = orientationMatrix(image.orientation(), w, h);
    cairo_matrix_multiply(&place, &turn, &place);
    // Inverted because a cairo pattern matrix maps user space to the source: a 100-by-50 upright
    // picture in a rectangle at (10, 10) of 200 by 100 has user point (210, 110) read stored pixel
    // (100, 50).
    cairo_matrix_invert(&place);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
    cairo_pattern_set_matrix(pattern, &place);
    // Padding the edges keeps a scaled picture from fading into transparency at its border.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // GOOD filtering smooths pictures drawn at a size other than their own.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    return pattern;
}

// Rounds a side up to whole pixels: 10.2 points at scale 2 is 20.4 and so 21 pixels; zero,
// negative or more than kMaxSide gives 0, which the constructor refuses as a size.
int pixels(double points, double scale)
{
    // A hair of tolerance so 1.5 points at scale 2 is 3 pixels, not 4.
    double v = std::ceil(points * scale - 1e-6);
    return v > 0 && v <= RgbaBitmap::kMaxSide ? static_cast<int>(v) : 0;
}

} // namespace

// A scale of zero or below becomes 1, as for Image.
ImageContext::ImageContext(Size size, double scale) : size_(size), scale_(scale > 0 ? scale : 1)
{
    int w = pixels(size.width, scale_);
    int h = pixels(size.height, scale_);
    // An unusable size creates no surface, so the guarded methods return early and makeImage gives
    // nothing.
    if (!RgbaBitmap::acceptableSize(w, h))
        return;
    // A new cairo image surface starts fully transparent, which cropped() and the other redraws
    // rely on.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    // From here on callers work in points; the pixels are the points times scale_.
    cairo_scale(cr_, scale_, scale_);
}

// The context goes before the surface, each dropping its own reference.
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

// The clip's bounding box in user space, in points, not in pixels.
Rect ImageContext::clipBounds() const
{
    if (!cr_)
        return {};
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Drawing goes to a pushed group until the matching end, and the alpha waits on a stack so nested
// layers each pair with their own end.
void ImageContext::beginTransparencyLayer(double alpha)
{
    if (!cr_)
        return;
    cairo_push_group(cr_);
    layerAlphas_.push_back(alpha);
}

void ImageContext::endTransparencyLayer()
{
    // An end without a begin is ignored rather than popping a group that was never pushed.
    if (!cr_ || layerAlphas_.empty())
        return;
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, layerAlphas_.back());
    layerAlphas_.pop_back();
}

void ImageContext::fill(const Rect& rect, Color color, BlendMode mode)
{
    if (!cr_)
        return;
    // Clipping to the rectangle and painting, rather than filling a path, limits unbounded
    // operators to the rectangle: Copy with a transparent colour clears just that area.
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

void ImageContext::fillEllipse(const Rect& rect, Color color)
{
    // An empty rectangle is skipped because ellipsePath would scale by zero, which cairo refuses
    // as a singular matrix.
    if (!cr_ || rect.isEmpty())
        return;
    cairo_save(cr_);
    ellipsePath(cr_, rect);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void ImageContext::strokeRoundedRect(const Rect& rect, double radius, double lineWidth, Color color)
{
    if (!cr_ || lineWidth <= 0)
        return;
    cairo_save(cr_);
    roundedRectPath(cr_, rect, radius);
    cairo_set_line_width(cr_, lineWidth);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void ImageContext::strokeEllipse(const Rect& rect, double lineWidth, Color color)
{
    if (!cr_ || rect.isEmpty() || lineWidth <= 0)
        return;
    cairo_save(cr_);
    ellipsePath(cr_, rect);
    cairo_set_line_width(cr_, lineWidth);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void ImageContext::strokeLines(const std::vector<Point>& points, double lineWidth, Color color)
{
    if (!cr_ || points.size() < 2 || lineWidth <= 0)
        return;
    cairo_save(cr_);
    cairo_move_to(cr_, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_set_line_width(cr_, lineWidth);
    // Round caps and joins keep a polyline's corners and ends smooth at any width.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

// Lines wrap at the rectangle's width; drawLayout then fits them to its height.
void ImageContext::drawText(const std::string& text, const Rect& rect, const TextStyle& style)
{
    if (!cr_ || text.empty() || rect.width <= 0)
        return;
    drawLayout(TextLayout(text, style.font, rect.width), rect, style);
}

void ImageContext::drawText(const AttributedString& text, const Rect& rect, const TextStyle& style)
{
    if (!cr_ || text.string().empty() || rect.width <= 0)
        return;
    drawLayout(TextLayout(text, style.font, rect.width), rect, style);
}

namespace {

// Where a line of that width starts in `rect` as the alignment sets it.
double alignedX(const Rect& rect, double lineWidth, TextAlignment alignment)
{
    // The slack may be negative when a line is wider than the rectangle: in a rectangle at x 10
    // and 100 wide, a 60-wide line starts at 30 centred and 50 right-aligned.
    const double slack = rect.width - lineWidth;
    if (alignment == TextAlignment::Center)
        return rect.x + slack / 2;
    if (alignment == TextAlignment::Right)
        return rect.x + slack;
    return rect.x;
}

} // namespace

// end is clamped to the line count, and lines are placed relative to the first one's top, so line
// first is drawn at rect.y; no truncation or vertical centring is applied here.
void ImageContext::drawLines(const TextLayout& layout, int first, int end, const Rect& rect, const TextStyle& style)
{
    end = std::min(end, layout.lineCount());
    if (!cr_ || first < 0 || first >= end)
        return;
    cairo_save(cr_);
    cairo_set_source_rgba(cr_, style.color.r, style.color.g, style.color.b, style.color.a);
    cairo_set_operator(cr_, cairoOperator(style.blend));
    for (int line = first; line < end; ++line) {
        layout.drawLine(cr_, line, alignedX(rect, layout.lineWidth(line), style.alignment),
                        rect.y + layout.lineTop(line) - layout.lineTop(first));
    }
    cairo_restore(cr_);
}

void ImageContext::drawLayout(const TextLayout& layout, const Rect& rect, const TextStyle& style)
{
    int total = layout.lineCount();
    if (total == 0)
        return;
    // The lines that fit the rectangle's height and the style's line limit.
    int shown = layout.linesFitting(rect.height, style.numberOfLines);
    bool truncates = style.lineBreak == LineBreakMode::TruncateTail || style.lineBreak == LineBreakMode::TruncateHead ||
                     style.lineBreak == LineBreakMode::TruncateMiddle;
    std::unique_ptr<TextLayout> lastLine;
    // When lines are cut off under a truncating mode, the last shown line is replaced by a
    // one-line layout truncated from that line.
    if (shown < total && truncates)
        lastLine = layout.truncatedFrom(shown - 1, style.lineBreak);
    double top = rect.y;
    // Centring uses the height of only the shown lines; a taller block gets a negative offset and
    // rises above the rectangle.
    if (style.centeredVertically)
        top += (rect.height - layout.height(shown)) / 2;
    cairo_save(cr_);
    cairo_set_source_rgba(cr_, style.color.r, style.color.g, style.color.b, style.color.a);
    cairo_set_operator(cr_, cairoOperator(style.blend));
    for (int i = 0; i < shown; ++i) {
        bool cut = lastLine && i == shown - 1;
        const TextLayout& source = cut ? *lastLine : layout;
        int line = cut ? 0 : i;
        source.drawLine(cr_, line, alignedX(rect, source.lineWidth(line), style.alignment), top);
        // Advances by the full layout's line heights, even after drawing the truncated replacement
        // line.
        top += layout.lineHeight(i) + layout.lineSpacing();
    }
    cairo_restore(cr_);
}

void ImageContext::drawImage(const Image& image, const Rect& rect, BlendMode mode, double alpha)
{
    if (!cr_ || rect.isEmpty())
        return;
    cairo_save(cr_);
    // imagePattern clips inside this save, so the clip ends with the restore below.
    cairo_pattern_t* pattern = imagePattern(cr_, image, rect);
    cairo_set_source(cr_, pattern);
    cairo_set_operator(cr_, cairoOperator(mode));
    cairo_paint_with_alpha(cr_, alpha);
    // The source set above keeps its own reference, so the pattern can be released before restore.
    cairo_pattern_destroy(pattern);
    cairo_restore(cr_);
}

void ImageContext::fillMask(const Image& image, const Rect& rect, Color color)
{
    if (!cr_ || rect.isEmpty())
        return;
    cairo_save(cr_);
    // Only the picture's alpha is used: the colour is painted wherever the image is opaque, which
    // is how a template icon takes a tint.
    cairo_pattern_t* pattern = imagePattern(cr_, image, rect);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_mask(cr_, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr_);
}

std::shared_ptr<Image> ImageContext::makeImage()
{
    // A failed surface gives nothing and leaves the context as it was.
    if (!surface_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // The context is destroyed first, so the Image receives the surface's only remaining
    // reference; after this every guarded method does nothing and a second makeImage gives
    // nothing.
    cairo_destroy(std::exchange(cr_, nullptr));
    cairo_surface_t* surface = std::exchange(surface_, nullptr);
    cairo_surface_flush(surface);
    return std::make_shared<Image>(surface, scale_, ImageOrientation::Up);
}

} // namespace platform
