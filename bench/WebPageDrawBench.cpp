// Shots of a long web page: a web view of the phone's size drawn at scale 2
// and written as PNG, as the runner's `shot` does, for an article whose body
// text is 0.5 MB and one whose text is 3.8 MB (the pair to compare: a shot
// costs what shows, so the longer page may cost more only by laying its text
// out once).
//
// First shot: the page loaded anew before each shot, so its text is laid out
// for that shot. Reading on: the page scrolled one screen further before each
// shot, its text laid out before.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"

namespace {

constexpr const char* kArticleUrl = "http://127.0.0.1:1/ui/Article/Detail.html?Id=1001";

// Paragraphs of about 300 bytes, with a line break between them, as the body
// text of an article reads.
platform::WebPage longArticle(std::size_t bytes)
{
    const std::string sentence = "霁川地铁三号线今日开通试运营，沿线居民出行更方便。";
    platform::WebPage page;
    page.title = "霁川地铁三号线今日开通试运营";
    while (page.innerText.size() < bytes) {
        for (int i = 0; i < 4; ++i)
            page.innerText += sentence;
        page.innerText += "Line 3 opens today.\n";
    }
    page.offsetHeight = 100.0 * static_cast<double>(bytes);
    return page;
}

std::shared_ptr<platform::WebView> webViewShowing(std::size_t bytes)
{
    platform::RunLoop::main().bindToCurrentThread();
    platform::WebPages::set(kArticleUrl, longArticle(bytes));
    auto view = std::make_shared<platform::WebView>(platform::Rect{0, 0, 375, 667});
    view->loadRequest(kArticleUrl);
    platform::RunLoop::main().drain();
    if (view->isLoading() || view->page().innerText.size() < bytes)
        throw std::runtime_error("the article did not load");
    return view;
}

std::size_t shoot(platform::WebView& view)
{
    auto picture = platform::ViewRenderer::image(view, 2);
    if (!picture || picture->pixelWidth() != 750)
        throw std::runtime_error("no picture of the page");
    return picture->pngData(platform::PngCodec::Content::Drawn).size();
}

void BM_WebPageFirstShot(benchmark::State& state)
{
    auto view = webViewShowing(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        view->reload();
        platform::RunLoop::main().drain();
        state.ResumeTiming();
        benchmark::DoNotOptimize(shoot(*view));
    }
    platform::WebPages::clear();
}
BENCHMARK(BM_WebPageFirstShot)->Arg(500'000)->Arg(3'800'000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WebPageReadingOn(benchmark::State& state)
{
    auto view = webViewShowing(static_cast<std::size_t>(state.range(0)));
    shoot(*view);
    double offset = 0;
    for (auto _ : state) {
        offset += 600;
        view->scrollView()->setContentOffset({0, offset});
        benchmark::DoNotOptimize(shoot(*view));
    }
    platform::WebPages::clear();
}
BENCHMARK(BM_WebPageReadingOn)->Arg(500'000)->Arg(3'800'000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
