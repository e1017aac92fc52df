// Sequential GETs of a 10 KB reply over loopback: through FormRequest's
// blocking start, beside the same loop on a bare curl easy handle. The app's
// requests ask for no persistent connection, so each side is measured both with
// a fresh connection per request and with connections reused.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <string>

#include "devserver/DevServer.h"
#include "platform/net/FormRequest.h"

namespace {

constexpr std::size_t kReplySize = 10 * 1024;

devserver::DevServer& server()
{
    static devserver::DevServer instance;
    return instance;
}

const std::string& replyUrl()
{
    static const std::string url = [] {
        // Before the server's threads start, as curl asks.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        server().setReply("/ten-kb", 200, std::string(kReplySize, 'x'));
        server().start();
        return server().url("/ten-kb");
    }();
    return url;
}

size_t collect(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One GET on `easy`; answers the reply's length.
std::size_t curlGet(CURL* easy)
{
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, replyUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(easy) != CURLE_OK)
        return 0;
    return body.size();
}

void checkReply(benchmark::State& state, std::size_t size)
{
    if (size != kReplySize)
        state.SkipWithError("the reply did not arrive whole");
}

void BM_FormRequestBlocking(benchmark::State& state)
{
    const bool persistent = state.range(0) != 0;
    const std::string& url = replyUrl();
    for (auto _ : state) {
        auto request = platform::FormRequest::create(url);
        request->setShouldAttemptPersistentConnection(persistent);
        request->startSynchronous();
        checkReply(state, request->responseString().size());
    }
}
BENCHMARK(BM_FormRequestBlocking)->ArgName("persistent")->Arg(0)->Arg(1)->UseRealTime();

void BM_CurlFreshHandle(benchmark::State& state)
{
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        checkReply(state, curlGet(easy));
        curl_easy_cleanup(easy);
    }
}
BENCHMARK(BM_CurlFreshHandle)->UseRealTime();

void BM_CurlReusedHandle(benchmark::State& state)
{
    replyUrl();
    CURL* easy = curl_easy_init();
    for (auto _ : state)
        checkReply(state, curlGet(easy));
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_CurlReusedHandle)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
