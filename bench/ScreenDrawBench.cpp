// Pictures of the news home, against the stand-in server with its sample data
// on loopback and the virtual clock.
//
// Drawing: the whole screen of the news home with its first page of rows and
// their pictures, at scale 2 (750 x 1334 pixels), as the runner's `shot` does.
//
// First impression: from the launch (the start requests, blocking, then the
// channel's first page and its pictures, asynchronous) to the app's window
// drawn at scale 1 with the first page of rows in it. Each launch starts in a
// home that has run once, as a reader's second day does. The counters split
// each launch into the app's own work (CPU time of the main thread, where the
// app runs: building screens, reading replies, configuring cells, drawing) and
// waiting (the rest of the wall time: the server answering and the transfers).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>

#include "devserver/SampleRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace {

// The launch advert covers the screen for its first 3 seconds.
constexpr double kAdvertSeconds = 3.5;

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void useSampleData(AppHarness& app)
{
    app.server().loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(app.server(), QUELMORA_SAMPLE_DATA_DIR);
}

// How many rows of news the app's window shows.
std::size_t newsRows(AppHarness& app)
{
    return app.ui().findAllByClass("NewsListCell").size();
}

void BM_DrawNewsHome(benchmark::State& state)
{
    AppHarness app;
    useSampleData(app);
    app.launch();
    platform::Clock::advance(kAdvertSeconds);
    if (!platform::testing::waitForRequests(10.0) || newsRows(app) == 0)
        throw std::runtime_error("the news home did not show its first page");
    for (auto _ : state) {
        auto picture = platform::ViewRenderer::screen(2);
        if (!picture || picture->pixelWidth() != 750)
            throw std::runtime_error("no picture of the screen");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_DrawNewsHome)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LaunchToFirstPageDrawn(benchmark::State& state)
{
    AppHarness app;
    useSampleData(app);
    app.launch();
    double own = 0;
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.endProcess();
        state.ResumeTiming();

        double wallStart = platform::Clock::monotonic();
        double cpuStart = threadSeconds();
        app.launch();
        auto window = app.window();
        if (!window)
            throw std::runtime_error("the launch made no window");
        window->layoutIfNeeded();
        auto picture = platform::ViewRenderer::image(*window, 1);
        own += threadSeconds() - cpuStart;
        wall += platform::Clock::monotonic() - wallStart;

        state.PauseTiming();
        if (!picture || newsRows(app) == 0)
            throw std::runtime_error("the launch did not draw a first page of rows");
        state.ResumeTiming();
    }
    state.counters["own_ms"] = benchmark::Counter(own * 1000, benchmark::Counter::kAvgIterations);
    state.counters["waiting_ms"] = benchmark::Counter((wall - own) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToFirstPageDrawn)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
