#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/Size.h"
#include "platform/graphics/TextStyle.h"

struct _cairo;
struct _cairo_surface;

namespace platform {

class AttributedString;
class Image;
class TextLayout;

// A transparent bitmap to draw into, in points with the origin at the top
// left, backed by size x scale pixels. makeImage() hands the drawing over.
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

    // The part of the context that drawing can still reach, in current coordinates:
    // what lies wholly outside it need not be drawn.
    Rect clipBounds() const;

    // Later drawing goes into a transparent layer that endTransparencyLayer()
    // lays over what was there at `alpha`, so overlapping parts do not show through each other.
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();

    void fill(const Rect& rect, Color color, BlendMode mode = BlendMode::Normal);
    void fillRoundedRect(const Rect& rect, double radius, Color color);
    void fillEllipse(const Rect& rect, Color color);
    // Lines of `lineWidth` centred on the outline.
    void strokeRoundedRect(const Rect& rect, double radius, double lineWidth, Color color);
    void strokeEllipse(const Rect& rect, double lineWidth, Color color);
    // A line through `points` in turn, with round ends and joins.
    void strokeLines(const std::vector<Point>& points, double lineWidth, Color color);
    // Draws the image as shown (its orientation applied) into `rect`. Only the
    // rectangle is touched, whatever the blend mode.
    void drawImage(const Image& image, const Rect& rect, BlendMode mode = BlendMode::Normal, double alpha = 1);
    // The image's shape (its transparency) as shown, in `rect`, filled with the
    // colour: how a template icon is drawn in a tint.
    void fillMask(const Image& image, const Rect& rect, Color color);

    // Text set into `rect` (see TextStyle); runs of attributed text keep their own fonts and colours.
    void drawText(const std::string& text, const Rect& rect, const TextStyle& style);
    void drawText(const AttributedString& text, const Rect& rect, const TextStyle& style);
    // Lines `first` up to `end` of a text laid out before, the first with its
    // top at `rect`'s, each set in `rect`'s width as the style aligns it, none
    // cut short: a long text drawn as far as a frame shows it.
    void drawLines(const TextLayout& layout, int first, int end, const Rect& rect, const TextStyle& style);

    // The drawing as an image, handed over without a copy of its pixels: the
    // context is empty afterwards, draws nothing and makes nothing more.
    // Nothing for an empty or failed context.
    std::shared_ptr<Image> makeImage();

private:
    void drawLayout(const TextLayout& layout, const Rect& rect, const TextStyle& style);

    Size size_;
    double scale_;
    _cairo_surface* surface_ = nullptr;
    _cairo* cr_ = nullptr;
    std::vector<double> layerAlphas_;
};

} // namespace platform
