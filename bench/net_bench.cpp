// GETs of a 10 KB reply over loopback, each beside bare libcurl doing the same.
// The stand-in server runs in a child process, so the CPU time of each
// benchmark is the client's alone.
//
// Blocking: sequential requests through FormRequest's blocking start, beside
// the same loop on a bare curl easy handle. The app's requests ask for no
// persistent connection, so each side is measured both with a fresh connection
// per request and with connections reused.
//
// Asynchronous: the road the app's pages and pictures take. A batch of
// requests (one, or fifteen as a page of pictures) started asynchronously
// through FormRequest, carried by the network thread and answered on the main
// run loop; beside it the same batch on libcurl's multi interface driven from
// one thread, with at most as many connections to the host at once as the
// app's network thread opens. Both sides run in both forms, named by
// `persistent`: 0 opens a fresh connection for every request, 1 reuses the
// connections earlier requests left open (FormRequest's default). The CPU
// column counts every thread of the process.
//
// Posting: one form posted asynchronously, as an order is, whose reply is the
// same 10 KB. A request not safe to repeat never reuses a connection, so that
// libcurl never sends it again on another; beside it bare libcurl posts the
// same form on a fresh connection and on a reused one: the cost of that rule
// is the gap between the two.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/TransferDriver.h"

namespace {

constexpr std::size_t kReplySize = 10 * 1024;

std::string& replyUrl()
{
    static std::string url;
    return url;
}

// Starts the stand-in server in a child process that ends with its parent;
// answers its address. Called first, while this process has one thread.
std::string startServerProcess()
{
    int portPipe[2];
    if (::pipe(portPipe) != 0)
        std::abort();
    pid_t child = ::fork();
    if (child == 0) {
        ::close(portPipe[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        devserver::DevServer server;
        server.setReply("/ten-kb", 200, std::string(kReplySize, 'x'));
        server.start();
        int port = server.port();
        if (::write(portPipe[1], &port, sizeof port) != sizeof port)
            std::_Exit(1);
        ::close(portPipe[1]);
        for (;;)
            ::pause();
    }
    ::close(portPipe[1]);
    int port = 0;
    if (::read(portPipe[0], &port, sizeof port) != sizeof port)
        std::abort();
    ::close(portPipe[0]);
    return "http://127.0.0.1:" + std::to_string(port) + "/ten-kb";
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
    for (auto _ : state) {
        auto request = platform::FormRequest::create(replyUrl());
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
    CURL* easy = curl_easy_init();
    for (auto _ : state)
        checkReply(state, curlGet(easy));
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_CurlReusedHandle)->UseRealTime();

void BM_FormRequestAsync(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    const bool persistent = state.range(1) != 0;
    platform::RunLoop::main().bindToCurrentThread();
    for (auto _ : state) {
        int finished = 0;
        bool whole = true;
        for (int i = 0; i < batch; ++i) {
            auto request = platform::FormRequest::create(replyUrl());
            request->setShouldAttemptPersistentConnection(persistent);
            request->onFinished = [&](platform::FormRequest& r) {
                ++finished;
                whole = whole && r.responseString().size() == kReplySize;
            };
            request->onFailed = [&](platform::FormRequest&) {
                ++finished;
                whole = false;
            };
            request->startAsynchronous();
        }
        platform::RunLoop::main().runUntil([&] { return finished == batch; }, 10.0);
        checkReply(state, finished == batch && whole ? kReplySize : 0);
    }
}
BENCHMARK(BM_FormRequestAsync)
    ->ArgNames({"batch", "persistent"})
    ->ArgsProduct({{1, 15}, {0, 1}})
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_CurlMulti(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    const bool persistent = state.range(1) != 0;
    // The multi handle keeps the connections of one batch for the next, as
    // the network thread's does.
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(platform::TransferDriver::kMaxPerHost));
    for (auto _ : state) {
        std::vector<CURL*> easies;
        std::vector<std::string> bodies(static_cast<std::size_t>(batch));
        for (int i = 0; i < batch; ++i) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, replyUrl().c_str());
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            if (!persistent) {
                curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
                curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            }
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[static_cast<std::size_t>(i)]);
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
        }
        int running = 1;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            long timeout = -1;
            curl_multi_timeout(multi, &timeout);
            if (running > 0 && timeout != 0)
                curl_multi_poll(multi, nullptr, 0, timeout < 0 ? 1000 : static_cast<int>(timeout), nullptr);
        }
        bool whole = true;
        for (std::size_t i = 0; i < easies.size(); ++i) {
            whole = whole && bodies[i].size() == kReplySize;
            curl_multi_remove_handle(multi, easies[i]);
            curl_easy_cleanup(easies[i]);
        }
        checkReply(state, whole ? kReplySize : 0);
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_CurlMulti)
    ->ArgNames({"batch", "persistent"})
    ->ArgsProduct({{1, 15}, {0, 1}})
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_FormRequestPost(benchmark::State& state)
{
    platform::RunLoop::main().bindToCurrentThread();
    for (auto _ : state) {
        bool finished = false;
        std::size_t size = 0;
        auto request = platform::FormRequest::create(replyUrl());
        request->setRequestMethod("POST");
        request->addPostValue("GoodsId", "1001");
        request->addPostValue("Number", "1");
        request->onFinished = [&](platform::FormRequest& r) {
            finished = true;
            size = r.responseString().size();
        };
        request->onFailed = [&](platform::FormRequest&) { finished = true; };
        request->startAsynchronous();
        platform::RunLoop::main().runUntil([&] { return finished; }, 10.0);
        checkReply(state, size);
    }
}
BENCHMARK(BM_FormRequestPost)->UseRealTime()->MeasureProcessCPUTime();

void BM_CurlMultiPost(benchmark::State& state)
{
    const bool persistent = state.range(0) != 0;
    CURLM* multi = curl_multi_init();
    for (auto _ : state) {
        std::string body;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, replyUrl().c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "GoodsId=1001&Number=1");
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, persistent ? 0L : 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_multi_add_handle(multi, easy);
        int running = 1;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        checkReply(state, body.size());
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_CurlMultiPost)->ArgName("persistent")->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    replyUrl() = startServerProcess();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
