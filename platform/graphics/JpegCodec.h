#pragma once

#include <cstdint>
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
// hundreds of nearly empty scans) is refused before any is decoded. A file
// of several scans holds its coefficients until the last scan, a share of the
// budget all decoders in flight take together (DecodeBudget); one whose
// coefficients pass the decoder's limit is refused before it waits for its
// share. CMYK and YCCK files come out as RGB, and a picture is turned upright
// as its EXIF orientation says, as the phone shows it.
class JpegCodec {
public:
    // A picture larger than `shown` needs is decoded at the smallest of the
    // decoder's own scales (1/2, 1/4, 1/8) that still covers
    // RgbaBitmap::sizeCovering(its size, shown), which also spares the work
    // of the finer coefficients, and the rows are reduced the rest of the way
    // as they are read. Sizes are the upright picture's: `shown` is the view
    // as the reader sees it, and `picture`, when given, receives the
    // picture's own size shown upright.
    static std::optional<RgbaBitmap> decode(std::string_view data, PixelSize shown = {},
                                            PixelSize* picture = nullptr);
    // `quality` from 0 (smallest) to 1 (best). Alpha is dropped: transparent
    // parts come out as if drawn over black.
    static std::string encode(const RgbaBitmap& bitmap, double quality);
    // The same of pixels as an image keeps them (cairo's ARGB32): a
    // native-endian word a pixel, alpha in its top byte, colours already
    // multiplied by it, rows `stride` bytes apart. Those colours are the
    // picture drawn over black, byte for byte what the bitmap's encoding
    // gives of the same picture, so they are encoded as they lie, with no
    // copy of the picture.
    static std::string encodePremultiplied(const std::uint8_t* words, int width, int height, int stride,
                                           double quality);
};

} // namespace platform
