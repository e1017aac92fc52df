// Pictures decoded for the list thumbnails they are shown in, beside the same
// pictures decoded whole as they were before, in the same run: twenty large
// photographs, as a server that hands out its originals sends a list page.
// - twenty 4900 x 4900 baseline JPEGs, whole and for a 200 x 150 pixel view
//   (the decoder's own 1/8 scale, then reduced as its rows are read);
// - a 5000 x 5000 PNG of one colour, whole and for the same view (every row
//   still inflated, then reduced as it is read).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/Image.h"
#include "tests/pictures/TestPictures.h"

namespace {

using namespace platform::testing;

constexpr int kThumbnails = 20;
constexpr platform::PixelSize kThumbnailView{200, 150};

// A photograph's smooth fields of colour, some 600 KB at quality 90 (the
// test pictures' gradient, with a fine stripe across it, weighs megabytes, a
// size no list thumbnail comes in).
const std::string& largeJpeg()
{
    static const std::string picture = [] {
        platform::RgbaBitmap smooth{4900, 4900, {}};
        smooth.pixels.resize(std::size_t{4900} * 4900 * 4);
        for (int y = 0; y < 4900; ++y)
            for (int x = 0; x < 4900; ++x) {
                std::uint8_t* pixel = &smooth.pixels[(std::size_t{4900} * y + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(x * 255 / 4899);
                pixel[1] = static_cast<std::uint8_t>(y * 255 / 4899);
                pixel[2] = static_cast<std::uint8_t>(128 + (x - y) / 64);
                pixel[3] = 255;
            }
        return jpegOf(smooth, JpegCoding::Baseline);
    }();
    return picture;
}

const std::string& largePng()
{
    static const std::string picture = blankPng(5000, 5000);
    return picture;
}

void decodeTwenty(benchmark::State& state, const std::string& picture, platform::PixelSize shown)
{
    for (auto _ : state)
        for (int i = 0; i < kThumbnails; ++i)
            benchmark::DoNotOptimize(platform::Image::decode(picture, shown));
    state.SetLabel(std::to_string(picture.size() / 1000) + " KB each");
}

void BM_TwentyJpegThumbnails_DecodedWhole(benchmark::State& state)
{
    decodeTwenty(state, largeJpeg(), {});
}
BENCHMARK(BM_TwentyJpegThumbnails_DecodedWhole)->Unit(benchmark::kMillisecond);

void BM_TwentyJpegThumbnails_DecodedForTheirViews(benchmark::State& state)
{
    decodeTwenty(state, largeJpeg(), kThumbnailView);
}
BENCHMARK(BM_TwentyJpegThumbnails_DecodedForTheirViews)->Unit(benchmark::kMillisecond);

void BM_OnePngThumbnail_DecodedWhole(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Image::decode(largePng(), {}));
}
BENCHMARK(BM_OnePngThumbnail_DecodedWhole)->Unit(benchmark::kMillisecond);

void BM_OnePngThumbnail_DecodedForItsView(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Image::decode(largePng(), kThumbnailView));
}
BENCHMARK(BM_OnePngThumbnail_DecodedForItsView)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
