// Scrolling a channel page through 300 rows, 45 points at a time, as a reader
// flicks through a long list. Cells are reused, so the views alive in the table
// stay bounded by the rows on screen however long the list is: the counters
// report the most cells and views the table held at any step next to the
// number of rows that fit on screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "news/NewsClassesViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace {

constexpr int kRows = 300;

std::size_t viewsUnder(const platform::View& view)
{
    std::size_t count = 1;
    for (const auto& sub : view.subviews())
        count += viewsUnder(*sub);
    return count;
}

void BM_ScrollThroughThreeHundredRows(benchmark::State& state)
{
    AppHarness app;
    // One page of all the rows, as the channel's first page.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < kRows; ++i)
        rows.push_back({{"Id", 5000 + i}, {"Title", "row " + std::to_string(i)}, {"MediaType", 1}, {"Type", 1},
                        {"TypeValue", 4}});
    app.server().setReply("/bench/list", 200, nlohmann::json{{"ArticleList", rows}}.dump());
    app.launch();
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    auto stack = tabs ? std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController())
                      : nullptr;
    if (!stack)
        throw std::runtime_error("the app did not launch into the tab frame");

    auto page = std::make_shared<NewsClassesViewController>();
    stack->pushViewController(page, false);
    page->classTableViewRequestWithUrl(app.server().url("/bench/list?PageIndex="));
    if (!platform::testing::waitForRequests() || page->defaultModelArray().size() != static_cast<std::size_t>(kRows))
        throw std::runtime_error("the channel page did not load its rows");
    auto table = page->newsClassTableView();
    table->reloadData();
    double end = table->contentSize().height - table->bounds().height;

    std::size_t mostCells = 0;
    std::size_t mostViews = 0;
    std::size_t mostVisible = 0;
    for (auto _ : state) {
        for (double y = 0; y <= end; y += 45) {
            table->setContentOffset({0, y});
            mostCells = std::max(mostCells, table->visibleCells().size());
            mostVisible = std::max(mostVisible, table->indexPathsForVisibleRows().size());
        }
        state.PauseTiming();
        mostViews = std::max(mostViews, viewsUnder(*table));
        table->setContentOffset({0, 0});
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["visible_rows"] = static_cast<double>(mostVisible);
    state.counters["max_live_cells"] = static_cast<double>(mostCells);
    state.counters["max_live_views"] = static_cast<double>(mostViews);
}
BENCHMARK(BM_ScrollThroughThreeHundredRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
