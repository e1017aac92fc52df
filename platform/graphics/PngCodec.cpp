#include "platform/graphics/PngCodec.h"

#include <png.h>

#include <memory>
#include <new>

namespace platform {

std::optional<RgbaBitmap> PngCodec::decode(std::string_view data)
{
    if (data.empty())
        return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        return std::nullopt;
    if (!RgbaBitmap::acceptableSize(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaBitmap bitmap;
    bitmap.width = static_cast<int>(image.width);
    bitmap.height = static_cast<int>(image.height);
    bitmap.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return bitmap;
}

std::string PngCodec::encode(const RgbaBitmap& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGBA;
    // Compressing is nearly all the cost, so it runs once, into a buffer of the
    // largest size the picture could take; asking libpng for the size first
    // would compress the whole picture twice. Only the pages written are touched.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer || !png_image_write_to_memory(&image, buffer.get(), &size, 0, bitmap.pixels.data(), 0, nullptr))
        return {};
    return std::string(buffer.get(), size);
}

} // namespace platform
