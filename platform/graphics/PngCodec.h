#pragma once

#include <cstdint>
#include <functional>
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
    // What the pixels show, which decides how rows are filtered before they
    // are compressed. A drawn picture (a screen: flat colours, lines, text)
    // compresses best, and twice as fast, unfiltered; a photograph needs
    // libpng's choice of filter row by row.
    enum class Content { Photo, Drawn };
    // Writes row `y` of the picture into `rgba`, width x 4 bytes of eight-bit
    // sRGB with straight alpha.
    using RowSource = std::function<void(int y, std::uint8_t* rgba)>;

    // Nothing for data that is not a whole, valid PNG of an acceptable size.
    // A picture larger than `shown` needs is reduced to
    // RgbaBitmap::sizeCovering(its size, shown) as its rows are read, never
    // held whole; `picture`, when given, receives its own size.
    static std::optional<RgbaBitmap> decode(std::string_view data, PixelSize shown = {},
                                            PixelSize* picture = nullptr);
    static std::string encode(const RgbaBitmap& bitmap, Content content = Content::Photo);
    // Rows are asked for one at a time, top to bottom, so a picture held in
    // another layout is written without a copy of the whole of it.
    static std::string encode(int width, int height, const RowSource& rows, Content content = Content::Photo);
};

} // namespace platform
