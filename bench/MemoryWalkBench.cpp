// Private memory over a long walk through the app, as a reader who uses it for
// a while: 600 steps, round after round of what a person does in the runner:
// three channels of the news home, an article opened from each, read on down
// and back up, and closed with its own back button; a pull-down and a pull-up
// of the lists; and every tab in turn. It runs against the stand-in server
// with its sample data in the same process (as the runner has it). Private
// memory is the process's anonymous resident memory (RssAnon), read after the
// allocator has handed back what it holds free; the shared libraries, the
// program and the font, which make up most of the resident size, are not in
// it. The counters give it at step 100 and at step 600, and the growth
// between them.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devserver/SampleRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/testing/Wait.h"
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

using Step = std::function<bool(platform::testing::UiDriver&)>;

Step tapText(std::string text)
{
    return [text](platform::testing::UiDriver& ui) { return ui.tap(text); };
}

// The article of the channel's row `row`.
Step openArticle(std::size_t row)
{
    return [row](platform::testing::UiDriver& ui) {
        auto rows = ui.findAllByClass("NewsListCell");
        return rows.size() > row && ui.tap(rows[row]);
    };
}

Step scroll(double dy)
{
    return [dy](platform::testing::UiDriver& ui) { return ui.scroll(dy); };
}

Step back()
{
    return [](platform::testing::UiDriver& ui) { return ui.back(); };
}

Step tab(int index)
{
    return [index](platform::testing::UiDriver& ui) { return ui.selectTab(index); };
}

// One round of the walk, as a person does it in the runner.
const std::vector<Step>& round()
{
    static const std::vector<Step> steps = {
        tab(0),
        tapText("要闻"), openArticle(0), scroll(400), scroll(-200), back(),
        tapText("本地"), [](auto& ui) { return ui.pullDown(); }, openArticle(1), scroll(300), scroll(-150), back(),
        tapText("视频"), scroll(800), [](auto& ui) { return ui.pullUp(); }, openArticle(0), back(),
        tab(1), tab(2), tab(3), tab(4),
    };
    return steps;
}

void step(AppHarness& app, int index)
{
    auto& ui = app.ui();
    const auto& steps = round();
    if (!steps[static_cast<std::size_t>(index) % steps.size()](ui))
        throw std::runtime_error("step " + std::to_string(index) + " found nothing to act on:\n" + ui.dump());
    ui.wait(0.5);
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
