// One page of an article list from the reply text to configured cells with
// their heights: the 15 records parsed, each row's height answered, and each
// row's cell taken and filled as the list screens do it. The pictures are in
// the memory cache, as on a list that has been seen once.
//
// New cells: the first page of a list, every cell loaded from the layout.
// Reused cells: a later page, every cell reset and filled again.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ListPageReply.h"
#include "core/NewsListBO.h"
#include "news/NewsListCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/net/WebImageCache.h"
#include "platform/testing/TempHome.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kSite = "http://site.example.test";

// Puts every picture of the page into the memory cache, so no load goes to the network.
void cachePictures(const std::string& reply)
{
    auto picture = platform::Image::filled(200, 140, platform::Color::gray());
    const std::string bytes = picture->pngData();
    for (const auto& article : NewsListBO().getNewsArticleListData(reply)) {
        std::vector<std::string> urls = article->newsImgUrl;
        urls.push_back(article->newsImgSrcUrl);
        urls.push_back(article->newsTag);
        for (const auto& url : urls)
            platform::WebImageCache::shared().store(url, picture, bytes);
    }
}

double configurePage(platform::TableView& table, const std::string& reply,
                     std::vector<std::shared_ptr<NewsListCell>>& cells)
{
    double height = 0;
    cells.clear();
    for (const auto& article : NewsListBO().getNewsArticleListData(reply)) {
        height += NewsListCell::heightForArticle(*article);
        cells.push_back(NewsListCell::cellForArticle(table, *article));
    }
    return height;
}

void BM_ListPageToNewCells(benchmark::State& state)
{
    platform::testing::TempHome home;
    platform::RunLoop::main().bindToCurrentThread();
    platform::Settings::setOverrides({{"CmsSiteBaseUrl", kSite}});
    const std::string reply = listPageReply();
    cachePictures(reply);
    std::vector<std::shared_ptr<NewsListCell>> cells;
    for (auto _ : state) {
        platform::TableView table({0, 0, 375, 667});
        double height = configurePage(table, reply, cells);
        if (cells.size() != 15 || height <= 0)
            throw std::runtime_error("the page did not give 15 cells");
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_ListPageToNewCells)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ListPageToReusedCells(benchmark::State& state)
{
    platform::testing::TempHome home;
    platform::RunLoop::main().bindToCurrentThread();
    platform::Settings::setOverrides({{"CmsSiteBaseUrl", kSite}});
    const std::string reply = listPageReply();
    cachePictures(reply);
    platform::TableView table({0, 0, 375, 667});
    std::vector<std::shared_ptr<NewsListCell>> cells;
    configurePage(table, reply, cells);
    for (auto _ : state) {
        auto page = NewsListBO().getNewsArticleListData(reply);
        double height = 0;
        for (std::size_t i = 0; i < page.size(); ++i) {
            height += NewsListCell::heightForArticle(*page[i]);
            cells[i]->prepareForReuse();
            cells[i]->fillWithArticle(*page[i]);
        }
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_ListPageToReusedCells)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
