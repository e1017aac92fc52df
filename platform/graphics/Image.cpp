/*
 * Turns PNG and JPEG bytes, RGBA bitmaps and drawn contexts into shared Image objects that each
 * hold one reference to a cairo ARGB32 surface, and turns those surfaces back into straight-alpha
 * pixels and encoded bytes. decode picks a codec by the data's signature, and fromBitmap
 * premultiplies the decoded bitmap in place and hands that memory to the surface, which frees it
 * when cairo destroys the surface. named goes through one process-wide Bundle whose mutex guards
 * the folder, the name cache and the missing-name observer. upright, scaledTo and cropped redraw
 * through an ImageContext, and both encoders write the upright picture.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

namespace platform {

namespace {

// Start of row y: the stride, which cairo may make wider than width times four, times y, widened
// to ptrdiff_t before multiplying so a tall surface's offset does not overflow int.
std::uint32_t* row(cairo_surface_t* surface, int y)
{
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)
                                            + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

// Cairo keeps premultiplied alpha in native-endian 32-bit words.
std::uint32_t premultiplied(const std::uint8_t* rgba)
{
    // Alpha goes to the top byte and red, green, blue below it, each scaled by alpha; for example
    // RGBA (200, 100, 0, 128) becomes alpha 128, red 100, green 50, blue 0.
    unsigned a = rgba[3];
    // Photographs are opaque: their colours go across as they are.
    if (a == 255)
        return 0xff000000u | static_cast<unsigned>(rgba[0]) << 16 | static_cast<unsigned>(rgba[1]) << 8 | rgba[2];
    // Adding 127 before dividing by 255 rounds the product to the nearest value instead of down:
    // 200 times 128 is 25600, plus 127 over 255 gives 100.
    auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(rgba[0]) << 16) | (mul(rgba[1]) << 8) | mul(rgba[2]);
}

// The inverse of premultiplied, used wherever pixels leave the surface as bytes (pixelAt, bitmap,
// PNG rows).
Image::Pixel straight(std::uint32_t word)
{
    unsigned a = word >> 24;
    // An opaque pixel's colours are as they are, without three divisions.
    if (a == 255)
        return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                static_cast<std::uint8_t>(word), 255};
    // A fully transparent pixel has no colour left to recover; answering all zeros also keeps the
    // division below from dividing by zero.
    if (a == 0)
        return {};
    // Divides by alpha, rounding to nearest with a/2, and clamps at 255 so a channel larger than
    // its alpha cannot overflow the byte; red 100 at alpha 128 gives (25500 + 64) / 128 = 199.
    auto div = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
    return {div((word >> 16) & 0xff), div((word >> 8) & 0xff), div(word & 0xff), static_cast<std::uint8_t>(a)};
}

// Row `y` of the surface as eight-bit RGBA with straight alpha.
void copyStraightRow(cairo_surface_t* surface, int y, int width, std::uint8_t* rgba)
{
    // The caller must supply width times four bytes and must have flushed the surface, so that
    // cairo's pending drawing has reached memory.
    const std::uint32_t* in = row(surface, y);
    for (int x = 0; x < width; ++x, rgba += 4) {
        Image::Pixel p = straight(in[x]);
        rgba[0] = p.red;
        rgba[1] = p.green;
        rgba[2] = p.blue;
        rgba[3] = p.alpha;
    }
}

// Used only to initialise Bundle::directory; setBundleImagesDirectory replaces it.
std::string defaultImagesDirectory()
{
    return (AppPaths::resources() / "images").string();
}

// Created on first use as a function-local static, so all threads share one cache, and any change
// to directory, cache or observer is made under mutex.
struct Bundle {
    std::mutex mutex;
    std::string directory = defaultImagesDirectory();
    std::map<std::string, std::shared_ptr<Image>> cache;
    std::function<void(const std::string&)> missingNameObserver;

    static Bundle& shared()
    {
        static Bundle bundle;
        return bundle;
    }
};

// The comparison is case-sensitive, so a name ending in ".PNG" counts as having no extension, and
// ".png" and ".jpg" are then appended to it.
bool hasImageExtension(const std::string& name)
{
    auto ext = std::filesystem::path(name).extension().string();
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The file for a bundle name and the scale its name implies, or nothing;
// `unread` when a file of the name is there but could not be read (too many
// files open), which a later ask may read.
std::shared_ptr<Image> loadBundleImage(const std::filesystem::path& directory, const std::string& name, bool& unread)
{
    std::string base = name;
    std::vector<std::string> extensions{".png", ".jpg"};
    if (hasImageExtension(name)) {
        auto path = std::filesystem::path(name);
        extensions = {path.extension().string()};
        base = path.replace_extension().string();
    }
    for (const auto& ext : extensions) {
        // The @2x file comes first so double density wins, and its scale of 2 halves the size in
        // points: a 64-pixel file shows as 32 points.
        for (auto [suffix, scale] : {std::pair{"@2x", 2.0}, std::pair{"", 1.0}}) {
            auto path = directory / (base + suffix + ext);
            std::error_code ec;
            // The error_code overload makes a missing or unreachable path count as absent instead
            // of throwing.
            if (!std::filesystem::is_regular_file(path, ec))
                continue;
            // Not the next file instead: a plain picture in place of the
            // double-density one would be kept for the run.
            const std::optional<std::string> bytes = AtomicFile::read(path);
            // A file that exists but gave no bytes stops the search, and unread keeps named() from
            // caching the placeholder.
            if (!bytes) {
                unread = true;
                return nullptr;
            }
            // A file whose bytes do not decode falls through to the next candidate; a decoded one
            // is wrapped again with the scale of its suffix, taking its own surface reference
            // because the temporary decoded image drops its reference when it goes.
            if (auto decoded = Image::decode(*bytes))
                return std::make_shared<Image>(cairo_surface_reference(decoded->surface()), scale,
                                               ImageOrientation::Up);
        }
    }
    return nullptr;
}

} // namespace

// A scale of zero or below becomes 1, so size() never divides by zero.
Image::Image(cairo_surface_t* surface, double scale, ImageOrientation orientation)
    : surface_(surface), scale_(scale > 0 ? scale : 1), orientation_(orientation)
{
}

// Drops only this image's reference: images from withOrientation or withRenderingMode share the
// surface and keep it alive.
Image::~Image()
{
    cairo_surface_destroy(surface_);
}

// Copies the bitmap and hands the copy to the moving overload, leaving the caller's pixels
// untouched.
std::shared_ptr<Image> Image::fromBitmap(const RgbaBitmap& bitmap, double scale, ImageOrientation orientation)
{
    return fromBitmap(RgbaBitmap(bitmap), scale, orientation);
}

std::shared_ptr<Image> Image::fromBitmap(RgbaBitmap&& bitmap, double scale, ImageOrientation orientation)
{
    // The surface is built directly over the bitmap's memory, so the pixel count must be exactly
    // height rows of width times four bytes, and cairo's stride for that width must match those
    // rows, or cairo would read the pixels misplaced.
    const std::size_t stride = static_cast<std::size_t>(bitmap.width) * 4;
    if (!RgbaBitmap::acceptableSize(bitmap.width, bitmap.height) || bitmap.pixels.size() != stride * bitmap.height
        || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmap.width) != static_cast<int>(stride))
        return nullptr;
    // Each pixel becomes cairo's word in its own four bytes, and the surface
    // draws from the bitmap's memory: a picture is held once, not decoded and
    // then copied.
    for (std::uint8_t* pixel = bitmap.pixels.data(), *end = pixel + bitmap.pixels.size(); pixel != end; pixel += 4) {
        // Overwrites the four RGBA bytes with the native-endian word cairo reads.
        const std::uint32_t word = premultiplied(pixel);
        std::memcpy(pixel, &word, 4);
    }
    // The pixel bytes move to the heap, and their ownership passes to the surface as user data,
    // which cairo releases when the surface is destroyed.
    auto* pixels = new PixelBytes(std::move(bitmap.pixels));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels->data(), CAIRO_FORMAT_ARGB32, bitmap.width,
                                                                   bitmap.height, static_cast<int>(stride));
    // Only the key's address identifies the data; being static, it is the same key for every
    // surface made here.
    static cairo_user_data_key_t pixelsKey;
    auto release = [](void* data) { delete static_cast<PixelBytes*>(data); };
    // On either failure the pixels were never handed to the surface, so they are deleted here
    // after the surface.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS
        || cairo_surface_set_user_data(surface, &pixelsKey, pixels, release) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        delete pixels;
        return nullptr;
    }
    return std::make_shared<Image>(surface, scale, orientation);
}

// Drawn with Copy, so the colour replaces the transparent start instead of blending over it; the
// context uses scale 1 so points equal pixels, and the result is wrapped again with the requested
// scale and a reference of its own.
std::shared_ptr<Image> Image::filled(int pixelWidth, int pixelHeight, Color color, double scale)
{
    if (!RgbaBitmap::acceptableSize(pixelWidth, pixelHeight))
        return nullptr;
    ImageContext context({static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)}, 1);
    context.fill({0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)}, color,
                 BlendMode::Copy);
    auto image = context.makeImage();
    if (!image)
        return nullptr;
    return std::make_shared<Image>(cairo_surface_reference(image->surface()), scale, ImageOrientation::Up);
}

// No view size: the picture is decoded whole.
std::shared_ptr<Image> Image::decode(std::string_view data)
{
    return decode(data, PixelSize{});
}

std::shared_ptr<Image> Image::decode(std::string_view data, PixelSize shown)
{
    // Data that starts with the PNG signature goes to PngCodec, data that starts with the three
    // JPEG marker bytes to JpegCodec, and anything else leaves bitmap empty and gives nothing.
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    std::optional<RgbaBitmap> bitmap;
    // Filled by the codec with the whole picture's pixel size, whatever size it decodes to.
    PixelSize picture;
    if (data.starts_with(kPngSignature))
        bitmap = PngCodec::decode(data, shown, &picture);
    else if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xff
             && static_cast<unsigned char>(data[1]) == 0xd8 && static_cast<unsigned char>(data[2]) == 0xff)
        bitmap = JpegCodec::decode(data, shown, &picture);
    if (!bitmap)
        return nullptr;
    // Fewer pixels to a point than the whole picture's one.
    const double scale = bitmap->width < picture.width ? static_cast<double>(bitmap->width) / picture.width : 1;
    // With the scale computed above, a picture 4000 pixels wide decoded to 1000 gets scale 0.25,
    // so size() still gives 4000 points, as for the whole picture.
    auto image = fromBitmap(std::move(*bitmap), scale);
    // The whole picture's size is recorded only when an image was made.
    if (image)
        image->pictureSize_ = picture;
    return image;
}

PixelSize Image::pictureSize() const
{
    // A zero width means no smaller decode was recorded, so the stored pixel size is the
    // picture's.
    return pictureSize_.width > 0 ? pictureSize_ : PixelSize{pixelWidth(), pixelHeight()};
}

// An unreadable file becomes empty data, which matches no signature and so gives nothing.
std::shared_ptr<Image> Image::contentsOfFile(const std::string& path)
{
    return decode(AtomicFile::read(path).value_or(std::string()));
}

std::shared_ptr<Image> Image::contentsOfFile(const std::string& path, PixelSize shown)
{
    return decode(AtomicFile::read(path).value_or(std::string()), shown);
}

// Looks up, loads and caches under the bundle lock, but calls the observer only after the lock is
// released.
std::shared_ptr<Image> Image::named(const std::string& name)
{
    auto& bundle = Bundle::shared();
    std::shared_ptr<Image> image;
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(bundle.mutex);
        bool unread = false;
        // A hit returns the same shared object each time, placeholders that were cached included.
        if (auto it = bundle.cache.find(name); it != bundle.cache.end()) {
            image = it->second;
        } else {
            // Bundle names are flat; a name that climbs out of the folder finds nothing.
            bool safe = !name.empty() && name.find("..") == std::string::npos && name.find('/') == std::string::npos;
            // An unsafe name skips the disk and becomes a placeholder like any missing name.
            if (safe)
                image = loadBundleImage(bundle.directory, name, unread);
            // Any name the folder could not supply gets a 16-by-16 placeholder, flagged so
            // isPlaceholder() and the observer can tell it apart.
            if (!image) {
                image = filled(16, 16, Color::white(0.8));
                image->placeholder_ = true;
            }
            // The name is set before caching, so every later hit already carries it.
            image->name_ = name;
            // A picture the bundle has but that could not be read now is not
            // kept as a placeholder: the next ask reads it again.
            if (!unread)
                bundle.cache.emplace(name, image);
        }
        // A cached placeholder reports again on each ask; the observer is copied here so it may
        // call back into the bundle functions without locking the mutex a second time.
        if (image->placeholder_ && !unread)
            observer = bundle.missingNameObserver;
    }
    if (observer)
        observer(name);
    return image;
}

// Clearing the cache makes later names load from the new folder; images already handed out stay
// valid, since callers share them.
void Image::setBundleImagesDirectory(const std::string& directory)
{
    auto& bundle = Bundle::shared();
    std::lock_guard lock(bundle.mutex);
    bundle.directory = directory;
    bundle.cache.clear();
}

void Image::setMissingNameObserver(std::function<void(const std::string& name)> observer)
{
    auto& bundle = Bundle::shared();
    std::lock_guard lock(bundle.mutex);
    bundle.missingNameObserver = std::move(observer);
}

int Image::pixelWidth() const
{
    return cairo_image_surface_get_width(surface_);
}

int Image::pixelHeight() const
{
    return cairo_image_surface_get_height(surface_);
}

Size Image::size() const
{
    // Pixels over scale, then swapped if the orientation turns the picture: 200 by 100 pixels at
    // scale 2 is 100 by 50 points, or 50 by 100 when swapsSides holds.
    double w = pixelWidth() / scale_;
    double h = pixelHeight() / scale_;
    return swapsSides(orientation_) ? Size{h, w} : Size{w, h};
}

Image::Pixel Image::pixelAt(int x, int y) const
{
    // Coordinates outside the stored pixels answer a transparent all-zero pixel rather than
    // reading past the surface.
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
        return {};
    // Flushed so drawing cairo still holds is in memory before the word is read directly.
    cairo_surface_flush(surface_);
    return straight(row(surface_, y)[x]);
}

RgbaBitmap Image::bitmap() const
{
    RgbaBitmap bitmap;
    bitmap.width = pixelWidth();
    bitmap.height = pixelHeight();
    // Packed rows of width times four bytes, whatever stride the surface uses.
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    cairo_surface_flush(surface_);
    const std::size_t stride = static_cast<std::size_t>(bitmap.width) * 4;
    for (int y = 0; y < bitmap.height; ++y)
        copyStraightRow(surface_, y, bitmap.width, bitmap.pixels.data() + y * stride);
    return bitmap;
}

std::shared_ptr<Image> Image::withOrientation(ImageOrientation orientation) const
{
    // Shares the surface through a new reference; name, placeholder flag, rendering mode and
    // picture size are not carried over, unlike withRenderingMode.
    return std::make_shared<Image>(cairo_surface_reference(surface_), scale_, orientation);
}

std::shared_ptr<Image> Image::withRenderingMode(ImageRenderingMode mode) const
{
    auto image = std::make_shared<Image>(cairo_surface_reference(surface_), scale_, orientation_);
    image->name_ = name_;
    image->placeholder_ = placeholder_;
    image->pictureSize_ = pictureSize_;
    image->renderingMode_ = mode;
    return image;
}

std::shared_ptr<Image> Image::upright() const
{
    // shared_from_this requires that this image is owned by a shared_ptr, and the cast drops the
    // const the method adds.
    if (orientation_ == ImageOrientation::Up)
        return std::const_pointer_cast<Image>(shared_from_this());
    // size() is already the shown size, and drawImage applies the orientation turn, so the new
    // pixels are upright; the same scale keeps the pixel count, and Copy replaces rather than
    // blends.
    ImageContext context(size(), scale_);
    context.drawImage(*this, Rect::make({0, 0}, size()), BlendMode::Copy);
    return context.makeImage();
}

std::shared_ptr<Image> Image::scaledTo(Size points) const
{
    // At scale 1 each point is a pixel, so scaledTo of 50 by 50 points gives 50 by 50 pixels
    // whatever the source's scale.
    ImageContext context(points, 1);
    context.drawImage(*this, Rect::make({0, 0}, points), BlendMode::Copy);
    return context.makeImage();
}

std::shared_ptr<Image> Image::cropped(const Rect& rect) const
{
    // Draws the whole picture shifted so the rectangle's corner lands at the origin: a rectangle
    // at (10, 20) draws the picture at (-10, -20); with the default blend over the transparent
    // start, areas outside the picture stay clear.
    ImageContext context(rect.size(), 1);
    context.drawImage(*this, Rect::make({-rect.minX(), -rect.minY()}, size()));
    return context.makeImage();
}

std::string Image::pngData(PngCodec::Content content) const
{
    // Nothing when the redraw could not make a surface, which gives empty bytes.
    auto image = upright();
    if (!image)
        return {};
    // Flushed once before the encoder pulls rows one at a time through the callback.
    cairo_surface_flush(image->surface_);
    const int width = image->pixelWidth();
    // Each row is unpremultiplied as it is written: no second copy of the picture.
    return PngCodec::encode(
        width, image->pixelHeight(),
        [&](int y, std::uint8_t* rgba) { copyStraightRow(image->surface_, y, width, rgba); }, content);
}

std::string Image::jpegData(double quality) const
{
    auto image = upright();
    if (!image)
        return {};
    cairo_surface_flush(image->surface_);
    // The JPEG encoder reads cairo's premultiplied words directly, with the surface's own stride.
    return JpegCodec::encodePremultiplied(cairo_image_surface_get_data(image->surface_), image->pixelWidth(),
                                          image->pixelHeight(), cairo_image_surface_get_stride(image->surface_),
                                          quality);
}

} // namespace platform
