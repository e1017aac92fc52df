#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "devserver/DevServer.h"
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

} // namespace
