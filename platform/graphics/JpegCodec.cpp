#include "platform/graphics/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <turbojpeg.h>

namespace platform {

namespace {
struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;
}

std::optional<RgbaBitmap> JpegCodec::decode(std::string_view data)
{
    if (data.empty())
        return std::nullopt;
    Handle handle(tjInitDecompress());
    if (!handle)
        return std::nullopt;
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes, size, &width, &height, &subsampling, &colorspace) != 0)
        return std::nullopt;
    if (!RgbaBitmap::acceptableSize(width, height))
        return std::nullopt;
    RgbaBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // Scan limits guard against progressive files built to make decoding endless.
    int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), bytes, size, bitmap.pixels.data(), width, 0, height, TJPF_RGBA, flags) != 0)
        return std::nullopt;
    return bitmap;
}

std::string JpegCodec::encode(const RgbaBitmap& bitmap, double quality)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return {};
    std::vector<unsigned char> rgb(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        unsigned alpha = bitmap.pixels[i * 4 + 3];
        for (int k = 0; k < 3; ++k)
            rgb[i * 3 + k] = static_cast<unsigned char>((bitmap.pixels[i * 4 + k] * alpha + 127) / 255);
    }
    Handle handle(tjInitCompress());
    if (!handle)
        return {};
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (tjCompress2(handle.get(), rgb.data(), bitmap.width, 0, bitmap.height, TJPF_RGB, &out, &outSize,
                    TJSAMP_420, std::max(q, 1), 0) != 0) {
        tjFree(out);
        return {};
    }
    std::string result(reinterpret_cast<const char*>(out), outSize);
    tjFree(out);
    return result;
}

} // namespace platform
