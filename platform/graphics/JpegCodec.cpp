#include "platform/graphics/JpegCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <cstring>
#include <memory>
#include <optional>

#include <jpeglib.h>
#include <turbojpeg.h>

#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/PictureOrientation.h"
#include "platform/graphics/PixelReducer.h"

namespace platform {

namespace {
struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Progressive files built with thousands of tiny scans would make decoding endless.
constexpr int kJpegMostScans = 500;
// Each scan costs time for every block of the components it carries, however
// little data it holds. libjpeg's own progression goes over each block six
// times at most, a sequential picture once; sixteen times on average leaves
// room for encoders that tune their scans, and keeps the largest picture
// taken under a second.
constexpr std::uint64_t kJpegMostScansPerBlock = 16;

// The error manager with the way out: every error and every warning (damaged
// or missing data) ends the decoding by a long jump, so a picture is never
// shown half grey.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning; the others only trace.
    if (level < 0)
        jpegFail(info);
}

// Called as the data is read: counts the scans, and notes which components a
// scan has carried, since a file that ends between scans leaves the missing
// ones blank without a warning.
struct JpegProgress {
    jpeg_progress_mgr manager;
    unsigned scannedComponents = 0;
};

void jpegOnProgress(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > kJpegMostScans)
        jpegFail(common);
    auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
    for (int i = 0; i < info->comps_in_scan; ++i)
        progress->scannedComponents |= 1u << info->cur_comp_info[i]->component_index;
}

// Each 8 x 8 block of a sequential Huffman-coded scan takes at least two bits
// (its DC difference and its end of block), so a file shorter than that holds
// fewer blocks than its frame declares.
std::uint64_t jpegFrameBlocks(const jpeg_decompress_struct& info)
{
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += static_cast<std::uint64_t>(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks;
}

bool jpegLongEnoughForBlocks(const jpeg_decompress_struct& info, std::size_t dataBytes)
{
    return static_cast<std::uint64_t>(dataBytes) * 4 >= jpegFrameBlocks(info);
}

// The blocks of the components a scan header names, by their ids.
std::uint64_t jpegBlocksOfScan(const jpeg_decompress_struct& info, std::string_view header)
{
    std::uint64_t blocks = 0;
    const std::size_t count = header.empty() ? 0 : static_cast<unsigned char>(header[0]);
    for (std::size_t i = 0; i < count && 1 + 2 * i < header.size(); ++i) {
        const int id = static_cast<unsigned char>(header[1 + 2 * i]);
        for (int c = 0; c < info.num_components; ++c)
            if (info.comp_info[c].component_id == id)
                blocks += static_cast<std::uint64_t>(info.comp_info[c].width_in_blocks) *
                          info.comp_info[c].height_in_blocks;
    }
    return blocks;
}

// The blocks all the scans of the file go over together, read from their
// headers without decoding them: the markers from one to the next, skipping
// each scan's data up to the marker that ends it (0xff followed by a byte
// other than 0, another 0xff or a restart marker's). A file that breaks off
// is counted as far as it goes; libjpeg refuses the rest of it.
std::uint64_t jpegBlocksOfScans(const jpeg_decompress_struct& info, std::string_view data)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    std::uint64_t blocks = 0;
    std::size_t i = 2;  // after the start of image
    while (i + 1 < data.size() && at(i) == 0xff) {
        while (i + 1 < data.size() && at(i + 1) == 0xff)
            ++i;
        if (i + 3 >= data.size())
            break;
        const unsigned marker = at(i + 1);
        if (marker == 0xd9)
            break;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(at(i + 2)) << 8 | at(i + 3);
        if (length < 2 || i + 2 + length > data.size())
            break;
        const std::size_t end = i + 2 + length;
        if (marker != 0xda) {
            i = end;
            continue;
        }
        blocks += jpegBlocksOfScan(info, data.substr(i + 4, length - 2));
        for (i = end; i + 1 < data.size(); ++i) {
            const unsigned next = at(i + 1);
            if (at(i) == 0xff && next != 0 && next != 0xff && !(next >= 0xd0 && next <= 0xd7))
                break;
        }
    }
    return blocks;
}

// What outlives a long jump out of the reading: the picture's orientation,
// the first row, decoded before anything as large as the picture is taken
// (and then every row, where the picture is reduced or turned), the picture,
// the reduction, and the share of the decoders' budget its coefficients hold.
struct JpegDecoding {
    DecodeBudget::Share share;  // given back last
    PixelSize shown;
    ImageOrientation orientation = ImageOrientation::Up;
    PixelSize stored;
    std::vector<unsigned char> firstRow;
    RgbaBitmap bitmap;
    std::optional<PixelReducer> reducer;
};

