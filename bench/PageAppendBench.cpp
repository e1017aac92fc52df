// A page appended to the news home's first channel list by a pull-up, on the
// road a reader's finger takes: the page requested from the stand-in server
// over loopback, its reply read, its 15 rows appended, the table laid out and
// its visible rows filled, their pictures taken from the caches or the server.
// The list holds 200, 2,000 or 20,000 rows before each append (the appended
// page is taken off again between iterations): an append costs the page, so the
// three cost about the same. The time is the main thread's CPU time only, the
// app's own work; the server's and the network thread's are not in it, and the
// printed label says so.
#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/SampleRoutes.h"
#include "news/NewsListViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace {

constexpr int kPageSize = 15;

double mainThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Every page of the list: the sample channel's articles over and over, each
// with an id of its own, so that pictures, tags, dates and row styles are the
// sample's mix.
void serveEndlessList(devserver::DevServer& server)
{
    std::ifstream file(std::string(QUELMORA_SAMPLE_DATA_DIR) + "/lists/channel-1.json");
    const nlohmann::json sample = nlohmann::json::parse(file)["ArticleList"];
    server.handle("GET", "/webapi/Article/List", [sample](const devserver::RecordedRequest& request) {
        long long page = 1;
        for (const auto& [key, value] : request.queryParams)
            if (key == "PageIndex")
                page = std::max(1LL, platform::json::longValue(value));
        nlohmann::json articles = nlohmann::json::array();
        for (int i = 0; i < kPageSize; ++i) {
            nlohmann::json article = sample[(static_cast<std::size_t>(page) * kPageSize + i) % sample.size()];
            article["Id"] = 500000 + page * kPageSize + i;
            articles.push_back(std::move(article));
        }
        return devserver::Reply{200,
                                nlohmann::json{{"TopArticle", nlohmann::json::array()}, {"ArticleList", articles}}.dump(),
                                "application/json; charset=utf-8",
                                {}};
    });
}

std::shared_ptr<platform::TableView> tableUnder(const std::shared_ptr<platform::View>& view)
{
    if (auto table = std::dynamic_pointer_cast<platform::TableView>(view))
        return table;
    for (const auto& sub : view->subviews())
        if (auto table = tableUnder(sub))
            return table;
    return nullptr;
}

struct ChannelList {
    std::shared_ptr<NewsListViewController> screen;
    std::shared_ptr<platform::TableView> table;
};

// The channel list on screen: a child page of the news home whose table is in the window.
ChannelList visibleList(AppHarness& app)
{
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    auto stack = tabs ? std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController())
                      : nullptr;
    if (!stack)
        return {};
    for (const auto& child : stack->topViewController()->childViewControllers()) {
        auto list = std::dynamic_pointer_cast<NewsListViewController>(child);
        auto table = list && list->isViewLoaded() ? tableUnder(list->view()) : nullptr;
        if (table && table->window())
            return {list, table};
    }
    return {};
}

// Takes the list back to its first `rows` rows, so that every iteration
// appends a page to a list of the same length.
void trimRows(NewsListViewController& list, std::size_t rows)
{
    while (list.paging()->size() > rows)
        list.paging()->removeRow(static_cast<int>(list.paging()->size() - 1));
}

void BM_PageAppend(benchmark::State& state)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    AppHarness app;
    app.server().loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(app.server(), QUELMORA_SAMPLE_DATA_DIR);
    serveEndlessList(app.server());
    app.launch();
    platform::Clock::advance(10);
    platform::testing::waitForRequests(10.0);
    auto [list, table] = visibleList(app);
    if (!list)
        throw std::runtime_error("no channel list on screen");
    while (list->defaultModelArray().size() < rows) {
        std::size_t before = list->defaultModelArray().size();
        app.ui().pullUp();
        platform::testing::waitForRequests(10.0);
        if (list->defaultModelArray().size() <= before)
            throw std::runtime_error("a pull-up appended no page");
    }
    trimRows(*list, rows);
    table->reloadData();

    double cpu = 0;
    for (auto _ : state) {
        const double start = mainThreadSeconds();
        app.ui().pullUp();
        platform::testing::waitForRequests(10.0);
        const double spent = mainThreadSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent);

        if (list->defaultModelArray().size() != rows + kPageSize)
            throw std::runtime_error("the pull-up did not append one page");
        trimRows(*list, rows);
        table->reloadData();
    }
    state.SetLabel("main-thread CPU only");
    state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["requests_to_site"] = static_cast<double>(app.server().requestCount("/site"));
}
BENCHMARK(BM_PageAppend)
    ->ArgName("rows")
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
