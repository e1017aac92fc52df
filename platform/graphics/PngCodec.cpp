#include "platform/graphics/PngCodec.h"

#include <png.h>

#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/PixelReducer.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// Deflate spends at least two bits on a run of 258 bytes, so no compressed
// byte stands for more than this many inflated ones.
constexpr std::uint64_t kDeflateMostBytesPerByte = 1032;

// libpng's and zlib's memory for one picture, counted, so that no chunk or row
// a file declares can take more than the decoder's budget: an allocation beyond
// it fails, and libpng refuses the picture.
struct PngMemory {
    std::size_t used = 0;
};

constexpr std::size_t kPngBlockHeader = alignof(std::max_align_t);

png_voidp pngBudgetAllocate(png_structp png, png_alloc_size_t size)
{
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    if (size > RgbaBitmap::kMaxDecoderBytes - memory->used)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kPngBlockHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    memory->used += size;
    return block + kPngBlockHeader;
}

void pngBudgetFree(png_structp png, png_voidp pointer)
{
    if (!pointer)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - kPngBlockHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    static_cast<PngMemory*>(png_get_mem_ptr(png))->used -= size;
    std::free(block);
}

[[noreturn]] void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngIgnoreWarning(png_structp, png_const_charp) {}

struct PngInput {
    std::string_view data;
    std::size_t position = 0;
};

void pngReadInput(png_structp png, png_bytep out, png_size_t length)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > input->data.size() - input->position)
        png_error(png, "the picture ends early");
    std::memcpy(out, input->data.data() + input->position, length);
    input->position += length;
}

std::uint32_t pngBigEndian(std::string_view data, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The compressed pixel bytes the file holds: the IDAT chunks' bodies, as far
// as the data reaches.
std::uint64_t pngImageDataBytes(std::string_view data)
{
    std::uint64_t total = 0;
    for (std::uint64_t at = 8; at + 8 <= data.size();) {
        std::uint64_t length = pngBigEndian(data, at);
        std::string_view type = data.substr(at + 4, 4);
        if (type == "IDAT")
            total += std::min<std::uint64_t>(length, data.size() - at - 8);
        else if (type == "IEND")
            break;
        at += length + 12;
    }
    return total;
}

// What the decoder keeps across libpng's jump out on a fault, so that it is
// released as usual: the first row, decoded before anything as large as the
// picture is taken (and then every row, where the picture is reduced), the
// picture, the reduction, and the share of the decoders' budget that the
// reduction of an interlaced picture holds.
struct PngDecoding {
    DecodeBudget::Share share;
    PixelSize shown;
    PixelSize picture;
    std::vector<png_byte> firstRow;
    RgbaBitmap bitmap;
    std::optional<PixelReducer> reducer;
};

// The rows of a picture larger than it is shown, each reduced as it is read
// into the one row buffer. An interlaced picture's passes are read as libpng
// gives them without its interlace handling, as small pictures of their own
// whose pixels are spread over the whole, so that no pass waits in a bitmap
// of the whole picture for the next.
void pngReadReduced(png_structp png, png_uint_32 width, png_uint_32 height, bool interlaced, PixelSize size,
                    PngDecoding& decoding)
{
    png_byte* row = decoding.firstRow.data();
    const PixelSize source{static_cast<int>(width), static_cast<int>(height)};
    if (!interlaced) {
        PixelReducer& reducer = decoding.reducer.emplace(source, size, true);
        reducer.add(0, 0, 1, source.width, row);
        for (int y = 1; y < source.height; ++y) {
            png_read_row(png, row, nullptr);
            reducer.add(y, 0, 1, source.width, row);
        }
        return;
    }
    // Its passes spread over the whole picture, so the sums of every pixel of
    // the result are held until the last: a share of the budget that the
    // decoders in flight take together.
    decoding.share = DecodeBudget::shared().take(PixelReducer::sumBytes(size, false));
    PixelReducer& reducer = decoding.reducer.emplace(source, size, false);
    bool first = true;
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        const auto columns = static_cast<int>(PNG_PASS_COLS(width, pass));
        const auto rows = static_cast<int>(PNG_PASS_ROWS(height, pass));
        if (columns == 0 || rows == 0)
            continue;
        for (int i = 0; i < rows; ++i) {
            if (!first)
                png_read_row(png, row, nullptr);
            first = false;
            reducer.add(static_cast<int>(PNG_PASS_START_ROW(pass) + i * (1 << PNG_PASS_ROW_SHIFT(pass))),
                        static_cast<int>(PNG_PASS_START_COL(pass)), 1 << PNG_PASS_COL_SHIFT(pass), columns, row);
        }
    }
}

