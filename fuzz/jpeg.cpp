// A JPEG picture from the network or a file. Decoding costs at most the budget
// above the pixels the frame header declares and gives back every share of
// the decoders' budget it took; what decodes is opaque (CMYK's black never
// stays behind as alpha), comes out in the frame's size turned as its EXIF
// orientation says, and decodes for a smaller view (its size taken from the
// two bytes before the input's end marker) to exactly the size that covers
// the view.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <turbojpeg.h>

#include "fuzz/FuzzCheck.h"
#include "fuzz/HeapPeak.h"
#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/PictureOrientation.h"
#include "platform/graphics/JpegCodec.h"

namespace {

// The size the frame header declares, when the decoder would accept it.
platform::PixelSize declaredSize(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<void, int (*)(void*)> handle(tjInitDecompress(), tjDestroy);
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!handle || tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height,
                                       &subsampling, &colorspace) != 0)
        return {};
    return platform::RgbaBitmap::acceptableSize(width, height) ? platform::PixelSize{width, height}
                                                               : platform::PixelSize{};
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
    const std::string_view jpeg(reinterpret_cast<const char*>(data), size);
    const platform::PixelSize frame = declaredSize(data, size);
    const long long declared = static_cast<long long>(frame.width) * frame.height * 4;
    std::optional<platform::RgbaBitmap> bitmap;
    {
        const fuzzheap::PeakRise heap;
        bitmap = platform::JpegCodec::decode(jpeg);
        FUZZ_CHECK(heap.rise() <= declared + fuzzheap::kMostAbovePixels);
    }
    FUZZ_CHECK(platform::DecodeBudget::shared().taken() == 0);
    if (!bitmap)
        return 0;
    FUZZ_CHECK(platform::RgbaBitmap::acceptableSize(bitmap->width, bitmap->height));
    FUZZ_CHECK(bitmap->pixels.size() == static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
    const platform::PixelSize upright = platform::uprightSize(frame, platform::jpegExifOrientation(jpeg));
    FUZZ_CHECK(bitmap->width == upright.width && bitmap->height == upright.height);
    for (std::size_t i = 3; i < bitmap->pixels.size(); i += 4)
        FUZZ_CHECK(bitmap->pixels[i] == 255);
    const platform::PixelSize shown = fuzzShownSize(data, size);
    platform::PixelSize picture;
    const auto reduced = platform::JpegCodec::decode(jpeg, shown, &picture);
    FUZZ_CHECK(platform::DecodeBudget::shared().taken() == 0);
    const platform::PixelSize whole{bitmap->width, bitmap->height};
    const platform::PixelSize expected = platform::RgbaBitmap::sizeCovering(whole, shown);
    FUZZ_CHECK(reduced && picture == whole && reduced->width == expected.width && reduced->height == expected.height
               && reduced->pixels.size() == static_cast<std::size_t>(expected.width) * expected.height * 4);
    return 0;
}
