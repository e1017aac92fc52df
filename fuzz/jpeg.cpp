// A JPEG picture from the network or a file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/graphics/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bitmap = platform::JpegCodec::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!bitmap)
        return 0;
    FUZZ_CHECK(platform::RgbaBitmap::acceptableSize(bitmap->width, bitmap->height));
    FUZZ_CHECK(bitmap->pixels.size() == static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
    return 0;
}
