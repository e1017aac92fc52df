/*
 * Averages source pixels into the blocks of a smaller bitmap as they arrive. add finds a pixel's
 * result row with rowOf and its column with columnOf_, then adds alpha-premultiplied colour and
 * alpha to that result pixel's sums; emitRow turns a row's sums into straight RGBA. In row order,
 * the single row of sums is emitted and cleared when add reaches the next result row, so a passed
 * row cannot come back; finish emits whatever is left.
 */
#include "platform/graphics/PixelReducer.h"

#include <algorithm>
#include <cstddef>

namespace platform {

PixelReducer::PixelReducer(PixelSize source, PixelSize size, bool rowsInOrder)
    : source_(source), size_(size), rowsInOrder_(rowsInOrder), columnOf_(static_cast<std::size_t>(source.width)),
      columnCount_(static_cast<std::size_t>(size.width))
{
    for (int x = 0; x < source_.width; ++x) {
        // With source width 5 and size 2, columns 0 to 2 go to 0 and columns 3 and 4 go to 1, so
        // columnCount_ holds 3 and 2.
        const int column = static_cast<int>(static_cast<long long>(x) * size_.width / source_.width);
        columnOf_[x] = column;
        ++columnCount_[column];
    }
    sums_.assign(sumBytes(size_, rowsInOrder_) / sizeof(std::uint32_t), 0);
    result_.width = size_.width;
    result_.height = size_.height;
    result_.pixels.resize(static_cast<std::size_t>(size_.width) * size_.height * 4);
}

std::size_t PixelReducer::sumBytes(PixelSize size, bool rowsInOrder)
{
    const std::size_t rows = rowsInOrder ? 1 : static_cast<std::size_t>(size.height);
    return rows * static_cast<std::size_t>(size.width) * 4 * sizeof(std::uint32_t);
}

int PixelReducer::rowOf(int y) const
{
    return static_cast<int>(static_cast<long long>(y) * size_.height / source_.height);
}

void PixelReducer::add(int y, int x, int step, int count, const std::uint8_t* rgba)
{
    const int row = rowOf(y);
    if (rowsInOrder_ && row != summedRow_) {
        emitRow(summedRow_);
        summedRow_ = row;
    }
    std::uint32_t* sums = sums_.data() + (rowsInOrder_ ? 0 : static_cast<std::size_t>(row) * size_.width * 4);
    for (int i = 0; i < count; ++i, x += step, rgba += 4) {
        std::uint32_t* sum = sums + static_cast<std::size_t>(columnOf_[x]) * 4;
        const std::uint32_t alpha = rgba[3];
        if (alpha == 255) {
            sum[0] += rgba[0];
            sum[1] += rgba[1];
            sum[2] += rgba[2];
        } else if (alpha != 0) {
            // For example, red 200 at alpha 128 adds (25600 + 127) / 255 = 100.
            sum[0] += (rgba[0] * alpha + 127) / 255;
            sum[1] += (rgba[1] * alpha + 127) / 255;
            sum[2] += (rgba[2] * alpha + 127) / 255;
        }
        sum[3] += alpha;
    }
}

void PixelReducer::emitRow(int row)
{
    // These ceilings invert rowOf: source height 5 and size 2 give source rows 0 to 2 for row 0,
    // and rows 3 and 4 for row 1.
    const long long firstY = (static_cast<long long>(row) * source_.height + size_.height - 1) / size_.height;
    const long long endY = (static_cast<long long>(row + 1) * source_.height + size_.height - 1) / size_.height;
    const std::uint32_t rows = static_cast<std::uint32_t>(endY - firstY);
    std::uint32_t* sums = sums_.data() + (rowsInOrder_ ? 0 : static_cast<std::size_t>(row) * size_.width * 4);
    std::uint8_t* out = result_.pixels.data() + static_cast<std::size_t>(row) * size_.width * 4;
    for (int column = 0; column < size_.width; ++column, sums += 4, out += 4) {
        const std::uint32_t pixels = rows * static_cast<std::uint32_t>(columnCount_[column]);
        // The premultiplied sum over the alpha sum is the alpha-weighted colour: opaque red beside
        // a transparent pixel keeps red 255, with alpha (255 + 1) / 2 = 128.
        const std::uint32_t alpha = sums[3];
        // Straight colour from premultiplied sums: the sum over the alpha's.
        for (int k = 0; k < 3; ++k)
            out[k] = alpha == 0 ? 0
                                : static_cast<std::uint8_t>(std::min<std::uint64_t>(
                                      (std::uint64_t{sums[k]} * 255 + alpha / 2) / alpha, 255));
        out[3] = static_cast<std::uint8_t>((alpha + pixels / 2) / pixels);
        if (rowsInOrder_)
            sums[0] = sums[1] = sums[2] = sums[3] = 0;
    }
}

RgbaBitmap PixelReducer::finish()
{
    // In row order, the last row has no later row to trigger its emission in add.
    if (rowsInOrder_)
        emitRow(summedRow_);
    else
        for (int row = 0; row < size_.height; ++row)
            emitRow(row);
    return std::move(result_);
}

} // namespace platform
