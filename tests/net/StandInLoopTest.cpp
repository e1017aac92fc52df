#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devserver/BoundedHttpServer.h"
#include "devserver/DevServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"
#include "tests/server/ServerTest.h"

using devserver::BoundedHttpServer;
using platform::testing::bodyOf;
using platform::testing::getRequest;
using platform::testing::RawClient;
using platform::testing::slowed;
using platform::testing::statusOf;
using platform::testing::waitFor;

// Named, as the unity build puts this file beside others with helpers of the same names.
namespace stand_in_loop {

using Clock = std::chrono::steady_clock;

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
    ASSERT_TRUE(client.send(getRequest("/slow")));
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
        ASSERT_TRUE(held.back()->send(getRequest("/held")));
    }
    EXPECT_TRUE(waitFor([&] { return arrived->load() == kHeld; }, slowed(20))) << arrived->load() << " arrived";
    RawClient fresh(server.port());
    ASSERT_TRUE(fresh.send(getRequest("/ping")));
    EXPECT_EQ(statusOf(fresh.readReply(slowed(10))), "HTTP/1.1 200 OK");
    {
        std::lock_guard lock(gate->first);
        *open = true;
    }
    gate->second.notify_all();
    for (auto& client : held)
        EXPECT_EQ(statusOf(client->readReply(slowed(10))), "HTTP/1.1 200 OK");
}

// What a test's handlers wait for: opened by the test, or by a request.
class Gate {
public:
    // Waits until it opens; false when it has not within `seconds`.
    bool pass(double seconds)
    {
        std::unique_lock lock(mutex_);
        ++arrived_;
        arrivedChanged_.notify_all();
        return opened_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return open_; });
    }
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // Whether `count` have come to it within `seconds`.
    bool awaitArrivals(int count, double seconds)
    {
        std::unique_lock lock(mutex_);
        return arrivedChanged_.wait_for(lock, std::chrono::duration<double>(seconds),
                                        [&] { return arrived_ >= count; });
    }
    int arrived()
    {
        std::lock_guard lock(mutex_);
        return arrived_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    std::condition_variable arrivedChanged_;
    int arrived_ = 0;
    bool open_ = false;
};

// Opens the gate as the test ends, before its server stops, so that a server
// that runs its handlers one after another fails the test rather than hangs it.
struct OpenedAtEnd {
    Gate& gate;
    ~OpenedAtEnd() { gate.open(); }
};

devserver::WireReply replyOf(std::string body)
{
    devserver::WireReply reply;
    reply.body = std::move(body);
    return reply;
}

// Sixteen clients each send a request to `waitingPath`, whose handler waits
// at `gate`: the handlers the server runs at once are the arrivals the gate
// counts.
std::vector<std::unique_ptr<RawClient>> sixteenWaiting(int port, const std::string& waitingPath)
{
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 16; ++i) {
        clients.push_back(std::make_unique<RawClient>(port));
        clients.back()->send(getRequest(waitingPath));
    }
    return clients;
}

// Every handler runs on the server's threads, never on its loop's: sixteen
// handlers that wait for a later request leave the loop free to read it, and
// it releases them all.
TEST(StandInHandlersTest, HandlersWaitingForALaterRequestAreAllReleasedByIt)
{
    Gate gate;
    BoundedHttpServer server(1024, [&](devserver::WireRequest& request) {
        if (request.head.target == "/open") {
            gate.open();
            return replyOf("opened");
        }
        return replyOf(gate.pass(slowed(10)) ? "released" : "never released");
    });
    const OpenedAtEnd opened{gate};
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const auto waiting = sixteenWaiting(port, "/wait");
    ASSERT_TRUE(gate.awaitArrivals(16, slowed(5))) << gate.arrived() << " handlers waiting at once";
    RawClient opener(port);
    ASSERT_TRUE(opener.send(getRequest("/open")));
    EXPECT_EQ(bodyOf(opener.readReply(slowed(5))), "opened");
    for (auto& client : waiting)
        EXPECT_EQ(bodyOf(client->readReply(slowed(10))), "released");
}

// Sixteen handlers that take their time are answered side by side, and a
// fast request sent meanwhile is answered while they run, never queued
// behind them.
TEST(StandInHandlersTest, HandlersRunSideBySideAndAFastRequestPassesThem)
{
    Gate gate;
    BoundedHttpServer server(1024, [&](devserver::WireRequest& request) {
        if (request.head.target == "/fast")
            return replyOf("fast");
        return replyOf(gate.pass(slowed(10)) ? "answered" : "never released");
    });
    const OpenedAtEnd opened{gate};
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const auto slow = sixteenWaiting(port, "/slow");
    ASSERT_TRUE(gate.awaitArrivals(16, slowed(5))) << gate.arrived() << " handlers running at once";
    RawClient fast(port);
    ASSERT_TRUE(fast.send(getRequest("/fast")));
    EXPECT_EQ(bodyOf(fast.readReply(slowed(5))), "fast");
    gate.open();
    for (auto& client : slow)
        EXPECT_EQ(bodyOf(client->readReply(slowed(10))), "answered");
}

