// A PNG picture from the network or a file. What decodes must encode and
// decode again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/graphics/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bitmap = platform::PngCodec::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!bitmap)
        return 0;
    FUZZ_CHECK(platform::RgbaBitmap::acceptableSize(bitmap->width, bitmap->height));
    FUZZ_CHECK(bitmap->pixels.size() == static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
    const auto again = platform::PngCodec::decode(platform::PngCodec::encode(*bitmap));
    FUZZ_CHECK(again && again->width == bitmap->width && again->height == bitmap->height &&
               again->pixels == bitmap->pixels);
    return 0;
}
