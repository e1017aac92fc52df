// Reading one page of an article list (15 articles) into NewsListVO records
// with the streaming reader, beside the same records built from a parsed JSON
// value, and beside a bare nlohmann parse of the same reply text.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/ListPageReply.h"
#include "core/NewsListBO.h"
#include "platform/foundation/Settings.h"

namespace {

void BM_NewsListBO(benchmark::State& state)
{
    platform::Settings::setOverrides({{"CmsSiteBaseUrl", "http://site.example.test"}});
    const std::string reply = listPageReply();
    for (auto _ : state) {
        auto records = NewsListBO().getNewsArticleListData(reply);
        benchmark::DoNotOptimize(records);
    }
    state.SetLabel(std::to_string(reply.size()) + " bytes");
}
BENCHMARK(BM_NewsListBO)->Unit(benchmark::kMicrosecond);

void BM_NewsListBOFromParsedValue(benchmark::State& state)
{
    platform::Settings::setOverrides({{"CmsSiteBaseUrl", "http://site.example.test"}});
    const std::string reply = listPageReply();
    for (auto _ : state) {
        auto value = nlohmann::json::parse(reply);
        auto records = NewsListBO().getNewsDetailsData(value["ArticleList"]);
        benchmark::DoNotOptimize(records);
    }
    state.SetLabel(std::to_string(reply.size()) + " bytes");
}
BENCHMARK(BM_NewsListBOFromParsedValue)->Unit(benchmark::kMicrosecond);

void BM_BareNlohmannParse(benchmark::State& state)
{
    const std::string reply = listPageReply();
    for (auto _ : state) {
        auto value = nlohmann::json::parse(reply);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(std::to_string(reply.size()) + " bytes");
}
BENCHMARK(BM_BareNlohmannParse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
