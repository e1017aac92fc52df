// Pictures of the news home with its first page of rows and their pictures, at
// scale 2 (750 x 1334 pixels), against the stand-in server with its sample
// data on loopback and the virtual clock, the launch advert gone.
//
// Shot: the runner's `shot` command end to end: the screen drawn, written as
// PNG, the file written. Its two parts beside it: the drawing alone, and the
// PNG writing alone, next to cairo's own PNG writer on the same picture.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/CommandInterpreter.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/support/AppHarness.h"

namespace {

// The launch advert covers the screen for its first 3 seconds.
constexpr double kAdvertSeconds = 3.5;

// The app on the news home with its first page of rows.
void launchToNewsHome(AppHarness& app)
{
    app.server().loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(app.server(), QUELMORA_SAMPLE_DATA_DIR);
    app.launch();
    platform::Clock::advance(kAdvertSeconds);
    if (!platform::testing::waitForRequests(10.0) || app.ui().findAllByClass("NewsListCell").empty())
        throw std::runtime_error("the news home did not show its first page");
}

std::shared_ptr<platform::Image> screenPicture()
{
    auto picture = platform::ViewRenderer::screen(2);
    if (!picture || picture->pixelWidth() != 750)
        throw std::runtime_error("no picture of the screen");
    return picture;
}

void BM_ShotNewsHome(benchmark::State& state)
{
    AppHarness app;
    launchToNewsHome(app);
    const auto file = std::filesystem::temp_directory_path() / "quelmora-bench-shot.png";
    std::ostringstream out;
    runner::CommandInterpreter commands(out);
    for (auto _ : state) {
        commands.execute("shot " + file.string() + " 2");
        state.PauseTiming();
        if (out.str().find("1334 pixels") == std::string::npos)
            throw std::runtime_error("shot wrote no picture: " + out.str());
        out.str("");
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ShotNewsHome)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawNewsHome(benchmark::State& state)
{
    AppHarness app;
    launchToNewsHome(app);
    for (auto _ : state)
        benchmark::DoNotOptimize(screenPicture());
}
BENCHMARK(BM_DrawNewsHome)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NewsHomeToPng(benchmark::State& state)
{
    AppHarness app;
    launchToNewsHome(app);
    auto picture = screenPicture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string png = picture->pngData(platform::PngCodec::Content::Drawn);
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NewsHomeToPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Baseline: cairo's own PNG writer on the same drawn picture.
void BM_NewsHomeToPngWithCairo(benchmark::State& state)
{
    AppHarness app;
    launchToNewsHome(app);
    auto picture = screenPicture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string png;
        if (cairo_surface_write_to_png_stream(picture->surface(), &appendToString, &png) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cairo wrote no PNG");
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NewsHomeToPngWithCairo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
