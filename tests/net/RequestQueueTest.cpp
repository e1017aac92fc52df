/*
 * Tests RequestQueue against the fixture's test server. Each request comes from the request
 * helper, which tags it and makes its onFinished or onFailed callback append a line to a shared
 * log. Each test adds requests to a queue and calls go, then waits for onQueueFinished, or for the
 * requests to be released after cancelAllOperations. It then checks the log's contents and order
 * against what the server received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/FormRequest.h"
#include "platform/net/RequestQueue.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/Wait.h"

using namespace platform;
using platform::testing::waitFor;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

class RequestQueueTest : public platform::testing::ServerTest {
protected:
    // Records, in order, which request reported what.
    std::shared_ptr<FormRequest> request(const std::string& path, int tag)
    {
        auto made = FormRequest::create(url(path));
        made->tag = tag;
        // The callbacks capture their own copy of the shared pointer rather than this, so the
        // vector stays alive even if a request reports after the fixture is gone.
        auto log = log_;
        made->onFinished = [log](FormRequest& r) { log->push_back("finished " + std::to_string(r.tag)); };
        made->onFailed = [log](FormRequest& r) {
            log->push_back("failed " + std::to_string(r.tag) + " code " + std::to_string(r.error().code));
        };
        return made;
    }

    // The expected strings in the tests are compared against this, so the order of entries follows
    // the order of callbacks.
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

TEST_F(RequestQueueTest, NeverRunsMoreThanTheLimitAtOnce)
{
    // The counts belong to the handler: a request the client sent again (on a
    // connection that turned out closed) may still be answered after the test.
    struct Load {
        std::mutex mutex;
        std::condition_variable changed;
        int arrived = 0;
        int running = 0;
        int peak = 0;
        int pairs = 0; // how many times two requests were at the server together
    };
    constexpr int kRequests = 6;
    // It is held by shared_ptr because the server's handler may still run after the test body
    // returns.
    auto load = std::make_shared<Load>();
    server.handle("GET", "/work", [load](const devserver::RecordedRequest&) {
        // A request waits at the server until another joins it (the last one
        // alone waits for none), so the two the queue lets run meet there
        // however slowly a busy machine sends the second; a third would meet
        // them too.
        std::unique_lock lock(load->mutex);
        // Each waiter remembers the pair count it saw on arrival. With a limit of 2, the first
        // request arrives with running at 1 and waits. The second raises running to 2 and pairs to
        // 1, then wakes the first, so peak reads 2; a third concurrent request would have raised
        // it to 3.
        const int pairsBefore = load->pairs;
        ++load->arrived;
        load->peak = std::max(load->peak, ++load->running);
        if (load->running >= 2) {
            ++load->pairs;
            load->changed.notify_all();
        } else {
            // The time bound only keeps the handler from blocking forever if no partner ever
            // comes. The arrived check releases the last request, which has nobody left to meet.
            load->changed.wait_for(lock, std::chrono::duration<double>(platform::testing::slowed(10)), [&] {
                return load->pairs != pairsBefore || load->arrived >= kRequests;
            });
        }
        --load->running;
        return devserver::Reply{200, "{}", "application/json", {}};
    });
    auto queue = RequestQueue::create();
    queue->setMaxConcurrentOperationCount(2);
    // receivedNothing counts only requests the server got after this mark.
    const auto added = markRequests(server);
    int queueFinished = 0;
    queue->onQueueFinished = [&](RequestQueue& q) {
        ++queueFinished;
        EXPECT_EQ(q.requestsCount(), 0);
    };
    for (int i = 0; i < kRequests; ++i)
        queue->addOperation(request("/work", i));
    EXPECT_EQ(queue->requestsCount(), kRequests);
    EXPECT_TRUE(receivedNothing(server, "/work", added)) << "nothing goes before the queue does";

    // inFlightCount is process-wide, so only the change across go is attributed to this queue.
    const int inFlightBefore = FormRequest::inFlightCount();
    queue->go();
    EXPECT_EQ(FormRequest::inFlightCount() - inFlightBefore, 2) << "the queue starts as many as its limit lets run";

    ASSERT_TRUE(waitFor([&] { return queueFinished > 0; }));
    EXPECT_EQ(log_->size(), 6u);
    EXPECT_EQ(std::count_if(log_->begin(), log_->end(), [](auto& l) { return l.starts_with("finished"); }), 6);
    // The handler's threads may still touch load, so its fields are read under its mutex.
    std::lock_guard lock(load->mutex);
    EXPECT_EQ(load->peak, 2);
    EXPECT_EQ(queueFinished, 1);
}

TEST_F(RequestQueueTest, FirstFailureCancelsTheRestWhoReportIt)
{
    server.closeConnection("/dropped");
    // /dropped fails at once while /slow is still delayed, so request 2 fails first. The slow
    // request in flight and the unsent request 3 are then reported as failed with the other code,
    // and /later is never sent.
    server.delay("/slow", 30);
    auto queue = RequestQueue::create();
    queue->setMaxConcurrentOperationCount(2);
    int queueFinished = 0;
    queue->onQueueFinished = [&](RequestQueue&) { ++queueFinished; };
    queue->addOperation(request("/slow", 1));
    queue->addOperation(request("/dropped", 2));
    queue->addOperation(request("/later", 3));
    const auto mark = markRequests(server);
    queue->go();

    ASSERT_TRUE(waitFor([&] { return queueFinished > 0; }));
    EXPECT_EQ(*log_, (std::vector<std::string>{"failed 2 code 1", "failed 1 code 4", "failed 3 code 4"}));
    EXPECT_TRUE(receivedNothing(server, "/later", mark));
    EXPECT_EQ(FormRequest::inFlightCount(), 0);
}

TEST_F(RequestQueueTest, WithoutCancelOnFailureTheRestRun)
{
    server.closeConnection("/dropped");
    server.setReply("/fine", 200, "{}");
    auto queue = RequestQueue::create();
    // A limit of 1 makes the order deterministic: /fine is sent only after /dropped has failed.
    queue->setMaxConcurrentOperationCount(1);
    queue->setShouldCancelAllRequestsOnFailure(false);
    bool queueFinished = false;
    queue->onQueueFinished = [&](RequestQueue&) { queueFinished = true; };
    queue->addOperation(request("/dropped", 1));
    queue->addOperation(request("/fine", 2));
    queue->go();

    ASSERT_TRUE(waitFor([&] { return queueFinished; }));
    EXPECT_EQ(*log_, (std::vector<std::string>{"failed 1 code 1", "finished 2"}));
}

TEST_F(RequestQueueTest, CancellingAllSilencesEveryRequest)
{
    server.delay("/slow", 30);
    auto queue = RequestQueue::create();
    queue->setMaxConcurrentOperationCount(1);
    bool queueFinished = false;
    queue->onQueueFinished = [&](RequestQueue&) { queueFinished = true; };
    std::vector<std::weak_ptr<FormRequest>> watched;
    for (int i = 0; i < 3; ++i) {
        auto r = request("/slow", i);
        watched.push_back(r);
        queue->addOperation(r);
    }
    queue->go();
    // With a limit of 1, exactly one request is at the server when cancelling begins.
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/slow") == 1; }));

    queue->cancelAllOperations();

    EXPECT_EQ(queue->requestsCount(), 0);
    ASSERT_TRUE(waitFor([&] {
        // Expiry of every weak_ptr shows the queue and its requests released all their references
        // after cancelling.
        return std::all_of(watched.begin(), watched.end(), [](auto& w) { return w.expired(); });
    }));
    EXPECT_TRUE(log_->empty());
    // Cancelling silences every callback, including onQueueFinished, and the two queued requests
    // are never sent.
    EXPECT_FALSE(queueFinished);
    EXPECT_EQ(server.requestCount("/slow"), 1u);
}

} // namespace
