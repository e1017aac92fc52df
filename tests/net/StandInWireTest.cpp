#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/BoundedHttpServer.h"
#include "devserver/DevServer.h"
#include "devserver/RequestFraming.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"
#include "tests/server/ServerTest.h"

using devserver::BoundedHttpServer;
using devserver::DevServer;
using platform::testing::bodyOf;
using platform::testing::RawClient;
using platform::testing::slowed;

namespace {

const std::string kHost = "Host: 127.0.0.1\r\n";

std::string get(const std::string& path)
{
    return "GET " + path + " HTTP/1.1\r\n" + kHost + "\r\n";
}

// A request hidden where only a lenient reading would find one.
const std::string kSmuggled = get("/smuggled");

std::string headOf(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n\r\n"));
}

class StandInWireTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server.setReply("/ping", 200, "pong");
        server.setReply("/smuggled", 200, "smuggled");
        server.handle("POST", "/c", [seen = seen](const devserver::RecordedRequest& request) {
            ++*seen;
            return devserver::Reply{200, "posted " + std::string(request.body)};
        });
    }

    std::shared_ptr<std::atomic<int>> seen = std::make_shared<std::atomic<int>>(0);
};

std::string post(const std::string& headers, const std::string& body)
{
    return "POST /c HTTP/1.1\r\n" + kHost + headers + "\r\n" + body;
}

// What the door does not take is answered with its own status at once, says
// "Connection: close", and ends the connection: nothing after it, nor any
// byte of a body it did not read, is ever read as a request.
TEST_F(StandInWireTest, WhatTheDoorRefusesIsAnsweredWithItsStatusAndNothingAfterItIsRead)
{
    std::string manyFields;
    for (std::size_t i = 0; i <= DevServer::kMaxFormFields; ++i)
        manyFields += (i ? "&f" : "f") + std::to_string(i) + "=1";
    std::string partHead;
    for (std::size_t i = 0; i <= devserver::HeadReader::kMaxHeaderLines; ++i)
        partHead += "X-Line: " + std::to_string(i) + "\r\n";
    const std::string multipart =
        "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n" + partHead + "\r\n1\r\n--b--\r\n";
    const std::string gzipped = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03";
    // A method that takes no body, with a request for a body.
    auto withBody = [](const std::string& method) {
        return method + " /ping HTTP/1.1\r\n" + kHost + "Content-Length: " + std::to_string(kSmuggled.size()) + "\r\n\r\n"
               + kSmuggled;
    };
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"a length beside chunks", post("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"), 400},
        {"a length with a sign", post("Content-Length: +5\r\n", "hello"), 400},
        {"a length with letters", post("Content-Length: 5abc\r\n", "hello"), 400},
        {"a list of lengths", post("Content-Length: 5, 40\r\n", "hello"), 400},
        {"two lengths", post("Content-Length: 5\r\nContent-Length: 5\r\n", "hello"), 400},
        {"chunks after identity", post("Transfer-Encoding: identity, chunked\r\nContent-Length: 5\r\n", "hello"), 400},
        {"chunks after identity alone", post("Transfer-Encoding: identity, chunked\r\n", "5\r\nhello\r\n0\r\n\r\n"), 501},
        {"a chunk size with a hex prefix", post("Transfer-Encoding: chunked\r\n", "0x2800001\r\n"), 400},
        {"a gzipped body", post("Content-Encoding: gzip\r\nContent-Length: 10\r\n", gzipped), 415},
        {"a GET with a small body", withBody("GET"), 400},
        {"a HEAD with a small body", withBody("HEAD"), 400},
        {"an OPTIONS with a small body", withBody("OPTIONS"), 400},
        {"an expectation other than 100-continue", post("Expect: 200-ok\r\nContent-Length: 5\r\n", "hello"), 417},
        {"a folded header", post("Content-Length: 5\r\n X-Folded: 1\r\n", "hello"), 400},
        {"no Host", "POST /c HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 400},
        {"a form of one field more than taken",
         post("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(manyFields.size())
                  + "\r\n",
              manyFields),
         413},
        {"a query of one field more than taken", get("/ping?" + manyFields.substr(0, manyFields.find("&f257="))), 414},
        {"a multipart part's head of one line too many",
         post("Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " + std::to_string(multipart.size()) + "\r\n",
              multipart),
         413},
        {"a method no route takes", "PRI /c HTTP/1.1\r\n" + kHost + "\r\n", 405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        RawClient client(server.port());
        ASSERT_TRUE(client.send(c.request + kSmuggled));
        const std::string reply = client.readReply(slowed(2));
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 " + std::to_string(c.status))) << reply.substr(0, 200);
        EXPECT_NE(headOf(reply).find("\r\nConnection: close"), std::string::npos) << headOf(reply);
        EXPECT_TRUE(client.closedWithin(slowed(5)));
        EXPECT_EQ(server.requestCount("/smuggled"), 0u);
        EXPECT_EQ(server.requestCount("/c"), 0u);
    }
    EXPECT_EQ(*seen, 0);
}

