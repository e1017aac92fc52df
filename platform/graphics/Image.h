#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/Size.h"
#include "platform/graphics/ImageOrientation.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/RgbaBitmap.h"

struct _cairo_surface;

namespace platform {

// How a view draws an image: as it is, or, for a template, its shape alone
// filled with the view's tint colour (an icon that takes its button's colours).
// Automatic draws as it is.
enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

// An immutable picture: a bitmap of pixels, the scale that maps them to points
// (2 for a double-density bundle image), and the orientation in which the
// stored pixels are shown. Images are shared (`std::shared_ptr<Image>`), and
// code that keeps "the same image" compares the pointers.
class Image : public std::enable_shared_from_this<Image> {
public:
    struct Pixel {
        std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Takes over one reference to `surface`, an ARGB32 cairo image surface.
    Image(_cairo_surface* surface, double scale, ImageOrientation orientation);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Nothing when the bitmap is empty, too large or its pixel count does not
    // match. The second takes the pixels over (the image draws from them).
    static std::shared_ptr<Image> fromBitmap(const RgbaBitmap& bitmap, double scale = 1,
                                             ImageOrientation orientation = ImageOrientation::Up);
    static std::shared_ptr<Image> fromBitmap(RgbaBitmap&& bitmap, double scale = 1,
                                             ImageOrientation orientation = ImageOrientation::Up);
    // A bitmap of the given pixel size in one colour.
    static std::shared_ptr<Image> filled(int pixelWidth, int pixelHeight, Color color, double scale = 1);

    // PNG or JPEG bytes, told apart by their signature. Untrusted input: nothing
    // for data that is damaged, truncated, of another format or too large.
    static std::shared_ptr<Image> decode(std::string_view data);
    // The same for a view of `shown` pixels: a larger picture is decoded to
    // RgbaBitmap::sizeCovering(its size, shown) and never held whole. Its
    // size in points stays the picture's own (the scale makes up the
    // difference), so a view lays it out as it would the whole picture.
    static std::shared_ptr<Image> decode(std::string_view data, PixelSize shown);
    static std::shared_ptr<Image> contentsOfFile(const std::string& path);
    static std::shared_ptr<Image> contentsOfFile(const std::string& path, PixelSize shown);

    // A picture of the app bundle's images folder, by name with or without its
    // extension; a double-density file (name@2x.png) is preferred. A name the
    // bundle lacks gives a small grey placeholder so a screen still shows.
    // The same name gives the same image object; a picture the bundle has but
    // that could not be read (too many files open) gives a placeholder that
    // is not kept, and the next ask reads it again.
    static std::shared_ptr<Image> named(const std::string& name);
    // Where named() looks; by default the bundle's "images" folder.
    static void setBundleImagesDirectory(const std::string& directory);
    // Told the name each time named() hands out a placeholder for a name the
    // bundle lacks (not for a picture that could not be read), outside its
    // lock; the test harness fails the test that asked, so no screen can bring
    // a grey square back unnoticed. None by default.
    static void setMissingNameObserver(std::function<void(const std::string& name)> observer);

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const { return scale_; }
    // The pixel size of the picture this image was decoded from: its own,
    // unless it was decoded for a smaller view.
    PixelSize pictureSize() const;
    ImageOrientation orientation() const { return orientation_; }
    // Size in points as shown: the pixel size over the scale, sides swapped for
    // orientations that turn the picture a quarter.
    Size size() const;

    // The bundle name of a named image (empty for others), for screen dumps and tests.
    const std::string& name() const { return name_; }
    // Names an image drawn from a named one (a tinted icon), so that dumps and
    // tests still tell which icon it shows.
    void setName(std::string name) { name_ = std::move(name); }
    bool isPlaceholder() const { return placeholder_; }

    // A stored pixel (not turned by the orientation).
    Pixel pixelAt(int x, int y) const;
    // The stored pixels.
    RgbaBitmap bitmap() const;

    // The same pixels shown in another orientation.
    std::shared_ptr<Image> withOrientation(ImageOrientation orientation) const;
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    bool isTemplate() const { return renderingMode_ == ImageRenderingMode::AlwaysTemplate; }
    // The same pixels, name and size, drawn in `mode`.
    std::shared_ptr<Image> withRenderingMode(ImageRenderingMode mode) const;
    // The picture redrawn so that its stored pixels are upright (orientation Up),
    // at the same scale; an upright image gives itself.
    std::shared_ptr<Image> upright() const;
    // The picture as shown, drawn into exactly `points` at scale 1, proportions not kept.
    std::shared_ptr<Image> scaledTo(Size points) const;
    // The part of the picture (as shown, in points) inside `rect`, in a new
    // image of the rectangle's size at scale 1; parts outside the picture stay transparent.
    std::shared_ptr<Image> cropped(const Rect& rect) const;

    // The upright picture as PNG bytes and as JPEG bytes at `quality` (0 to 1).
    // Both are written upright, so a reader that ignores orientation sees the
    // picture the right way up. A drawn picture (a screen) is written as
    // drawings compress best.
    std::string pngData(PngCodec::Content content = PngCodec::Content::Photo) const;
    std::string jpegData(double quality) const;

    // For the drawing code of this folder.
    _cairo_surface* surface() const { return surface_; }

private:
    _cairo_surface* surface_;
    double scale_;
    ImageOrientation orientation_;
    std::string name_;
    bool placeholder_ = false;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
    PixelSize pictureSize_;  // none: the image's own
};

} // namespace platform
