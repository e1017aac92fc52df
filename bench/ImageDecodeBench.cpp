// Decoding hostile and large pictures the way the app does (Image::decode), each
// beside a peer in the same run:
// - a picture padded with 300 zTXt chunks of 7.8 MB of text beside the same
//   picture without them: the text costs nothing when it is skipped unread;
// - a photograph-like 5000 x 5000 PNG (opaque RGB, grain in every row) beside
//   libpng's simplified reader decoding the same file into the same kind of
//   buffer (PixelBytes: unfilled, in huge pages): the budgeted reader, which
//   also makes the drawing surface of its pixels, against the bare decode;
// - files that declare 5000 x 5000 and hold little data, and one whose chunk
//   declares 1.6 GB, beside the 4 x 4 picture: refused as fast as a tiny picture decodes.
#include <benchmark/benchmark.h>

#include <png.h>

#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/RgbaBitmap.h"
#include "tests/pictures/TestPictures.h"

namespace {

using namespace platform::testing;

const std::string& textPaddedPicture()
{
    static const std::string picture = manyTextPng(300, 7'800'000);
    return picture;
}

const std::string& largePicture()
{
    static const std::string picture = photoLikePng(5000, 5000);
    return picture;
}

void decodeWithImage(benchmark::State& state, const std::string& picture)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Image::decode(picture));
}

void BM_ImageDecode_TextPaddedPng(benchmark::State& state)
{
    decodeWithImage(state, textPaddedPicture());
}
BENCHMARK(BM_ImageDecode_TextPaddedPng)->Unit(benchmark::kMillisecond);

void BM_ImageDecode_SamePngWithoutText(benchmark::State& state)
{
    decodeWithImage(state, blankPng(4, 4));
}
BENCHMARK(BM_ImageDecode_SamePngWithoutText)->Unit(benchmark::kMillisecond);

void BM_ImageDecode_Png5000x5000(benchmark::State& state)
{
    decodeWithImage(state, largePicture());
}
BENCHMARK(BM_ImageDecode_Png5000x5000)->Unit(benchmark::kMillisecond);

void BM_SimplifiedReader_Png5000x5000(benchmark::State& state)
{
    const std::string& picture = largePicture();
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, picture.data(), picture.size());
        image.format = PNG_FORMAT_RGBA;
        platform::PixelBytes pixels;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_SimplifiedReader_Png5000x5000)->Unit(benchmark::kMillisecond);

void BM_ImageDecode_RefusePngDeclaring5000x5000(benchmark::State& state)
{
    decodeWithImage(state, pngClaiming(5000, 5000));
}
BENCHMARK(BM_ImageDecode_RefusePngDeclaring5000x5000)->Unit(benchmark::kMillisecond);

void BM_ImageDecode_RefuseJpegDeclaring5000x5000(benchmark::State& state)
{
    decodeWithImage(state, jpegClaiming(5000, 5000));
}
BENCHMARK(BM_ImageDecode_RefuseJpegDeclaring5000x5000)->Unit(benchmark::kMillisecond);

void BM_ImageDecode_RefusePngChunkDeclaring1600MB(benchmark::State& state)
{
    decodeWithImage(state, hugeChunkPng("sPLT", 1'600'000'000));
}
BENCHMARK(BM_ImageDecode_RefusePngChunkDeclaring1600MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
