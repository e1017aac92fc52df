#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "devserver/DevServer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/net/FormRequest.h"
#include "platform/net/NetSettings.h"
#include "platform/testing/Wait.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"

using platform::FormRequest;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

class ReceivedNothingTest : public platform::testing::ServerTest {
protected:
    // Started and let go: the check itself must wait for what it sent.
    static void send(const std::string& url, const std::string& method = "GET")
    {
        auto request = FormRequest::create(url);
        request->setRequestMethod(method);
        request->startAsynchronous();
    }
};

// A request to the path fails the check whatever became of it: answered or a
// 404, sent by another client than the app, or never arrived at all; a
// request to another path, or to the path of another server, does not.
TEST_F(ReceivedNothingTest, SeesARequestToThePathWhereverItEnded)
{
    server.setReply("/answered", 200, "{}");
    devserver::DevServer gone;
    gone.start();
    const std::string goneUrl = gone.url("/refused");
    gone.stop();
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> sendIt;
        const devserver::DevServer* to;
        std::string named;
    };
    const Case cases[] = {
        {"a path the server answers", "/answered", [&] { send(url("/answered"), "POST"); }, &server, "POST /answered"},
        {"a path it has nothing for", "/nowhere", [&] { send(url("/nowhere?page=2")); }, &server, "GET /nowhere?page=2"},
        {"another client than the app", "/raw",
         [&] {
             httplib::Client client("127.0.0.1", server.port());
             client.Get("/raw");
         },
         &server, "GET /raw"},
        {"refused, no server listening", "/refused", [&] { send(goneUrl); }, &gone, goneUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mark = markRequests(*c.to);
        const auto serverMark = markRequests(server);
        c.sendIt();
        send(url("/elsewhere"));
        const auto result = receivedNothing(*c.to, c.path, mark);
        EXPECT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find(c.named), std::string::npos) << result.message();
        EXPECT_FALSE(receivedNothing(*c.to, mark)) << "nothing to any path";
        EXPECT_TRUE(receivedNothing(server, "/not-asked", serverMark));
    }

    devserver::DevServer other;
    other.start();
    const auto mark = markRequests(other);
    send(url("/nowhere"));
    EXPECT_TRUE(receivedNothing(other, "/nowhere", mark));
}

