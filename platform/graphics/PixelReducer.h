#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/RgbaBitmap.h"

namespace platform {

// Reduces a picture to a smaller size as a decoder reads its rows, so that
// the picture is never held whole: each pixel of the result is the average of
// the source pixels it covers, weighed by their alpha, so that transparent
// pixels lend no colour to their neighbours. Rows given in order (top to
// bottom) need sums for one row of the result at a time; pixels given in any
// order (the passes of an interlaced PNG) need sums for the whole result.
// For the decoders of this folder.
class PixelReducer {
public:
    // `size` no larger than `source` on either side, and covering
    // RgbaBitmap::kLeastShownSide on each where the source does
    // (RgbaBitmap::sizeCovering), so that no sum overflows.
    PixelReducer(PixelSize source, PixelSize size, bool rowsInOrder);
    // The memory its sums take for a result of `size`.
    static std::size_t sumBytes(PixelSize size, bool rowsInOrder);

    // `count` pixels of source row `y` (eight-bit RGBA, straight alpha), the
    // first at column `x`, the next every `step` columns.
    void add(int y, int x, int step, int count, const std::uint8_t* rgba);
    // The result, once every source pixel has been given exactly once.
    RgbaBitmap finish();

private:
    void emitRow(int row);
    int rowOf(int y) const;

    PixelSize source_;
    PixelSize size_;
    bool rowsInOrder_;
    std::vector<int> columnOf_;     // for each source column, the result's
    std::vector<int> columnCount_;  // for each result column, its source columns
    // Red, green and blue premultiplied, then alpha, per result pixel of the
    // rows summed (one row, or all of them).
    std::vector<std::uint32_t> sums_;
    int summedRow_ = 0;
    RgbaBitmap result_;
};

} // namespace platform
