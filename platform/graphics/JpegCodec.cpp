#include "platform/graphics/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <turbojpeg.h>

namespace platform {

namespace {
struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Progressive files built with thousands of tiny scans would make decoding endless.
constexpr int kJpegMostScans = 500;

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
bool jpegLongEnoughForBlocks(const jpeg_decompress_struct& info, std::size_t dataBytes)
{
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += static_cast<std::uint64_t>(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return static_cast<std::uint64_t>(dataBytes) * 4 >= blocks;
}

// What outlives a long jump out of the reading: the first row, decoded before
// anything as large as the picture is taken, and the picture.
struct JpegDecoding {
    std::vector<unsigned char> firstRow;
    RgbaBitmap bitmap;
};

// The reading itself, in a function of its own: libjpeg leaves it by a long
// jump on any fault, so it owns nothing that needs destroying.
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
    // An arithmetic-coded scan that meets a marker goes on with zeros by design
    // (encoders drop the final zero bytes), so one cut short decodes as a whole
    // picture of junk: it cannot be told from a whole one, and is refused.
    if (info.arith_code)
        return false;
    if (!info.progressive_mode && !jpegLongEnoughForBlocks(info, data.size()))
        return false;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    if (info.output_components != 4)
        return false;

    // The first row is decoded before the picture's pixels are taken, so a file
    // whose data is broken from the start costs a row.
    decoding.firstRow.assign(stride, 0);
    JSAMPROW row = decoding.firstRow.data();
    jpeg_read_scanlines(&info, &row, 1);
    RgbaBitmap& bitmap = decoding.bitmap;
    bitmap.pixels.resize(stride * info.output_height);
    std::memcpy(bitmap.pixels.data(), decoding.firstRow.data(), stride);
    while (info.output_scanline < info.output_height) {
        row = bitmap.pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const unsigned everyComponent = (1u << info.num_components) - 1;
    if (progress.scannedComponents != everyComponent)
        return false;
    bitmap.width = static_cast<int>(info.output_width);
    bitmap.height = static_cast<int>(info.output_height);
    return true;
}

} // namespace

std::optional<RgbaBitmap> JpegCodec::decode(std::string_view data)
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
    const bool decoded = jpegReadPicture(info, failure, progress, data, decoding);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        return std::nullopt;
    return std::move(decoding.bitmap);
}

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
    Handle handle(tjInitCompress());
    if (!handle)
        return {};
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (tjCompress2(handle.get(), rgb.data(), bitmap.width, 0, bitmap.height, TJPF_RGB, &out, &outSize,
                    TJSAMP_420, std::max(q, 1), 0) != 0) {
        tjFree(out);
        return {};
    }
    std::string result(reinterpret_cast<const char*>(out), outSize);
    tjFree(out);
    return result;
}

} // namespace platform
