// Pictures decoded for the list thumbnails they are shown in, beside the same
// pictures decoded whole as they were before, in the same run: twenty large
// photographs, as a server that hands out its originals sends a list page.
// - twenty 4900 x 4900 baseline JPEGs, whole and for a 200 x 150 pixel view
//   (the decoder's own 1/8 scale, then reduced as its rows are read);
// - a 5000 x 5000 PNG of one colour, whole and for the same view (every row
//   still inflated, then reduced as it is read).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics/Image.h"
#include "tests/pictures/TestPictures.h"

namespace {

using namespace platform::testing;

constexpr int kThumbnails = 20;
constexpr platform::PixelSize kThumbnailView{200, 150};

const std::string& largeJpeg()
{
    static const std::string picture = jpegOf(gradient(4900, 4900), JpegCoding::Baseline);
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
