#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/RgbaBitmap.h"

namespace platform {

// PNG through libpng's simplified API, which reports every fault of the input
// as a failed call instead of a jump out of our code.
class PngCodec {
public:
    // Nothing for data that is not a whole, valid PNG of an acceptable size.
    static std::optional<RgbaBitmap> decode(std::string_view data);
    static std::string encode(const RgbaBitmap& bitmap);
};

} // namespace platform
