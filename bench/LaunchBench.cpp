// The launch, against the stand-in server with its sample data over loopback,
// on the virtual clock.
//
// To the tab frame: from the application delegate to the tab frame with the
// channel list loaded: the newspaper group, the column time stamp and the
// column list fetched blocking, the advert and newspaper-info requests
// answered. Every launch starts without a stored time stamp, so the column
// list is always fetched: the longest road of the launch.
//
// To the rows on screen: from the application delegate until the first page
// of rows is on the window, the launch advert gone, and the window drawn, as a
// new process has it: each launch starts with no picture decoded in memory, in
// a home that has run before (its disk cache holds the pictures, as on a
// reader's second day). The advert's seconds on the clock are reported apart
// (advert_clock_s, on the virtual clock they take no time); the counters give
// the app's own work, the CPU time of the main thread where every screen is
// built, every reply read and every row filled and drawn (main_cpu_ms), and
// the wall time besides the advert's (wall_ms).
#include <benchmark/benchmark.h>

#include <ctime>
#include <stdexcept>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace {

double mainThreadSeconds()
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

void BM_LaunchToTabFrame(benchmark::State& state)
{
    AppHarness app;
    useSampleData(app);
    app.launch();
    for (auto _ : state) {
        state.PauseTiming();
        app.endProcess();
        platform::UserDefaults::standard().removeObject("UpdateDateXMlData");
        state.ResumeTiming();

        app.launch();

        state.PauseTiming();
        auto frame = std::dynamic_pointer_cast<BaseTabBarController>(app.window()->rootViewController());
        if (!frame || frame->viewControllers().size() != 5 || CommonInstance::instance().newsTitleArray.empty())
            throw std::runtime_error("the launch did not reach the tab frame with channels");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToTabFrame)->Unit(benchmark::kMillisecond);

// The advert covers the window as a view of its own over the root screen's.
bool advertShows(platform::Window& window)
{
    return window.subviews().size() > 1;
}

void BM_LaunchToRowsOnScreen(benchmark::State& state)
{
    AppHarness app;
    useSampleData(app);
    app.launch();
    platform::Clock::advance(10);
    platform::testing::waitForRequests(10.0);
    double ownSeconds = 0;
    double wallSeconds = 0;
    double advertSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.endProcess();
        state.ResumeTiming();

        const double wallStart = platform::Clock::monotonic();
        const double cpuStart = mainThreadSeconds();
        app.launch();
        auto window = app.window();
        if (!window)
            throw std::runtime_error("the launch made no window");
        // The advert stays its seconds on the clock, then slides away.
        const double clockStart = platform::Clock::now();
        while (advertShows(*window) && platform::Clock::now() - clockStart < 10)
            platform::Clock::advance(0.25);
        const double advert = platform::Clock::now() - clockStart;
        platform::testing::waitForRequests(10.0);
        window->layoutIfNeeded();
        auto picture = platform::ViewRenderer::image(*window, 1);
        ownSeconds += mainThreadSeconds() - cpuStart;
        wallSeconds += platform::Clock::monotonic() - wallStart;
        advertSeconds += advert;

        state.PauseTiming();
        if (!picture || advertShows(*window) || app.ui().findAllByClass("NewsListCell").empty())
            throw std::runtime_error("the launch did not bring the first page of rows on screen");
        state.ResumeTiming();
    }
    state.counters["main_cpu_ms"] = benchmark::Counter(ownSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["wall_ms"] = benchmark::Counter(wallSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["advert_clock_s"] = benchmark::Counter(advertSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToRowsOnScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