// What a client of the app's may send is read one way: a POST without a
// length has no body and is answered at once, a trailer is taken, a Range
// is never acted on, and a body is a body whatever it holds.
TEST_F(StandInWireTest, WhatAClientMaySendIsReadOneWay)
{
    std::string ranges = "Range: bytes=";
    for (int i = 0; i < 4000; ++i)
        ranges += i ? ",-" : "-";
    struct Case {
        const char* name;
        std::string request;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {"a POST without a length, a GET behind it", post("", "") + get("/ping"), {"posted ", "pong"}},
        {"a body that holds a request, beside a Range",
         post("Range: nonsense\r\nContent-Length: " + std::to_string(kSmuggled.size()) + "\r\n", kSmuggled) + get("/ping"),
         {"posted " + kSmuggled, "pong"}},
        {"a chunked body with a trailer", post("Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n"),
         {"posted hello"}},
        {"4,000 ranges", "GET /ping HTTP/1.1\r\n" + kHost + ranges + "\r\n\r\n", {"pong"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        RawClient client(server.port());
        ASSERT_TRUE(client.send(c.request));
        for (const std::string& body : c.bodies) {
            const std::string reply = client.readReply(slowed(2));
            EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply.substr(0, 200);
            EXPECT_EQ(bodyOf(reply), body);
            EXPECT_EQ(headOf(reply).find("Connection: close"), std::string::npos);
        }
        EXPECT_EQ(server.requestCount("/smuggled"), 0u);
        // The connection is still open for the next request.
        ASSERT_TRUE(client.send(get("/ping")));
        EXPECT_EQ(bodyOf(client.readReply(slowed(2))), "pong");
    }
}

// A path and a query are decoded each by its own rule: '+' is a blank only in
// a query, and an escaped byte is that byte in both.
TEST_F(StandInWireTest, APathKeepsItsPlusWhereAQueryReadsABlank)
{
    struct Case {
        const char* target;
        const char* path;
        const char* q;
    };
    const Case cases[] = {
        {"/a+b?q=c+d", "/a+b", "c d"},
        {"/a%2Bb?q=c%2Bd", "/a+b", "c+d"},
        {"/a%20b?q=c%20d", "/a b", "c d"},
    };
    RawClient client(server.port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        server.clearRequests();
        ASSERT_TRUE(client.send(get(c.target)));
        // Kept before it is answered.
        ASSERT_FALSE(client.readReply(slowed(5)).empty());
        const auto kept = server.requests();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].path, c.path);
        EXPECT_EQ(kept[0].queryValue("q"), c.q);
    }
}

// Every reply keeps HTTP's rules for its request and its status, however it
// is sent: a HEAD's reply and a 204 carry no body, a 204 no length either,
// and an HTTP/1.0 client is never told to continue nor sent chunks, which it
// cannot read. A reply that leaves the connection open is followed on it by
// the reply to one more request, so that any byte its framing left over
// shows.
TEST_F(StandInWireTest, EveryReplyKeepsHttpsRulesForItsRequestAndItsStatus)
{
    server.setReply("/cut", 200, std::string(4000, 'a'));
    server.closeMidBody("/cut");
    constexpr std::size_t kFlood = 100 * 1000;
    server.flood("/flood", kFlood, false);
    server.fail("/no-content", 204);
    server.handle("DELETE", "/gone", [](const devserver::RecordedRequest&) { return devserver::Reply{204, ""}; });
    struct Case {
        const char* name;
        std::string request;
        int status;
        std::vector<std::string> headers;
        std::vector<std::string> absent;
        std::string body;
        bool keepsAlive;
    };
    const Case cases[] = {
        {"a HEAD of a reply cut mid-body", "HEAD /cut HTTP/1.1\r\n" + kHost + "\r\n", 200, {"Content-Length: 4000"}, {}, "",
         false},
        {"an HTTP/1.0 request that expects 100-continue",
         "POST /c HTTP/1.0\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\nhello", 200, {"Connection: close"}, {},
         "posted hello", false},
        {"a reply of unknown length to HTTP/1.0", "GET /flood HTTP/1.0\r\n\r\n", 200, {"Connection: close"},
         {"Transfer-Encoding", "Content-Length"}, std::string(kFlood, 'x'), false},
        {"a 204 a fault makes of a reply with a body", get("/no-content"), 204, {}, {"Content-Length", "Transfer-Encoding"},
         "", true},
        {"a handler's empty 204", "DELETE /gone HTTP/1.1\r\n" + kHost + "\r\n", 204, {}, {"Content-Length"}, "", true},
        {"a HEAD the door refuses", "HEAD /ping HTTP/1.1\r\n" + kHost + "Content-Length: 3\r\n\r\nabc", 400,
         {"Connection: close"}, {}, "", false},
    };
    const std::string last = "GET /ping HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        ASSERT_TRUE(client.send(c.keepsAlive ? c.request + last : c.request));
        const std::string bytes = client.readUntilClosed(slowed(10));
        const std::string head = headOf(bytes) + "\r\n";
        EXPECT_TRUE(head.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << head;
        for (const std::string& header : c.headers)
            EXPECT_NE(head.find("\r\n" + header + "\r\n"), std::string::npos) << header << " in\n" << head;
        for (const std::string& name : c.absent)
            EXPECT_EQ(head.find("\r\n" + name + ":"), std::string::npos) << name << " in\n" << head;
        const std::string rest = bodyOf(bytes);
        if (c.keepsAlive) {
            EXPECT_TRUE(rest.starts_with(c.body + "HTTP/1.1 200 ")) << rest.substr(0, 200);
            EXPECT_TRUE(rest.ends_with("\r\n\r\npong")) << rest.substr(0, 200);
        } else {
            EXPECT_EQ(rest.size(), c.body.size());
            EXPECT_TRUE(rest == c.body) << rest.substr(0, 200);
        }
    }
}