// Many clients each send a few requests at once, of every kind a thread may
// answer: at once, after 15 to 30 ms, made later (WireReply::then, with and
// without a hold), and one of 300 KiB that the socket cannot take at once.
// A connection is the loop's or one thread's at a time, never both's, so
// every reply comes once, whole, and in the order asked: a loop that touched
// a connection a thread holds would send a reply twice, lose one, or send
// one for another.
TEST(StandInOwnerTest, PipelinedRequestsOfEveryKindAreEachAnsweredOnceInOrder)
{
    constexpr int kClients = 40;
    constexpr int kRounds = platform::testing::kSlowdown > 1 ? 4 : 12;
    constexpr int kAtOnce = 5;
    // A reply lost or cut shows as one that never comes whole. On a machine
    // busy with many programs a client's reply of 300 KiB may take seconds to
    // read, the server and the client each waiting its turn for the processor.
    const double kReplyWait = slowed(30);
    const std::string filler(300 * 1024, 'f');
    std::mutex receivedMutex;
    std::set<std::string> received;
    BoundedHttpServer server(1024, [&](devserver::WireRequest& request) {
        const std::string& target = request.head.target;
        {
            std::lock_guard lock(receivedMutex);
            received.insert(target);
        }
        const std::string kind = target.substr(1, target.find('/', 1) - 1);
        devserver::WireReply reply = replyOf(target);
        if (kind == "slow") {
            std::this_thread::sleep_for(std::chrono::milliseconds(15 + std::hash<std::string>{}(target) % 16));
        } else if (kind == "big") {
            reply.body += filler;
        } else if (kind == "then" || kind == "held") {
            reply.body.clear();
            reply.then = [target] { return replyOf(target); };
            if (kind == "held")
                reply.holdSeconds = 0.002;
        }
        return reply;
    });
    const auto reached = [&](const std::string& target) {
        std::lock_guard lock(receivedMutex);
        return received.contains(target);
    };
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    const char* kinds[] = {"now", "slow", "then", "big", "held"};
    std::mutex faultsMutex;
    std::vector<std::string> faults;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            auto client = std::make_unique<RawClient>(port);
            for (int round = 0; round < kRounds; ++round) {
                std::vector<std::string> asked;
                std::string requests;
                for (int i = 0; i < kAtOnce; ++i) {
                    asked.push_back("/" + std::string(kinds[(c + round + i) % 5]) + "/" + std::to_string(c) + "/"
                                    + std::to_string(round) + "/" + std::to_string(i));
                    requests += getRequest(asked.back());
                }
                std::string first;
                for (int attempt = 0; attempt < 3; ++attempt) {
                    client->send(requests);
                    first = client->readReply(kReplyWait);
                    // On a busy machine this client may take longer to read a
                    // round's replies than the server waits for its next
                    // request: a connection closed before the server read
                    // any of this round is no fault, and the round goes
                    // again on a new one, as a client's would.
                    if (!first.empty() || !client->closed() || reached(asked.front()))
                        break;
                    client = std::make_unique<RawClient>(port);
                }
                std::string got;
                for (const std::string& path : asked) {
                    const std::string body = bodyOf(path == asked.front() ? first : client->readReply(kReplyWait));
                    const std::string head = body.substr(0, body.find('f'));
                    // Its whole length, for a big one: one cut short is as wrong as another's.
                    const bool whole = !path.starts_with("/big/") || body.size() == path.size() + filler.size();
                    got += " " + head + (whole ? "" : " (" + std::to_string(body.size()) + " bytes)");
                    if (head != path || !whole)
                        break;
                }
                std::string wanted;
                for (const std::string& path : asked)
                    wanted += " " + path;
                if (got != wanted) {
                    std::lock_guard lock(faultsMutex);
                    faults.push_back("asked" + wanted + ", got" + got);
                    return;
                }
            }
        });
    }
    for (auto& client : clients)
        client.join();
    EXPECT_TRUE(faults.empty()) << faults.size() << " clients got replies other than they asked, the first: "
                                << (faults.empty() ? "" : faults.front());
    server.stop();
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
    ASSERT_TRUE(client.send(getRequest("/made")));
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
        ASSERT_TRUE(client.send(getRequest("/made")));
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
    Gate gate;
    BoundedHttpServer server(1024, [&](devserver::WireRequest& request) {
        if (request.head.target == "/long")
            gate.pass(slowed(30));
        return replyOf("answered " + request.head.target);
    });
    const OpenedAtEnd opened{gate};
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // Kept alive from an earlier request, so that nothing of its start is
    // still to be heard of.
    RawClient client(port);
    ASSERT_TRUE(client.send(getRequest("/first")));
    EXPECT_TRUE(client.readReply(slowed(5)).ends_with("answered /first"));
    ASSERT_TRUE(client.send(getRequest("/long") + getRequest("/next")));
    ASSERT_TRUE(gate.awaitArrivals(1, slowed(5)));
    RawClient other(port);
    ASSERT_TRUE(other.send(getRequest("/other")));
    EXPECT_TRUE(other.readReply(slowed(5)).ends_with("answered /other"));

    const auto released = Clock::now();
    gate.open();
    EXPECT_TRUE(client.readReply(slowed(10)).ends_with("answered /long"));
    EXPECT_TRUE(client.readReply(slowed(10)).ends_with("answered /next"));
    const double took = std::chrono::duration<double>(Clock::now() - released).count();
    // Well within the shortest wait that would wake the door by itself.
    const double kept = std::chrono::duration<double>(BoundedHttpServer::kKeptAliveTime).count();
    EXPECT_LT(took, std::min(slowed(2), kept / 2)) << "the request behind was answered after " << took << " s";
    server.stop();
}

} // namespace stand_in_loop
