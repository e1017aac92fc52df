#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/Wait.h"

using platform::FormRequest;
using platform::RequestError;

namespace {

class StandInFaultsTest : public platform::testing::ServerTest {};

// The faults the fault runs rely on reach the client as they claim to.
TEST_F(StandInFaultsTest, ABodyCutOffMidwayFailsAndARewrittenBodyArrivesRewritten)
{
    server.setReply("/cut", 200, std::string(4000, 'a'));
    server.closeMidBody("/cut");
    auto cut = FormRequest::create(url("/cut"));
    cut->startSynchronous();
    EXPECT_EQ(cut->error().code, RequestError::kConnectionFailure);
    EXPECT_EQ(server.requestCount("/cut"), 1u);

    server.setReply("/shape", 200, R"({"Code":0})");
    server.rewriteBody("/shape", [](const std::string& body) { return "[" + body + "]"; });
    auto reshaped = FormRequest::create(url("/shape"));
    reshaped->startSynchronous();
    EXPECT_EQ(reshaped->error().code, 0);
    EXPECT_EQ(reshaped->responseStatusCode(), 200);
    EXPECT_EQ(reshaped->responseString(), R"([{"Code":0}])");

    server.clearFaults();
    auto plain = FormRequest::create(url("/cut"));
    plain->startSynchronous();
    EXPECT_EQ(plain->responseString(), std::string(4000, 'a'));
}

// A long run keeps the server's memory flat: the latest requests are kept
// whole, and every one is counted.
TEST_F(StandInFaultsTest, TheRequestLogKeepsTheLatestRequestsAndCountsEveryOne)
{
    server.setReply("/ping", 200, "pong");
    const std::size_t total = devserver::DevServer::kKeptRequests + 10;
    for (std::size_t i = 0; i < total; ++i) {
        auto request = FormRequest::create(url("/ping?n=" + std::to_string(i)));
        request->setShouldAttemptPersistentConnection(true);
        request->startSynchronous();
        ASSERT_EQ(request->responseStatusCode(), 200);
    }
    EXPECT_EQ(server.requestCount("/ping"), total);
    auto kept = server.requestsTo("/ping");
    ASSERT_EQ(kept.size(), devserver::DevServer::kKeptRequests);
    EXPECT_EQ(kept.front().query, "n=10");
    EXPECT_EQ(kept.back().query, "n=" + std::to_string(total - 1));
    EXPECT_EQ(server.requests().size(), devserver::DevServer::kKeptRequests);

    server.clearRequests();
    EXPECT_EQ(server.requestCount("/ping"), 0u);
    EXPECT_TRUE(server.requests().empty());
}

// A steered path answers each request by what it asks, whatever the order in
// which requests arrive: a held reply is overtaken by a later request's, a
// reply can be changed or dropped, and clearFaults() ends the steering.
TEST_F(StandInFaultsTest, ASteeredPathAnswersEachRequestByWhatItAsks)
{
    server.setReply("/page", 200, "sample");
    // The first page is held until the test has seen the others answered, so
    // that they overtake it however slowly a busy machine serves them.
    struct Release {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    auto release = std::make_shared<Release>();
    server.steer("/page", [release](const devserver::RecordedRequest& request, devserver::Reply& reply) {
        const std::string page = request.queryValue("page").value_or("");
        devserver::DevServer::Steer how;
        if (page == "1") {
            std::unique_lock lock(release->mutex);
            release->changed.wait_for(lock, std::chrono::seconds(30), [&] { return release->released; });
            how.delaySeconds = 0.3;
        }
        else if (page == "2")
            reply = devserver::Reply{500, "busy", "text/plain", {}};
        else if (page == "3")
            how.drop = true;
        reply.body += "-" + page;
        return how;
    });
    auto order = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<FormRequest>> requests;
    for (const char* page : {"1", "2", "3", "4"}) {
        auto request = FormRequest::create(url(std::string("/page?page=") + page));
        request->setNumberOfTimesToRetryOnTimeout(0);
        request->onFinished = [order, page](FormRequest&) { order->push_back(page); };
        request->onFailed = [order, page](FormRequest&) { order->push_back(std::string("failed ") + page); };
        request->startAsynchronous();
        requests.push_back(request);
    }
    const bool othersAnswered = platform::testing::waitFor([&] { return order->size() == 3; });
    {
        std::lock_guard lock(release->mutex);
        release->released = true;
    }
    release->changed.notify_all();
    ASSERT_TRUE(othersAnswered);
    ASSERT_TRUE(platform::testing::waitFor([&] { return order->size() == 4; }));
    EXPECT_EQ(order->back(), "1") << "the held reply comes last";
    EXPECT_EQ(requests[0]->responseString(), "sample-1");
    EXPECT_EQ(requests[1]->responseStatusCode(), 500);
    EXPECT_EQ(requests[1]->responseString(), "busy-2");
    EXPECT_EQ(requests[2]->error().code, RequestError::kConnectionFailure);
    EXPECT_EQ(requests[3]->responseString(), "sample-4");

    server.clearFaults();
    auto plain = FormRequest::create(url("/page?page=3"));
    plain->startSynchronous();
    EXPECT_EQ(plain->responseString(), "sample");
}

// A request held at its arrival is neither kept, counted nor answered until
// it is let go, so that one the client has given up on meanwhile still comes
// in, after the requests sent later; the hold sees every request of its path,
// and clearFaults() ends it.
TEST_F(StandInFaultsTest, ARequestHeldAtItsArrivalIsTakenInAfterLaterOnesEvenWhenCancelled)
{
    server.setReply("/page", 200, "sample");
    auto release = std::make_shared<std::promise<void>>();
    auto held = std::make_shared<std::atomic<int>>(0);
    auto seen = std::make_shared<std::atomic<int>>(0);
    server.holdArrivals("/page", [released = release->get_future().share(), held, seen](const devserver::RecordedRequest& request) {
        ++*seen;
        if (request.queryValue("page") == "1") {
            ++*held;
            released.wait_for(std::chrono::seconds(10));
        }
    });
    auto first = FormRequest::create(url("/page?page=1"));
    first->setNumberOfTimesToRetryOnTimeout(0);
    first->startAsynchronous();
    ASSERT_TRUE(platform::testing::waitFor([&] { return held->load() == 1; }));
    EXPECT_EQ(server.requestCount("/page"), 0u);
    EXPECT_TRUE(server.requestsTo("/page").empty());
    first->cancel();

    auto second = FormRequest::create(url("/page?page=2"));
    second->startSynchronous();
    EXPECT_EQ(second->responseString(), "sample");
    EXPECT_EQ(server.requestCount("/page"), 1u);
    release->set_value();
    ASSERT_TRUE(platform::testing::waitFor([&] { return server.requestCount("/page") == 2; }));
    const auto kept = server.requestsTo("/page");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].query, "page=2");
    EXPECT_EQ(kept[1].query, "page=1");
    EXPECT_EQ(seen->load(), 2);