// A kept-alive connection reads each request afresh: a refusal of the next
// head is framed by that head, never by the request answered before it, so
// after a HEAD (whose reply is sent no body) the refusal still has its text.
// The next head comes both with the HEAD and after its reply.
TEST_F(StandInWireTest, ARefusalOnAKeptAliveConnectionIsFramedByTheHeadItRefuses)
{
    struct Case {
        const char* name;
        std::string next;
        int status;
    };
    const Case cases[] = {
        {"a malformed request line", "GET\r\n\r\n", 400},
        {"a header line over its bound",
         "GET /ping HTTP/1.1\r\n" + kHost + "X-Long: " + std::string(devserver::HeadReader::kMaxLineBytes, 'a') + "\r\n\r\n",
         431},
    };
    const std::string head = "HEAD /ping HTTP/1.1\r\n" + kHost + "\r\n";
    for (const Case& c : cases) {
        for (const bool together : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (together ? ", sent with the HEAD" : ", sent after the HEAD's reply"));
            RawClient client(server.port());
            ASSERT_TRUE(client.send(together ? head + c.next : head));
            const std::string answered = client.readHead(slowed(5));
            EXPECT_TRUE(answered.starts_with("HTTP/1.1 200 ")) << answered;
            EXPECT_EQ(answered.find("Connection: close"), std::string::npos) << answered;
            if (!together) {
                ASSERT_TRUE(client.send(c.next));
            }
            const std::string refusal = client.readUntilClosed(slowed(5));
            EXPECT_TRUE(refusal.starts_with("HTTP/1.1 " + std::to_string(c.status) + " ")) << refusal;
            const std::string text = bodyOf(refusal);
            EXPECT_FALSE(text.empty()) << refusal;
            const std::string refusalHead = headOf(refusal) + "\r\n";
            EXPECT_NE(refusalHead.find("\r\nContent-Length: " + std::to_string(text.size()) + "\r\n"), std::string::npos)
                << refusal;
        }
    }
}

// A request whose target is a whole address, as a client sends it to a proxy,
// is answered as its path would be, and kept with the address's host.
TEST_F(StandInWireTest, ARequestForAWholeAddressIsAnsweredAsItsPath)
{
    const std::string authority = "127.0.0.1:" + std::to_string(server.port());
    RawClient client(server.port());
    ASSERT_TRUE(client.send("GET http://" + authority + "/ping?q=1 HTTP/1.1\r\nHost: elsewhere.example\r\n\r\n"));
    const std::string reply = client.readReply(slowed(5));
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply.substr(0, 200);
    EXPECT_EQ(bodyOf(reply), "pong");
    const auto kept = server.requestsTo("/ping");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].query, "q=1");
    EXPECT_EQ(kept[0].header("Host"), authority);
}

// A body's time is its rate over any few seconds, not on average since it
// began: one that pauses within the grace is taken, one that stops longer is
// answered 408 a few seconds after its last byte, whatever it sent before
// (two MiB would have earned it 8 s on average).
TEST_F(StandInWireTest, ABodyThatStopsEndsSoonAfterItsLastByteWhateverItSentBefore)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds pause;
        const char* status;
    };
    const Case cases[] = {
        {"a pause within the grace", std::chrono::milliseconds(500), "HTTP/1.1 200"},
        {"a stop", std::chrono::milliseconds(0), "HTTP/1.1 408"},
    };
    const std::string half(2 * 1024 * 1024, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        ASSERT_TRUE(client.send(post("Content-Length: " + std::to_string(2 * half.size()) + "\r\n", half)));
        if (c.pause.count() > 0) {
            std::this_thread::sleep_for(c.pause);
            ASSERT_TRUE(client.send(half));
        }
        // A stopped body is answered within its grace of its last byte, long
        // before the 8 s its bytes would have earned on average.
        const auto sent = std::chrono::steady_clock::now();
        const std::string reply = client.readReply(slowed(30));
        EXPECT_TRUE(reply.starts_with(c.status)) << reply.substr(0, 200);
        if (c.pause.count() == 0) {
            EXPECT_LT(std::chrono::steady_clock::now() - sent,
                      BoundedHttpServer::kBodyGrace + std::chrono::milliseconds(
                          half.size() * 1000 / BoundedHttpServer::kLeastBodyRate) / 2);
        } else {
            EXPECT_EQ(bodyOf(reply).size(), std::string("posted ").size() + 2 * half.size());
        }
    }
}

} // namespace
