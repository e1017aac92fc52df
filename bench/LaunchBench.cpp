// The launch from the application delegate to the tab frame with the channel
// list loaded: the newspaper group, the column time stamp and the column list
// fetched blocking over loopback from the stand-in server with its sample
// data, the advert and newspaper-info requests answered, on the virtual clock.
// Every launch starts without a stored time stamp, so the column list is
// always fetched: the longest road of the launch.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace {

void BM_LaunchToTabFrame(benchmark::State& state)
{
    AppHarness app;
    app.server().loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(app.server(), QUELMORA_SAMPLE_DATA_DIR);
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

} // namespace

BENCHMARK_MAIN();