// What went before the mark is not read; what the server no longer keeps
// makes the check say it cannot tell rather than pass.
TEST_F(ReceivedNothingTest, ReadsFromItsMarkAndCannotPassOnWhatWasCleared)
{
    send(url("/before"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    const auto mark = markRequests(server);
    EXPECT_TRUE(receivedNothing(server, "/before", mark));
    EXPECT_TRUE(receivedNothing(server, mark));

    // Sent past the app's client, so that only the server could tell.
    httplib::Client client("127.0.0.1", server.port());
    ASSERT_TRUE(client.Get("/after"));
    server.clearRequests();
    const auto result = receivedNothing(server, "/after", mark);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("cannot tell"), std::string::npos) << result.message();
}

// What the app sends after its own time is seen with no wait written before
// the check: after a delay, a delay a delay set, a reply's delay, a
// repeating timer's third tick, and a delay beside a timer that repeats for
// ever; each case starts where the one before left the clock.
TEST_F(ReceivedNothingTest, SeesWhatTheAppSendsAfterItsOwnTime)
{
    using platform::MainQueue;
    using platform::Timer;
    server.setReply("/late", 200, "{}");
    server.setReply("/first", 200, "{}");
    const auto late = [this] { send(url("/late"), "POST"); };
    std::shared_ptr<Timer> carousel;
    struct Case {
        const char* name;
        std::function<void()> schedule;
    };
    const Case cases[] = {
        {"a delay", [&] { MainQueue::postAfter(1.0, late); }},
        {"a delay a delay set", [&] { MainQueue::postAfter(2.0, [&] { MainQueue::postAfter(2.0, late); }); }},
        {"a reply's delay",
         [&] {
             auto first = FormRequest::create(url("/first"));
             first->onFinished = [&](FormRequest&) { MainQueue::postAfter(1.5, late); };
             first->startAsynchronous();
         }},
        {"a repeating timer's third tick",
         [&] {
             auto ticks = std::make_shared<int>(0);
             Timer::scheduled(1.0, true, [ticks, late] {
                 if (++*ticks == 3)
                     late();
             });
         }},
        {"a delay beside a timer that repeats for ever",
         [&] {
             carousel = Timer::scheduled(3.0, true, [] {});
             MainQueue::postAfter(8.0, late);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mark = markRequests(server);
        c.schedule();
        const auto result = receivedNothing(server, "/late", mark);
        EXPECT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find("POST /late"), std::string::npos) << result.message();
        EXPECT_TRUE(receivedNothing(server, "/late", markRequests(server))) << "sent once";
    }
    carousel->invalidate();
}

// The check moves the clock only through the timers the app has set: not
// at all without one, to the last one set, and, with a timer that repeats
// for ever, to its last tick within kAppTimeHorizon. A delay beyond that is
// not reached.
TEST_F(ReceivedNothingTest, LetsTheAppsTimeRunThroughItsTimersAndNoFurtherThanTheHorizon)
{
    using platform::Clock;
    using platform::MainQueue;
    using platform::Timer;
    server.setReply("/beyond", 200, "{}");
    double start = Clock::now();
    EXPECT_TRUE(receivedNothing(server, markRequests(server)));
    EXPECT_EQ(Clock::now(), start) << "no timer, no time";

    int fired = 0;
    MainQueue::postAfter(0.5, [&] { ++fired; });
    Timer::scheduled(2.5, false, [&] { ++fired; });
    EXPECT_TRUE(receivedNothing(server, markRequests(server)));
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(Clock::now(), start + 2.5) << "to the last timer set";

    start = Clock::now();
    int ticks = 0;
    auto carousel = Timer::scheduled(3.0, true, [&] { ++ticks; });
    MainQueue::postAfter(platform::testing::kAppTimeHorizon + 1, [this] { send(url("/beyond")); });
    const auto mark = markRequests(server);
    EXPECT_TRUE(receivedNothing(server, mark)) << "a delay beyond the horizon is not reached";
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(Clock::now(), start + 9.0) << "the last tick within the horizon";
    carousel->invalidate();
    Clock::advance(2.0);
    EXPECT_FALSE(receivedNothing(server, "/beyond", mark));
}

// A test that watches the requests itself adds its observer beside the one
// the check reads: both are told every request, in the order added, a request
// refused at connection too, so the check still fails on it; when the test's
// observation goes, the check's stays.
TEST_F(ReceivedNothingTest, ATestsOwnRequestObserverLeavesTheCheckSeeingEveryRequest)
{
    devserver::DevServer gone;
    gone.start();
    const std::string refused = gone.url("/refused");
    gone.stop();
    const std::size_t kept = platform::NetSettings::requestObserverCount();
    ASSERT_GE(kept, 1u) << "the test environment's own observer";
    std::mutex seenMutex;
    std::vector<std::string> seen;
    {
        auto first = platform::NetSettings::addRequestObserver([&](const std::string& url) {
            std::lock_guard lock(seenMutex);
            seen.push_back("first " + url);
        });
        auto second = platform::NetSettings::addRequestObserver([&](const std::string& url) {
            std::lock_guard lock(seenMutex);
            seen.push_back("second " + url);
        });
        EXPECT_EQ(platform::NetSettings::requestObserverCount(), kept + 2);
        const auto mark = markRequests(gone);
        send(refused);
        const auto result = receivedNothing(gone, "/refused", mark);
        EXPECT_FALSE(result) << "a request refused at connection, with the test's own observers";
        EXPECT_NE(std::string(result.message()).find(refused), std::string::npos) << result.message();
        {
            std::lock_guard lock(seenMutex);
            EXPECT_EQ(seen, (std::vector<std::string>{"first " + refused, "second " + refused}));
        }
        first.remove();
        EXPECT_FALSE(first.active());
        send(url("/after-first"));
        ASSERT_TRUE(platform::testing::waitForRequests());
        std::lock_guard lock(seenMutex);
        EXPECT_EQ(seen.back(), "second " + url("/after-first")) << "a removed observer hears no more";
        EXPECT_EQ(seen.size(), 3u);
    }
    EXPECT_EQ(platform::NetSettings::requestObserverCount(), kept) << "the test's observations went with them";
    const auto mark = markRequests(gone);
    send(refused);
    EXPECT_FALSE(receivedNothing(gone, "/refused", mark));
    EXPECT_EQ(seen.size(), 3u);
}

// An observation assigned over another takes its place: the observer it held
// is removed at once, not left running unowned until the process ends, and the
// one moved in goes on hearing; the observation moved from holds nothing.
TEST_F(ReceivedNothingTest, AnObservationAssignedOverAnotherRemovesTheOthersObserver)
{
    server.setReply("/heard", 200, "{}");
    const std::size_t kept = platform::NetSettings::requestObserverCount();
    std::mutex seenMutex;
    std::vector<std::string> seen;
    auto observer = [&](std::string name) {
        return [&, name](const std::string&) {
            std::lock_guard lock(seenMutex);
            seen.push_back(name);
        };
    };
    {
        auto replaced = platform::NetSettings::addRequestObserver(observer("replaced"));
        auto replacing = platform::NetSettings::addRequestObserver(observer("replacing"));
        ASSERT_EQ(platform::NetSettings::requestObserverCount(), kept + 2);

        replaced = std::move(replacing);
        EXPECT_TRUE(replaced.active());
        EXPECT_FALSE(replacing.active());
        EXPECT_EQ(platform::NetSettings::requestObserverCount(), kept + 1);
        send(url("/heard"));
        ASSERT_TRUE(platform::testing::waitForRequests());
        {
            std::lock_guard lock(seenMutex);
            EXPECT_EQ(seen, std::vector<std::string>{"replacing"}) << "the replaced observer hears no more";
        }
    }
    EXPECT_EQ(platform::NetSettings::requestObserverCount(), kept);
    send(url("/heard"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen.size(), 1u);
}

} // namespace
