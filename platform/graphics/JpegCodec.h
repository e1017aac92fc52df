#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/RgbaBitmap.h"

namespace platform {

// JPEG through libjpeg (decoding) and TurboJPEG (encoding). Decoding stops at
// the first warning, so a truncated or damaged file is refused rather than shown
// half grey; arithmetic-coded files, whose truncation cannot be told, are
// refused too. Decoding takes at most RgbaBitmap::kMaxDecoderBytes besides
// the pixels, and bounded time: a file whose scans go over the picture's
// blocks more than sixteen times on average (progressive files can hold
// hundreds of nearly empty scans) is refused before any is decoded.
class JpegCodec {
public:
    static std::optional<RgbaBitmap> decode(std::string_view data);
    // `quality` from 0 (smallest) to 1 (best). Alpha is dropped: transparent
    // parts come out as if drawn over black.
    static std::string encode(const RgbaBitmap& bitmap, double quality);
};

} // namespace platform