// Destroys the decompressor, whatever state the reading left it in (also
// never created: libjpeg then has nothing to free).
struct JpegDestroyer {
    jpeg_decompress_struct& info;
    explicit JpegDestroyer(jpeg_decompress_struct& decompressor) : info(decompressor) {}
    JpegDestroyer(const JpegDestroyer&) = delete;
    JpegDestroyer& operator=(const JpegDestroyer&) = delete;
    ~JpegDestroyer() { jpeg_destroy_decompress(&info); }
};

// A file of several scans (progressive, or a scan per component) keeps every
// coefficient of the picture until its last scan is read: libjpeg's whole
// picture buffer of blocks, each component's rounded up to its sampling.
std::uint64_t jpegCoefficientBytes(const jpeg_decompress_struct& info)
{
    const auto roundUp = [](std::uint64_t value, int multiple) {
        return (value + multiple - 1) / multiple * multiple;
    };
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        blocks += roundUp(component.width_in_blocks, component.h_samp_factor)
            * roundUp(component.height_in_blocks, component.v_samp_factor);
    }
    return blocks * sizeof(JBLOCK);
}

// CMYK samples, as libjpeg gives them for a CMYK or YCCK file, to opaque RGB
// in place. The files the usual photo editors write (with an Adobe marker)
// store the inks inverted, 255 for none; others store them as they are.
void jpegCmykToRgba(unsigned char* row, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, row += 4) {
        const unsigned key = inverted ? row[3] : 255u - row[3];
        for (int k = 0; k < 3; ++k) {
            const unsigned ink = inverted ? row[k] : 255u - row[k];
            row[k] = static_cast<unsigned char>((ink * key + 127) / 255);
        }
        row[3] = 255;
    }
}

// The smallest of the decoder's own scales, one over 1, 2, 4 or 8, that gives
// at least `size` of a picture of `picture` (libjpeg rounds a scaled side up).
unsigned jpegScaleDenominator(PixelSize picture, PixelSize size)
{
    unsigned denominator = 1;
    for (unsigned next = 2; next <= 8; next *= 2) {
        const auto scaled = [next](int side) { return (static_cast<unsigned>(side) + next - 1) / next; };
        if (scaled(picture.width) < static_cast<unsigned>(size.width)
            || scaled(picture.height) < static_cast<unsigned>(size.height))
            break;
        denominator = next;
    }
    return denominator;
}

// The reading itself, in a function of its own: libjpeg leaves it by a long
// jump on any fault, so what it makes before libjpeg's last call is kept in
// `decoding`, whose destructors run as usual; the one thing it holds itself,
// the reduced picture, comes after that call.
bool jpegReadPicture(jpeg_decompress_struct& info, JpegFailure& failure, JpegProgress& progress,
                     std::string_view data, JpegDecoding& decoding)
{
    if (setjmp(failure.jump))
        return false;
    jpeg_create_decompress(&info);
    info.progress = &progress.manager;
    info.mem->max_memory_to_use = static_cast<long>(RgbaBitmap::kMaxDecoderBytes);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (!RgbaBitmap::acceptableSize(info.image_width, info.image_height))
        return false;
    // The first row, decoded on its own below, is part of the budget.
    info.mem->max_memory_to_use -= static_cast<long>(info.image_width) * 4;
    // An arithmetic-coded scan that meets a marker goes on with zeros by design
    // (encoders drop the final zero bytes), so one cut short decodes as a whole
    // picture of junk: it cannot be told from a whole one, and is refused.
    if (info.arith_code)
        return false;
    if (!info.progressive_mode && !jpegLongEnoughForBlocks(info, data.size()))
        return false;
    if (jpegBlocksOfScans(info, data) > kJpegMostScansPerBlock * jpegFrameBlocks(info))
        return false;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // The picture is decoded as stored, for the view turned as the stored
    // pixels are, and turned upright as its rows come out.
    decoding.stored = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    const PixelSize size =
        RgbaBitmap::sizeCovering(decoding.stored, uprightSize(decoding.shown, decoding.orientation));
    info.scale_num = 1;
    info.scale_denom = jpegScaleDenominator(decoding.stored, size);
    // Its coefficients are taken as the decoding starts; the decoders in
    // flight share one budget for them. Coefficients past the decoder's own
    // limit would fail as they are taken: such a picture is refused before it
    // waits for a share (larger than the whole budget, it would wait for every
    // decode in flight to end first).
    if (jpeg_has_multiple_scans(&info)) {
        const std::uint64_t coefficients = jpegCoefficientBytes(info);
        if (coefficients > static_cast<std::uint64_t>(info.mem->max_memory_to_use))
            return false;
        decoding.share = DecodeBudget::shared().take(coefficients);
    }
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    if (info.output_components != 4)
        return false;
    const PixelSize scaled{static_cast<int>(info.output_width), static_cast<int>(info.output_height)};
    if (scaled.width < size.width || scaled.height < size.height)
        return false;
    const auto readRow = [&](JSAMPROW row) {
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            jpegCmykToRgba(row, scaled.width, inverted);
    };

    // The first row is decoded before the picture's pixels are taken, so a file
    // whose data is broken from the start costs a row.
    decoding.firstRow.assign(stride, 0);
    JSAMPROW row = decoding.firstRow.data();
    readRow(row);
    RgbaBitmap& bitmap = decoding.bitmap;
    if (scaled != size) {
        // Rows reduced as they come, each decoded into the first row's buffer.
        PixelReducer& reducer = decoding.reducer.emplace(scaled, size, true);
        reducer.add(0, 0, 1, scaled.width, row);
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            readRow(row);
            reducer.add(y, 0, 1, scaled.width, row);
        }
    } else if (decoding.orientation == ImageOrientation::Up) {
        bitmap.pixels.resize(stride * info.output_height);
        std::memcpy(bitmap.pixels.data(), decoding.firstRow.data(), stride);
        while (info.output_scanline < info.output_height)
            readRow(bitmap.pixels.data() + info.output_scanline * stride);
        bitmap.width = scaled.width;
        bitmap.height = scaled.height;
    } else {
        // Each row decoded into the first row's buffer and put where it shows.
        const PixelSize upright = uprightSize(scaled, decoding.orientation);
        bitmap.pixels.resize(stride * info.output_height);
        bitmap.width = upright.width;
        bitmap.height = upright.height;
        placeRowUpright(decoding.orientation, scaled, 0, row, bitmap);
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            readRow(row);
            placeRowUpright(decoding.orientation, scaled, y, row, bitmap);
        }
    }
    jpeg_finish_decompress(&info);
    const unsigned everyComponent = (1u << info.num_components) - 1;
    if (progress.scannedComponents != everyComponent)
        return false;
    if (decoding.reducer) {
        RgbaBitmap reduced = decoding.reducer->finish();
        if (decoding.orientation == ImageOrientation::Up) {
            bitmap = std::move(reduced);
        } else {
            // Turned whole: it is the size of the view, not of the picture.
            const PixelSize upright = uprightSize(size, decoding.orientation);
            bitmap.pixels.resize(reduced.pixels.size());
            bitmap.width = upright.width;
            bitmap.height = upright.height;
            for (int y = 0; y < size.height; ++y)
                placeRowUpright(decoding.orientation, size,
                                y, reduced.pixels.data() + static_cast<std::size_t>(y) * size.width * 4, bitmap);
        }
    }
    return true;
}

} // namespace

