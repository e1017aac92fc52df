#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/BoundedHttpServer.h"
#include "devserver/DevServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"
#include "tests/server/ServerTest.h"

using devserver::BoundedHttpServer;
using platform::testing::RawClient;
using platform::testing::slowed;
using platform::testing::waitFor;

// Named, as the unity build puts this file beside others with helpers of the same names.
namespace stand_in_loop {

using Clock = std::chrono::steady_clock;

std::string get(const std::string& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string statusOf(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n"));
}

class StandInLoopTest : public platform::testing::ServerTest {};

// The loop wakes at its next deadline, not at a sweep's: a trickle of a byte
// every 2 ms keeps its pace (a sweep every 20 ms would take ten times as long).
TEST_F(StandInLoopTest, ATrickleKeepsItsPace)
{
    constexpr std::size_t kBytes = 250;
    constexpr double kPause = 0.002;
    server.setReply("/slow", 200, std::string(kBytes, 't'));
    server.trickle("/slow", kPause);
    RawClient client(server.port());
    const auto sent = Clock::now();
    ASSERT_TRUE(client.send(get("/slow")));
    const std::string reply = client.readReply(slowed(30));
    const double took = std::chrono::duration<double>(Clock::now() - sent).count();
    EXPECT_TRUE(reply.ends_with(std::string(kBytes, 't'))) << reply.size() << " bytes";
    // Five times its pace; a sweep's would be ten.
    EXPECT_LT(took, slowed(5 * kBytes * kPause)) << "the trickle took " << took << " s";
}

// A request held as it arrives (a hold's callback that waits) holds its own
// thread, never another request: with more held than the usual threads, a
// fresh request to another path is answered.
TEST_F(StandInLoopTest, HeldArrivalsHoldNoOtherRequest)
{
    constexpr int kHeld = static_cast<int>(BoundedHttpServer::kMaxThreads) + 40;
    server.setReply("/ping", 200, "pong");
    server.setReply("/held", 200, "at last");
    auto gate = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto open = std::make_shared<bool>(false);
    auto arrived = std::make_shared<std::atomic<int>>(0);
    server.holdArrivals("/held", [gate, open, arrived](const devserver::RecordedRequest&) {
        ++*arrived;
        std::unique_lock lock(gate->first);
        gate->second.wait(lock, [&] { return *open; });
    });
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < kHeld; ++i) {
        held.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(held.back()->send(get("/held")));
    }
    EXPECT_TRUE(waitFor([&] { return arrived->load() == kHeld; }, slowed(20))) << arrived->load() << " arrived";
    RawClient fresh(server.port());
    ASSERT_TRUE(fresh.send(get("/ping")));
    EXPECT_EQ(statusOf(fresh.readReply(slowed(10))), "HTTP/1.1 200 OK");
    {
        std::lock_guard lock(gate->first);
        *open = true;
    }
    gate->second.notify_all();
    for (auto& client : held)
        EXPECT_EQ(statusOf(client->readReply(slowed(10))), "HTTP/1.1 200 OK");
}

// A reply made for its request counts from when it is made: held back
// before a byte of it goes, it counts all the same.
TEST(StandInReplyMemoryTest, AMadeReplyCountsFromWhenItIsMade)
{
    constexpr std::size_t kBytes = 4 * 1024 * 1024;
    BoundedHttpServer server(1024, [](devserver::WireRequest&) {
        devserver::WireReply reply;
        reply.body.assign(kBytes, 'm');
        reply.holdSeconds = 30;
        return reply;
    });
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    RawClient client(port);
    ASSERT_TRUE(client.send(get("/made")));
    EXPECT_TRUE(waitFor([&] { return server.bytesInFlight() >= kBytes; }, slowed(5)))
        << server.bytesInFlight() << " bytes counted";
    server.stop();
    EXPECT_EQ(server.bytesInFlight(), 0u);
}

// A made reply within the free part (128 KiB, as a body's first part) counts
// nothing; one byte more counts whole. Each is trickled a byte a minute, so
// it is still in flight once its head has come, and its count is read then.
TEST(StandInReplyMemoryTest, AMadeReplyOfTheFreePartCountsNothingAndOneByteMoreCounts)
{
    constexpr std::size_t kFreePart = 128 * 1024;
    struct Case {
        const char* name;
        std::size_t bytes;
        std::size_t counted;
    };
    const Case cases[] = {
        {"the free part exactly", kFreePart, 0},
        {"one byte more", kFreePart + 1, kFreePart + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundedHttpServer server(1024, [&](devserver::WireRequest&) {
            devserver::WireReply reply;
            reply.body.assign(c.bytes, 'm');
            reply.send = devserver::WireReply::Send::Trickle;
            reply.trickleSeconds = 60;
            return reply;
        });
        const int port = server.start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        RawClient client(port);
        ASSERT_TRUE(client.send(get("/made")));
        ASSERT_EQ(statusOf(client.readHead(slowed(5))), "HTTP/1.1 200 OK");
        EXPECT_EQ(server.bytesInFlight(), c.counted);
        server.stop();
        EXPECT_EQ(server.bytesInFlight(), 0u);
    }
}

// A request sent behind a long one in the same write is answered as soon as
// the long one is: the door reads it from what it already holds, waiting
// neither for another byte from the client nor for a timer to wake it (a
// kept-alive wait's, a held connection's). The long one is held until
// another client has been answered meanwhile, so that it is long by any
// measure the door has.
TEST(StandInPipelineTest, ARequestBehindALongOneIsAnsweredWithoutWaitingForAnotherEvent)
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> held{false};
    BoundedHttpServer server(1024, [&](devserver::WireRequest& request) {
        if (request.head.target == "/long") {
            held = true;
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return open; });
        }
        devserver::WireReply reply;
        reply.body = "answered " + request.head.target;
        return reply;
    });
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // Kept alive from an earlier request, so that nothing of its start is
    // still to be heard of.
    RawClient client(port);
    ASSERT_TRUE(client.send(get("/first")));
    EXPECT_TRUE(client.readReply(slowed(5)).ends_with("answered /first"));
    ASSERT_TRUE(client.send(get("/long") + get("/next")));
    ASSERT_TRUE(waitFor([&] { return held.load(); }, slowed(5)));
    RawClient other(port);
    ASSERT_TRUE(other.send(get("/other")));
    EXPECT_TRUE(other.readReply(slowed(5)).ends_with("answered /other"));

    const auto released = Clock::now();
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    EXPECT_TRUE(client.readReply(slowed(10)).ends_with("answered /long"));
    EXPECT_TRUE(client.readReply(slowed(10)).ends_with("answered /next"));
    const double took = std::chrono::duration<double>(Clock::now() - released).count();
    // Well within the shortest wait that would wake the door by itself.
    const double kept = std::chrono::duration<double>(BoundedHttpServer::kKeptAliveTime).count();
    EXPECT_LT(took, std::min(slowed(2), kept / 2)) << "the request behind was answered after " << took << " s";
    server.stop();
}

} // namespace stand_in_loop