    server.clearFaults();
    auto plain = FormRequest::create(url("/page?page=1"));
    plain->startSynchronous();
    EXPECT_EQ(plain->responseString(), "sample");
    EXPECT_EQ(seen->load(), 2);
}

// A fault's own callback that throws fails the request it was called for,
// answered 500 with a text that names the callback and what it threw, never
// the test program: the server goes on answering. A delay changes nothing of
// it: the rest of the path's faults, asked once the hold has ended, answer
// as they would have at once.
TEST_F(StandInFaultsTest, AFaultsCallbackThatThrowsAnswersItsRequest500NamingIt)
{
    using devserver::DevServer;
    struct Case {
        const char* name;
        const char* fault;
        const char* thrown;
        std::function<void(DevServer&, const std::string&)> install;
    };
    auto throwingRewrite = [](DevServer& server, const std::string& path) {
        server.rewriteBody(path, [](const std::string&) -> std::string {
            throw std::runtime_error("no body to rewrite");
        });
    };
    const Case cases[] = {
        {"rewriteBody", "rewriteBody", "no body to rewrite", throwingRewrite},
        {"rewriteBody after a delay", "rewriteBody", "no body to rewrite",
         [throwingRewrite](DevServer& server, const std::string& path) {
             server.delay(path, 0.05);
             throwingRewrite(server, path);
         }},
        {"steer", "steer", "no way to steer",
         [](DevServer& server, const std::string& path) {
             server.steer(path, [](const devserver::RecordedRequest&, devserver::Reply&) -> DevServer::Steer {
                 throw std::out_of_range("no way to steer");
             });
         }},
        {"holdArrivals", "holdArrivals", "no arrival expected",
         [](DevServer& server, const std::string& path) {
             server.holdArrivals(path, [](const devserver::RecordedRequest&) {
                 throw std::logic_error("no arrival expected");
             });
         }},
    };
    server.setReply("/ping", 200, "pong");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/broken-" + std::to_string(row++);
        server.setReply(path, 200, "fine");
        c.install(server, path);
        auto broken = FormRequest::create(url(path));
        broken->startSynchronous();
        EXPECT_EQ(broken->responseStatusCode(), 500);
        const std::string text = broken->responseString();
        EXPECT_NE(text.find(std::string(c.fault) + " callback threw"), std::string::npos) << text;
        EXPECT_NE(text.find(c.thrown), std::string::npos) << text;

        auto after = FormRequest::create(url("/ping"));
        after->startSynchronous();
        EXPECT_EQ(after->responseString(), "pong");
    }
}

} // namespace

