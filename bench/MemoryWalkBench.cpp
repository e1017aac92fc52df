// Private memory over a long walk through the app, as a reader who uses it for
// a while: 600 steps, over and over an article opened from the news home and
// closed again, a pull-down, a pull-up, a visit to the discover tab and back,
// against the stand-in server with its sample data in the same process (as the
// runner has it). Private memory is the process's anonymous resident memory
// (RssAnon), read after the allocator has handed back what it holds free; the
// shared libraries, the program and the font, which make up most of the
// resident size, are not in it. The counters give it at step 100 and at step
// 600, and the growth between them.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "devserver/SampleRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"

namespace {

constexpr int kSteps = 600;
constexpr int kSettledStep = 100;

double privateMegabytes()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stod(line.substr(8)) / 1024;
    throw std::runtime_error("no RssAnon in /proc/self/status");
}

// One step of the walk; the walk goes round these six.
void step(AppHarness& app, int index)
{
    auto& ui = app.ui();
    switch (index % 6) {
    case 0: {
        auto rows = ui.findAllByClass("NewsListCell");
        if (rows.empty())
            throw std::runtime_error("step " + std::to_string(index) + ": the news home shows no rows:\n" + ui.dump());
        ui.tap(rows.front());
        break;
    }
    case 1:
        // The article page is closed by its stack, as its own tests close it.
        ui.topScreen()->navigationController()->popViewControllerAnimated(false);
        break;
    case 2:
        ui.pullDown();
        break;
    case 3:
        ui.pullUp();
        break;
    case 4:
        ui.selectTab(3);
        break;
    case 5:
        ui.selectTab(0);
        break;
    }
    ui.wait(1);
    platform::testing::waitForRequests(10.0);
}

void BM_WalkPrivateMemory(benchmark::State& state)
{
    for (auto _ : state) {
        AppHarness app;
        app.server().loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
        devserver::SampleRoutes::install(app.server(), QUELMORA_SAMPLE_DATA_DIR);
        app.launch();
        app.ui().wait(4);
        platform::testing::waitForRequests(10.0);
        double settled = 0;
        for (int i = 1; i <= kSteps; ++i) {
            step(app, i - 1);
            if (i == kSettledStep)
                settled = privateMegabytes();
        }
        const double last = privateMegabytes();
        state.counters["private_mb_step100"] = settled;
        state.counters["private_mb_step600"] = last;
        state.counters["growth_mb"] = last - settled;
    }
}
BENCHMARK(BM_WalkPrivateMemory)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
