#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/RgbaBitmap.h"

namespace platform {

// PNG through libpng. Decoding skips the chunks the pixels do not need and
// takes at most RgbaBitmap::kMaxDecoderBytes besides the pixels, whatever the
// file declares; colours come out as libpng's simplified reader gives them.
class PngCodec {
public:
    // Nothing for data that is not a whole, valid PNG of an acceptable size.
    static std::optional<RgbaBitmap> decode(std::string_view data);
    static std::string encode(const RgbaBitmap& bitmap);
};

} // namespace platform