// The server starts its threads as connections need them, not all at once: a
// server that has answered one request has its listener, one thread that
// answered it and the pool's supervisor beside it, and requests held together
// still each get a thread of their own.
TEST(StandInThreadsTest, ThreadsStartAsConnectionsNeedThem)
{
    auto threads = [] {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
            (void)entry;
            ++count;
        }
        return count;
    };
    // ThreadSanitizer starts a thread of its own with the process's first
    // thread: one started and ended here keeps it out of the server's count.
    std::thread([] {}).join();
    const std::size_t before = threads();
    devserver::DevServer server;
    server.start();
    server.setReply("/one", 200, "one");
    auto one = FormRequest::create(server.url("/one"));
    one->startSynchronous();
    ASSERT_EQ(one->responseStatusCode(), 200);
    // The listener, the one thread that served the request and the supervisor
    // that times the waits of requests finding no thread free.
    EXPECT_LE(threads(), before + 3);

    // Each of these replies waits until all of them have arrived: with fewer
    // threads than requests the waits end unanswered.
    constexpr int kHeld = 4;
    struct Arrivals {
        std::mutex mutex;
        std::condition_variable arrived;
        int waiting = 0;
    };
    auto arrivals = std::make_shared<Arrivals>();
    server.handle("GET", "/held", [arrivals](const devserver::RecordedRequest&) {
        std::unique_lock lock(arrivals->mutex);
        ++arrivals->waiting;
        arrivals->arrived.notify_all();
        bool all = arrivals->arrived.wait_for(lock, std::chrono::seconds(10),
                                              [&] { return arrivals->waiting >= kHeld; });
        return devserver::Reply{all ? 200 : 504, "", "text/plain"};
    });
    std::vector<std::shared_ptr<FormRequest>> requests;
    for (int i = 0; i < kHeld; ++i) {
        requests.push_back(FormRequest::create(server.url("/held")));
        requests.back()->startAsynchronous();
    }
    ASSERT_TRUE(platform::testing::waitForRequests(30.0));
    for (const auto& request : requests)
        EXPECT_EQ(request->responseStatusCode(), 200);
}
