// A PNG picture from the network or a file. Decoding costs at most the budget
// above the pixels the header declares and gives back every share of the
// decoders' budget it took; what decodes must encode and decode
// again to the same pixels, and decodes for a smaller view (its size taken from
// the input's last bytes) to exactly the size that covers the view.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/HeapPeak.h"
#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/PngCodec.h"

namespace {

// The pixel bytes the header chunk declares, when the decoder would accept its size.
long long declaredPixelBytes(std::string_view png)
{
    if (png.size() < 24 || png.substr(12, 4) != "IHDR")
        return 0;
    auto bigEndian = [&](std::size_t at) {
        long long value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    const long long width = bigEndian(16), height = bigEndian(20);
    return platform::RgbaBitmap::acceptableSize(width, height) ? width * height * 4 : 0;
}

// A view smaller than most pictures, from the last two bytes of the input.
platform::PixelSize fuzzShownSize(std::string_view data)
{
    const auto byte = [&](std::size_t back) {
        return data.size() > back ? static_cast<unsigned char>(data[data.size() - 1 - back]) : 0;
    };
    return {1 + byte(0) % 64, 1 + byte(1) % 64};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view png(reinterpret_cast<const char*>(data), size);
    std::optional<platform::RgbaBitmap> bitmap;
    {
        const fuzzheap::PeakRise heap;
        bitmap = platform::PngCodec::decode(png);
        FUZZ_CHECK(heap.rise() <= declaredPixelBytes(png) + fuzzheap::kMostAbovePixels);
    }
    FUZZ_CHECK(platform::DecodeBudget::shared().taken() == 0);
    if (!bitmap)
        return 0;
    FUZZ_CHECK(platform::RgbaBitmap::acceptableSize(bitmap->width, bitmap->height));
    FUZZ_CHECK(bitmap->pixels.size() == static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
    const platform::PixelSize shown = fuzzShownSize(png);
    platform::PixelSize picture;
    const auto reduced = platform::PngCodec::decode(png, shown, &picture);
    FUZZ_CHECK(platform::DecodeBudget::shared().taken() == 0);
    const platform::PixelSize whole{bitmap->width, bitmap->height};
    const platform::PixelSize expected = platform::RgbaBitmap::sizeCovering(whole, shown);
    FUZZ_CHECK(reduced && picture == whole && reduced->width == expected.width && reduced->height == expected.height
               && reduced->pixels.size() == static_cast<std::size_t>(expected.width) * expected.height * 4);
    const auto again = platform::PngCodec::decode(platform::PngCodec::encode(*bitmap));
    FUZZ_CHECK(again && again->width == bitmap->width && again->height == bitmap->height &&
               again->pixels == bitmap->pixels);
    return 0;
}
