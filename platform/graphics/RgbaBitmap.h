#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Pixels as four bytes each (red, green, blue, alpha; straight alpha), rows top
// to bottom without padding.
struct RgbaBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // Images come from the network, so decoders refuse anything larger than this
    // before they allocate: a few bytes of header must not claim gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 25'000'000;
    static bool acceptableSize(long long width, long long height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
            && width * height <= kMaxPixels;
    }

    // The most a decoder's own work (chunks, rows, inflate and coefficient
    // buffers) may take besides the pixels it returns; a picture that needs
    // more is refused, whatever its bytes declare.
    static constexpr std::size_t kMaxDecoderBytes = std::size_t{48} << 20;
};

} // namespace platform