// The reading itself, in a function of its own: libpng leaves it by a long
// jump on any fault, so it owns nothing that needs destroying.
bool pngReadPicture(png_structp png, png_infop info, PngInput& input, PngDecoding& decoding)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &input, pngReadInput);
    png_set_user_limits(png, RgbaBitmap::kMaxSide, RgbaBitmap::kMaxSide);
    png_set_chunk_malloc_max(png, RgbaBitmap::kMaxDecoderBytes);
    // Text, profiles and every other chunk the pixels do not need are skipped
    // unread (a zTXt chunk is never inflated); the gamma chunks are kept, as
    // they change the colours.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte kGammaChunks[] = "gAMA\0sRGB";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kGammaChunks, 2);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!RgbaBitmap::acceptableSize(width, height))
        return false;
    // A file too short to hold the rows it declares is refused before they are decoded.
    const std::uint64_t filteredBytes = (static_cast<std::uint64_t>(png_get_rowbytes(png, info)) + 1) * height;
    if (pngImageDataBytes(input.data) * kDeflateMostBytesPerByte < filteredBytes)
        return false;

    // Eight-bit sRGB with straight alpha, converted as libpng's simplified reader
    // does: sixteen-bit samples without a gamma chunk count as linear.
    const png_byte colorType = png_get_color_type(png, info);
    const bool sixteenBit = png_get_bit_depth(png, info) == 16;
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, sixteenBit ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    if (sixteenBit)
        png_set_scale_16(png);
    if (!hasAlpha)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    decoding.picture = {static_cast<int>(width), static_cast<int>(height)};
    const PixelSize size = RgbaBitmap::sizeCovering(decoding.picture, decoding.shown);
    const bool reduced = size != decoding.picture;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const int passes = reduced ? 1 : png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride)
        return false;

    // The first row (of the first pass) is decoded before the picture's pixels
    // are taken, so a file whose data is broken from the start costs a row.
    decoding.firstRow.assign(stride, 0);
    png_read_row(png, decoding.firstRow.data(), nullptr);
    if (reduced) {
        pngReadReduced(png, width, height, interlaced, size, decoding);
        decoding.bitmap = decoding.reducer->finish();
        return true;
    }
    // The pixels are taken unfilled: every row is written below, and a file
    // whose rows run out or break is refused, never shown.
    RgbaBitmap& bitmap = decoding.bitmap;
    bitmap.pixels.resize(stride * height);
    std::memcpy(bitmap.pixels.data(), decoding.firstRow.data(), stride);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = pass == 0 ? 1 : 0; y < height; ++y)
            png_read_row(png, bitmap.pixels.data() + y * stride, nullptr);
    bitmap.width = static_cast<int>(width);
    bitmap.height = static_cast<int>(height);
    return true;
}

void pngAppendOutput(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void pngFlushNothing(png_structp) {}

// What the encoder keeps across libpng's jump out on a fault: the row being
// written and the file so far.
struct PngEncoding {
    const PngCodec::RowSource& rows;
    std::vector<png_byte> row;
    std::string output;
};

// The writing itself, in a function of its own for the same reason as the
// reading: libpng leaves it by a long jump on any fault.
bool pngWritePicture(png_structp png, png_infop info, int width, int height, PngCodec::Content content,
                     PngEncoding& encoding)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &encoding.output, pngAppendOutput, pngFlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (content == PngCodec::Content::Drawn)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        encoding.rows(y, encoding.row.data());
        png_write_row(png, encoding.row.data());
    }
    png_write_end(png, info);
    return true;
}

} // namespace

std::optional<RgbaBitmap> PngCodec::decode(std::string_view data, PixelSize shown, PixelSize* picture)
{
    if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) != 0)
        return std::nullopt;
    PngMemory memory;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngIgnoreWarning, &memory,
                                               pngBudgetAllocate, pngBudgetFree);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    PngInput input{data, 0};
    PngDecoding decoding;
    decoding.shown = shown;
    bool decoded = false;
    try {
        decoded = info && pngReadPicture(png, info, input, decoding);
    } catch (...) {
        // A decode given up while it waited for its share of the budget
        // (DecodeBudget::NotWanted): libpng's structures go with it.
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!decoded)
        return std::nullopt;
    if (picture)
        *picture = decoding.picture;
    return std::move(decoding.bitmap);
}

std::string PngCodec::encode(const RgbaBitmap& bitmap, Content content)
{
    const std::size_t stride = static_cast<std::size_t>(std::max(bitmap.width, 0)) * 4;
    if (bitmap.pixels.size() < stride * static_cast<std::size_t>(std::max(bitmap.height, 0)))
        return {};
    return encode(
        bitmap.width, bitmap.height,
        [&](int y, std::uint8_t* rgba) { std::memcpy(rgba, bitmap.pixels.data() + y * stride, stride); }, content);
}

std::string PngCodec::encode(int width, int height, const RowSource& rows, Content content)
{
    if (!RgbaBitmap::acceptableSize(width, height))
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngIgnoreWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    PngEncoding encoding{rows, std::vector<png_byte>(static_cast<std::size_t>(width) * 4), {}};
    const bool written = info && pngWritePicture(png, info, width, height, content, encoding);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written ? std::move(encoding.output) : std::string();
}

} // namespace platform
