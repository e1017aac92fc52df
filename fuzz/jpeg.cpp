// A JPEG picture from the network or a file. Decoding costs at most the budget
// above the pixels the frame header declares, and what decodes decodes for a
// smaller view (its size taken from the two bytes before the input's end
// marker) to exactly the size that covers the view.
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

// A view smaller than most pictures, from the last two bytes of the input
// (a JPEG's last two are its end marker, so the two before them).
platform::PixelSize fuzzShownSize(const std::uint8_t* data, std::size_t size)
{
    const auto byte = [&](std::size_t back) { return size > back + 2 ? data[size - 3 - back] : 0; };
    return {1 + byte(0) % 64, 1 + byte(1) % 64};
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
    const platform::PixelSize shown = fuzzShownSize(data, size);
    platform::PixelSize picture;
    const auto reduced =
        platform::JpegCodec::decode(std::string_view(reinterpret_cast<const char*>(data), size), shown, &picture);
    const platform::PixelSize whole{bitmap->width, bitmap->height};
    const platform::PixelSize expected = platform::RgbaBitmap::sizeCovering(whole, shown);
    FUZZ_CHECK(reduced && picture == whole && reduced->width == expected.width && reduced->height == expected.height
               && reduced->pixels.size() == static_cast<std::size_t>(expected.width) * expected.height * 4);
    return 0;
}