std::optional<RgbaBitmap> JpegCodec::decode(std::string_view data, PixelSize shown, PixelSize* picture)
{
    if (data.empty())
        return std::nullopt;
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFail;
    failure.manager.emit_message = jpegMessage;
    JpegProgress progress{};
    progress.manager.progress_monitor = jpegOnProgress;
    JpegDecoding decoding;
    decoding.shown = shown;
    decoding.orientation = jpegExifOrientation(data);
    // libjpeg's pools (the coefficients among them) go however the reading
    // ends, an allocation that throws included, and a decode given up while
    // it waited for its share of the budget (DecodeBudget::NotWanted) too,
    // before the decoding's share of the budget is given back.
    const JpegDestroyer destroyer{info};
    const bool decoded = jpegReadPicture(info, failure, progress, data, decoding);
    if (!decoded)
        return std::nullopt;
    if (picture)
        *picture = uprightSize(decoding.stored, decoding.orientation);
    return std::move(decoding.bitmap);
}

namespace {

// TurboJPEG's encoding at 4:2:0 of rows of `format` pixels, `pitch` bytes apart.
std::string jpegCompress(const unsigned char* pixels, int width, int pitch, int height, int format, double quality)
{
    Handle handle(tjInitCompress());
    if (!handle)
        return {};
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (tjCompress2(handle.get(), pixels, width, pitch, height, format, &out, &outSize, TJSAMP_420, std::max(q, 1),
                    0) != 0) {
        tjFree(out);
        return {};
    }
    std::string result(reinterpret_cast<const char*>(out), outSize);
    tjFree(out);
    return result;
}

} // namespace

std::string JpegCodec::encode(const RgbaBitmap& bitmap, double quality)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return {};
    std::vector<unsigned char> rgb(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        unsigned alpha = bitmap.pixels[i * 4 + 3];
        for (int k = 0; k < 3; ++k)
            rgb[i * 3 + k] = static_cast<unsigned char>((bitmap.pixels[i * 4 + k] * alpha + 127) / 255);
    }
    return jpegCompress(rgb.data(), bitmap.width, 0, bitmap.height, TJPF_RGB, quality);
}

std::string JpegCodec::encodePremultiplied(const std::uint8_t* words, int width, int height, int stride,
                                           double quality)
{
    if (!words || width <= 0 || height <= 0 || stride < width * 4)
        return {};
    // The word 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine.
    constexpr int kFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
    return jpegCompress(words, width, stride, height, kFormat, quality);
}

} // namespace platform
