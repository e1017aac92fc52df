// A JPEG picture from the network or a file. Decoding costs at most the budget
// above the pixels the frame header declares.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <turbojpeg.h>

#include "fuzz/FuzzCheck.h"
#include "fuzz/HeapPeak.h"
#include "platform/graphics/JpegCodec.h"

namespace {

// The pixel bytes the frame header declares, when the decoder would accept its size.
long long declaredPixelBytes(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<void, int (*)(void*)> handle(tjInitDecompress(), tjDestroy);
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!handle || tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height,
                                       &subsampling, &colorspace) != 0)
        return 0;
    return platform::RgbaBitmap::acceptableSize(width, height) ? static_cast<long long>(width) * height * 4 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const long long declared = declaredPixelBytes(data, size);
    std::optional<platform::RgbaBitmap> bitmap;
    {
        const fuzzheap::PeakRise heap;
        bitmap = platform::JpegCodec::decode(std::string_view(reinterpret_cast<const char*>(data), size));
        FUZZ_CHECK(heap.rise() <= declared + fuzzheap::kMostAbovePixels);
    }
    if (!bitmap)
        return 0;
    FUZZ_CHECK(platform::RgbaBitmap::acceptableSize(bitmap->width, bitmap->height));
    FUZZ_CHECK(bitmap->pixels.size() == static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
    return 0;
}
