#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iterator>
#include <optional>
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
using platform::testing::getRequest;
using platform::testing::RawClient;
using platform::testing::slowed;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool answered(const std::string& reply)
{
    return reply.starts_with("HTTP/1.1 200");
}

class StandInBoundsTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server.setReply("/ping", 200, "pong");
    }

    // How long a fresh client waits for its reply while the server has every
    // one of `held` connections open.
    double freshRequestSeconds(std::vector<std::unique_ptr<RawClient>>& held, const std::string& keepBusy)
    {
        const auto start = Clock::now();
        auto fresh = std::async(std::launch::async, [port = server.port()] {
            RawClient client(port);
            client.send(getRequest("/ping"));
            return client.readReply(slowed(8));
        });
        // The held clients go on as the slow ones do, so that none of them
        // lets its thread go of its own accord meanwhile.
        while (fresh.wait_for(std::chrono::milliseconds(500)) != std::future_status::ready)
            for (auto& client : held)
                client->send(keepBusy);
        const double seconds = secondsSince(start);
        EXPECT_TRUE(answered(fresh.get()));
        return seconds;
    }
};

// Nothing a fresh client sees of the others: a reply within a second on a
// machine at rest. The bound leaves a busy one room, and stays under both the
// head time and the keep-alive time-out, which would free a thread anyway.
constexpr double kFreshReplyBound = 2.0;

// Forty clients each in the middle of a head take forty threads: there are
// more, so a fresh client is answered at once.
TEST_F(StandInBoundsTest, AFreshClientIsAnsweredWhileFortyClientsSendTheirHeadsSlowly)
{
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    EXPECT_LT(freshRequestSeconds(slow, "X-Slow: 1\r\n"), slowed(kFreshReplyBound));
}

// With every thread taken by a kept-alive connection that asks again and
// again, a new connection still gets a thread: the idle ones give way.
TEST_F(StandInBoundsTest, KeptAliveConnectionsGiveWayToAFreshClientWhenEveryThreadIsTaken)
{
    std::vector<std::unique_ptr<RawClient>> idle;
    for (std::size_t i = 0; i < BoundedHttpServer::kMaxThreads; ++i) {
        idle.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(idle.back()->send(getRequest("/ping")));
        ASSERT_TRUE(answered(idle.back()->readReply(slowed(5))));
    }
    EXPECT_LT(freshRequestSeconds(idle, getRequest("/ping")), slowed(kFreshReplyBound));
}

// A head that trickles in is answered 408 at its time, though each line
// comes well within the time-out of one read, and its connection ends; a
// reply the server itself trickles out for longer than that is never cut.
TEST_F(StandInBoundsTest, AHeadMustArriveInTimeButASlowReplyIsNeverCut)
{
    const double headTime = std::chrono::duration<double>(BoundedHttpServer::kHeadTime).count();
    const std::string slowBody(static_cast<std::size_t>(headTime / 0.25) + 4, 's');
    server.setReply("/slow-reply", 200, slowBody);
    server.trickle("/slow-reply", 0.25);
    auto trickled = std::async(std::launch::async, [port = server.port()] {
        RawClient client(port);
        client.send(getRequest("/slow-reply"));
        return client.readReply(slowed(20));
    });

    RawClient slowHead(server.port());
    ASSERT_TRUE(slowHead.send("GET /ping HTTP/1.1\r\n"));
    const auto start = Clock::now();
    std::string refused;
    // The whole head would take 10 s.
    for (int line = 0; line < 20 && refused.empty(); ++line) {
        refused = slowHead.readReply(0.5);
        if (refused.empty() && !slowHead.send("X-Line: " + std::to_string(line) + "\r\n"))
            break;
    }
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 408")) << "a head sent over 10 s: " << refused.substr(0, 100);
    EXPECT_NE(refused.find("\r\nConnection: close\r\n"), std::string::npos) << refused.substr(0, 200);
    EXPECT_TRUE(slowHead.closedWithin(slowed(5)));
    EXPECT_LT(secondsSince(start), headTime + slowed(2.0));

    const std::string reply = trickled.get();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200"));
    EXPECT_TRUE(reply.ends_with(slowBody)) << reply;
}

std::string hex(std::size_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do
        text.insert(text.begin(), digits[value % 16]);
    while ((value /= 16) != 0);
    return text;
}

// Sends `bytes`, then a byte every 200 ms until told to stop or the server
// hangs up: a client still at work, which no per-read time-out ends.
class TricklingSender {
public:
    TricklingSender(RawClient& client, std::string bytes)
        : sending_(std::async(std::launch::async, [this, &client, bytes = std::move(bytes)] {
            if (!client.send(bytes))
                return;
            while (!stop_ && client.send("x"))
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }))
    {
    }
    ~TricklingSender()
    {
        stop_ = true;
        sending_.get();
    }

private:
    std::atomic<bool> stop_{false};
    std::future<void> sending_;
};

// A body larger than the server takes is refused from its size, seen in its
// head or in a chunk's size line, before it is read on, for every method: no
// handler ever sees it, nothing of it is kept or counted. Each client stops
// short and then goes on a byte at a time, so that neither the time-out of
// one read nor how fast it pushes decides the reply: a server that read on
// would answer late or not at all, or refuse the body as too slow (408).
TEST_F(StandInBoundsTest, ARequestLargerThanTheServerTakesIsRefusedBeforeItIsRead)
{
    auto seen = std::make_shared<std::atomic<int>>(0);
    server.handle("POST", "/api/Article/Comment", [seen](const devserver::RecordedRequest&) {
        ++*seen;
        return devserver::Reply{200, R"({"Code":0})"};
    });
    server.handle("GET", "/api/Article/Comment", [seen](const devserver::RecordedRequest&) {
        ++*seen;
        return devserver::Reply{200, R"({"Code":0})"};
    });
    const std::string over = std::to_string(DevServer::kMaxBodyBytes + 1);
    std::string manyFields;
    for (int i = 0; i < 2'000'000; ++i)
        manyFields += "=&&";
    struct Case {
        const char* name;
        std::string head;
        // Sent after the head; then a byte at a time.
        std::string body;
        const char* status;
    };
    const std::string host = " /api/Article/Comment HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string post = "POST" + host;
    const std::string someBytes(64 * 1024, 'x');
    const std::string megabyte(1024 * 1024, 'x');
    const Case cases[] = {
        {"a declared length over the limit", post + "Content-Length: " + over + "\r\n\r\n", someBytes, "413"},
        {"a declared length over the limit waiting for 100 Continue",
         post + "Content-Length: " + over + "\r\nExpect: 100-continue\r\n\r\n", "", "413"},
        {"a chunk declared over the limit", post + "Transfer-Encoding: chunked\r\n\r\n",
         hex(DevServer::kMaxBodyBytes + 1) + "\r\n" + someBytes, "413"},
        {"a chunk that passes the limit with the chunk before it", post + "Transfer-Encoding: chunked\r\n\r\n",
         hex(megabyte.size()) + "\r\n" + megabyte + "\r\n" + hex(DevServer::kMaxBodyBytes - megabyte.size()) + "\r\n"
             + someBytes,
         "413"},
        {"two million empty form fields in 6 MB",
         post + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
             + std::to_string(manyFields.size()) + "\r\n\r\n",
         manyFields, "413"},
        {"a GET with a declared length over the limit", "GET" + host + "Content-Length: " + over + "\r\n\r\n", someBytes,
         "413"},
        {"a PRI with a declared 400 MiB", "PRI" + host + "Content-Length: 419430400\r\n\r\n", someBytes, "413"},
        // No route takes PRI: it is refused as it is, its body unread.
        {"a PRI with a chunked body", "PRI" + host + "Transfer-Encoding: chunked\r\n\r\n",
         hex(DevServer::kMaxBodyBytes) + "\r\n" + someBytes, "405"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        ASSERT_TRUE(client.send(c.head));
        std::string reply;
        {
            TricklingSender sending(client, c.body);
            reply = client.readReply(slowed(10));
        }
        EXPECT_TRUE(reply.starts_with(std::string("HTTP/1.1 ") + c.status)) << reply.substr(0, 200);
        EXPECT_TRUE(client.closedWithin(slowed(10)));
    }
    EXPECT_EQ(*seen, 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(server.requestCount("/api/Article/Comment"), 0u);

    // What the app sends at most is taken: a news tip whose photos fill the
    // limit but for its form's few fields.
    const std::string boundary = "tipboundary";
    const std::string zip(DevServer::kMaxBodyBytes - 4096, 'z');
    const std::string tip = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"Subject\"\r\n\r\nflood\r\n--"
                            + boundary
                            + "\r\nContent-Disposition: form-data; name=\"ZipFile\"; filename=\"baoliao.zip\"\r\n"
                              "Content-Type: application/zip\r\n\r\n"
                            + zip + "\r\n--" + boundary + "--\r\n";
    RawClient tipClient(server.port());
    ASSERT_TRUE(tipClient.send(post + "Content-Type: multipart/form-data; boundary=" + boundary
                               + "\r\nContent-Length: " + std::to_string(tip.size()) + "\r\n\r\n"));
    auto sending = std::async(std::launch::async, [&] { tipClient.send(tip); });
    EXPECT_TRUE(answered(tipClient.readReply(slowed(20))));
    sending.get();
    EXPECT_EQ(*seen, 1);
    auto kept = server.requestsTo("/api/Article/Comment");
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].files.size(), 1u);
    EXPECT_EQ(kept[0].files[0].bytes.size(), zip.size());
}

// The count is kept for the paths the server has, however it has them, and
// never for a path a client makes up.
TEST_F(StandInBoundsTest, OnlyRequestsToPathsTheServerHasAreCounted)
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    server.loadSampleData(std::string(source) + "/tests/fixtures/devserver");
    server.handle("GET", "/handled", [](const devserver::RecordedRequest&) { return devserver::Reply{200, "{}"}; });
    server.handlePrefix("GET", "/prefixed/", [](const devserver::RecordedRequest&) { return devserver::Reply{200, "{}"}; });
    server.fail("/failing", 503);
    server.steer("/steered", [](const devserver::RecordedRequest&, devserver::Reply& reply) {
        reply = devserver::Reply{200, "{}"};
        return DevServer::Steer{};
    });
    struct Case {
        const char* path;
        std::size_t counted;
    };
    const Case cases[] = {
        {"/ping", 1},                      // a canned reply
        {"/handled", 1},                   // a handler
        {"/prefixed/17", 1},               // a prefix handler
        {"/failing", 1},                   // a fault
        {"/steered", 1},                   // a steering
        {"/api/news", 1},                  // a route of the sample data
        {"/images/Logo.PNG", 1},           // a file of the sample data
        {"/api/missing-file", 0},          // a route to no file: a 404
        {"/images/", 0},                   // a folder of the sample data, no file
        {"/nothing/here", 0},
        {"/nothing/here/either?x=1", 0},
    };
    RawClient client(server.port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(client.send(getRequest(c.path)));
        EXPECT_FALSE(client.readReply(slowed(5)).empty());
        const std::string path = std::string(c.path).substr(0, std::string(c.path).find('?'));
        EXPECT_EQ(server.requestCount(path), c.counted);
    }
    // Unknown paths are still kept, within the kept requests' bounds.
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

// Kept requests stay within their byte budgets however large each is, and
// whatever holds their bytes (a body, a file of a multipart form; in memory
// or on disk): the oldest go first, the newest is always kept whole.
TEST_F(StandInBoundsTest, TheKeptRequestsStayWithinTheirByteBudgets)
{
    server.setReply("/upload", 200, "{}");
    const std::string multipartHead = "--b\r\nContent-Disposition: form-data; name=\"ZipFile\"; filename=\"a.zip\"\r\n"
                                      "Content-Type: application/zip\r\n\r\n";
    struct Case {
        const char* name;
        std::string contentType;
        std::size_t payload;
        bool multipart;
    };
    // Within memory's part, a body counts against the kept requests' memory;
    // past it, against their disk.
    const std::size_t small = 100 * 1024;
    const std::size_t large = DevServer::kKeptDiskBytes / 8;
    const Case cases[] = {
        {"bodies on disk", "application/octet-stream", large, false},
        {"uploaded files on disk", "multipart/form-data; boundary=b", large, true},
        {"many small bodies in memory", "application/octet-stream", small, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        const std::string payload(c.payload, 'b');
        const std::string body = c.multipart ? multipartHead + payload + "\r\n--b--\r\n" : payload;
        const std::size_t sent = c.payload == small ? DevServer::kKeptBytes / small + 12 : 12;
        RawClient client(server.port());
        for (std::size_t i = 0; i < sent; ++i) {
            const std::string head = "POST /upload?n=" + std::to_string(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                     + c.contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
            auto sending = std::async(std::launch::async, [&] { client.send(head + body); });
            ASSERT_TRUE(answered(client.readReply(slowed(10))));
            sending.get();
        }
        EXPECT_EQ(server.requestCount("/upload"), sent);
        const auto kept = server.requests();
        ASSERT_FALSE(kept.empty());
        ASSERT_LT(kept.size(), sent);
        std::size_t bytes = 0;
        std::size_t disk = 0;
        for (const auto& request : kept) {
            bytes += request.bytes();
            disk += request.diskBytes();
        }
        EXPECT_LE(bytes, DevServer::kKeptBytes);
        EXPECT_LE(disk, DevServer::kKeptDiskBytes);
        EXPECT_EQ(kept.back().query, "n=" + std::to_string(sent - 1));
        EXPECT_EQ(kept.back().body.size() + (kept.back().files.empty() ? 0 : kept.back().files[0].bytes.size()),
                  payload.size());
        // What the server holds on disk is what it keeps, no more.
        EXPECT_TRUE(platform::testing::waitFor([&] { return server.bodyBytesOnDisk() == disk; }))
            << server.bodyBytesOnDisk() << " on disk, " << disk << " kept";
    }
}

// A body that comes a byte at a time, each well within the time-out of one
// read, is refused at its deadline; meanwhile, with more such bodies than
// the server has threads, a fresh client is answered at once: a body being
// read holds no thread.
TEST_F(StandInBoundsTest, SlowBodiesAreRefusedAtTheirDeadlineAndGiveTheirThreadsBack)
{
    server.setReply("/upload", 200, "{}");
    std::vector<std::unique_ptr<RawClient>> slow;
    for (std::size_t i = 0; i <= BoundedHttpServer::kMaxThreads; ++i) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(slow.back()->connected());
        // Half declare their length, half send one-byte chunks.
        slow.back()->send(i % 2 ? "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n"
                                : "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nx");
    }
    const auto start = Clock::now();
    auto fresh = std::async(std::launch::async, [port = server.port()] {
        RawClient client(port);
        client.send(getRequest("/ping"));
        return client.readReply(slowed(20));
    });
    std::vector<bool> cut(slow.size(), false);
    std::vector<std::string> replies(slow.size());
    while (fresh.wait_for(std::chrono::milliseconds(500)) != std::future_status::ready) {
        for (std::size_t i = 0; i < slow.size(); ++i)
            if (!cut[i])
                cut[i] = !slow[i]->send(i % 2 ? "1\r\nx\r\n" : "x");
    }
    EXPECT_TRUE(answered(fresh.get()));
    EXPECT_LT(secondsSince(start), slowed(kFreshReplyBound));
    // Every slow body is refused and its connection ended, however long it goes on.
    for (std::size_t i = 0; i < slow.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string reply = slow[i]->readReply(slowed(20));
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 408")) << reply.substr(0, 100);
        EXPECT_TRUE(slow[i]->closedWithin(slowed(10)));
    }
    EXPECT_EQ(server.requestCount("/upload"), 0u);
}

// A body's share of the disk's budget goes back once its request is answered,
// while its connection stays open for the next: a kept-alive client that
// sends large bodies one after another holds none of them.
TEST(StandInBudgetTest, ABodysShareOfTheBudgetGoesBackOnceItIsAnsweredOnAKeptAliveConnection)
{
    BoundedHttpServer server(DevServer::kMaxBodyBytes, [](devserver::WireRequest& request) {
        devserver::WireReply reply;
        reply.body = std::to_string(request.body.size());
        return reply;
    });
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // Large enough to count against the budget however small bodies are counted.
    const std::string body(2 * 1024 * 1024 + 7, 'b');
    struct Case {
        const char* name;
        std::string headers;
        std::string sent;
    };
    const Case cases[] = {
        {"a declared length", "Content-Length: " + std::to_string(body.size()) + "\r\n", body},
        {"chunks", "Transfer-Encoding: chunked\r\n",
         hex(body.size() / 2) + "\r\n" + body.substr(0, body.size() / 2) + "\r\n" + hex(body.size() - body.size() / 2)
             + "\r\n" + body.substr(body.size() / 2) + "\r\n0\r\n\r\n"},
    };
    RawClient client(port);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sending = std::async(std::launch::async, [&] {
            return client.send("POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.headers + "\r\n" + c.sent);
        });
        const std::string reply = client.readReply(slowed(10));
        ASSERT_TRUE(sending.get());
        EXPECT_TRUE(answered(reply)) << reply.substr(0, 100);
        EXPECT_TRUE(reply.ends_with("\r\n\r\n" + std::to_string(body.size()))) << reply.substr(0, 200);
        EXPECT_EQ(reply.find("Connection: close"), std::string::npos);
        EXPECT_TRUE(platform::testing::waitFor([&] { return server.bodyBytesOnDisk() == 0; }))
            << server.bodyBytesOnDisk() << " bytes still held";
    }
    // The budget went back with the connection still open.
    ASSERT_TRUE(client.send(getRequest("/ping")));
    EXPECT_TRUE(answered(client.readReply(slowed(5))));
    server.stop();
}

// A head over its bounds is refused as soon as it passes them, while the
// client is still sending it: the server never holds more of it than a
// bound. A head at every bound is taken.
TEST_F(StandInBoundsTest, AHeadOverItsBoundsIsRefusedAsItArrives)
{
    using devserver::HeadReader;
    const std::string requestLine = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    auto lines = [](std::size_t count, std::size_t bytes) {
        // Each "X-<n>: aaa...\r\n" of `bytes` bytes with its line end.
        std::string head;
        for (std::size_t i = 0; i < count; ++i) {
            std::string line = "X-" + std::to_string(i) + ": ";
            head += line + std::string(bytes - line.size() - 2, 'a') + "\r\n";
        }
        return head;
    };
    struct Case {
        const char* name;
        std::string head;
        bool taken;
    };
    const Case cases[] = {
        {"a header line that never ends", requestLine + "X-Long: " + std::string(64 * 1024, 'a'), false},
        {"a request line that never ends", "GET /" + std::string(64 * 1024, 'a'), false},
        {"a header line one byte over", requestLine + lines(1, HeadReader::kMaxLineBytes + 1), false},
        {"one header line too many", requestLine + lines(HeadReader::kMaxHeaderLines, 16), false},
        {"a head one byte over", requestLine + lines(7, HeadReader::kMaxLineBytes)
                                     + lines(1, HeadReader::kMaxBytes - requestLine.size() - 7 * HeadReader::kMaxLineBytes - 1)
                                     + "\r\n",
         false},
        {"a header line at the bound", requestLine + lines(1, HeadReader::kMaxLineBytes) + "\r\n", true},
        {"as many header lines as are taken", requestLine + lines(HeadReader::kMaxHeaderLines - 1, 16) + "\r\n", true},
        {"a head at the bound", requestLine + lines(7, HeadReader::kMaxLineBytes) +
                                    lines(1, HeadReader::kMaxBytes - requestLine.size() - 7 * HeadReader::kMaxLineBytes - 2) + "\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        std::string reply;
        {
            // A head that is refused goes on a byte at a time, as an endless
            // one would, so that only its size can end it before its deadline.
            TricklingSender sending(client, c.taken ? c.head : c.head + "a");
            reply = client.readReply(slowed(10));
        }
        if (c.taken) {
            EXPECT_TRUE(answered(reply)) << reply.substr(0, 100);
        } else {
            EXPECT_TRUE(reply.starts_with("HTTP/1.1 431")) << reply.substr(0, 100);
            EXPECT_TRUE(client.closedWithin(slowed(10)));
        }
    }
}

// Requests sent one after another without waiting for their replies are
// each answered, in order, whatever they carry.
TEST_F(StandInBoundsTest, PipelinedRequestsAreAnsweredInOrder)
{
    server.setReply("/a", 200, "first");
    server.setReply("/b", 200, "second");
    server.handle("POST", "/c", [](const devserver::RecordedRequest& request) {
        return devserver::Reply{200, "posted " + std::string(request.body)};
    });
    const std::string post = "POST /c HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Case {
        const char* name;
        std::string requests;
        std::vector<std::string> replies;
    };
    const Case cases[] = {
        {"three GETs", getRequest("/a") + getRequest("/b") + getRequest("/a"), {"first", "second", "first"}},
        {"a body of a declared length between",
         getRequest("/a") + post + "Content-Length: 2\r\n\r\nab" + getRequest("/b"),
         {"first", "posted ab", "second"}},
        {"a chunked body between",
         getRequest("/a") + post + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n" + getRequest("/b"),
         {"first", "posted ab", "second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        ASSERT_TRUE(client.send(c.requests));
        std::vector<std::string> got;
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            const std::string reply = client.readReply(slowed(10));
            const auto headEnd = reply.find("\r\n\r\n");
            got.push_back(headEnd == std::string::npos ? reply : reply.substr(headEnd + 4));
        }
        EXPECT_EQ(got, c.replies);
    }
}

// A kept-alive connection's next head has its own head time from its first
// byte, not what was left of the idle connection's time: a head begun late in
// the idle time and finished past it is taken.
TEST_F(StandInBoundsTest, AHeadBegunLateInTheIdleTimeHasItsOwnHeadTime)
{
    RawClient client(server.port());
    ASSERT_TRUE(client.send(getRequest("/ping")));
    ASSERT_TRUE(answered(client.readReply(slowed(5))));
    const auto idleSince = Clock::now();
    // A second before the idle time runs out, and a second before the head's own.
    std::this_thread::sleep_until(idleSince + BoundedHttpServer::kKeptAliveTime - std::chrono::seconds(1));
    ASSERT_TRUE(client.send("GET /ping HTTP/1.1\r\n"));
    std::this_thread::sleep_for(BoundedHttpServer::kHeadTime - std::chrono::seconds(1));
    ASSERT_TRUE(client.send("Host: 127.0.0.1\r\n\r\n"));
    const std::string reply = client.readReply(slowed(5));
    EXPECT_TRUE(answered(reply)) << reply.substr(0, 100);
}

// A kept-alive connection's next head is timed from its own first byte, not
// from the connection's first request: a request that comes after the head
// time has passed since the first is taken whole.
TEST_F(StandInBoundsTest, AKeptAliveConnectionsNextHeadIsTimedFromItsOwnStart)
{
    const auto start = Clock::now();
    RawClient client(server.port());
    ASSERT_TRUE(client.send(getRequest("/ping")));
    ASSERT_TRUE(answered(client.readReply(slowed(5))));
    // Well within the keep-alive time-out, past the first request's head time.
    std::this_thread::sleep_until(start + BoundedHttpServer::kHeadTime + std::chrono::milliseconds(300));
    ASSERT_TRUE(client.send(getRequest("/ping")));
    EXPECT_TRUE(answered(client.readReply(slowed(5))));
}

// The most connections the server holds open at once.
std::size_t connectionLimit()
{
    return BoundedHttpServer::kMaxConnections;
}

// This process's soft descriptor limit raised toward its hard limit for as
// long as it lives, so that a test can hold both ends of every connection
// the server takes.
class DescriptorRoom {
public:
    explicit DescriptorRoom(rlim_t needed)
    {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        rlimit raised = before_;
        if (raised.rlim_cur != RLIM_INFINITY && raised.rlim_cur < needed) {
            raised.rlim_cur = raised.rlim_max == RLIM_INFINITY ? needed : std::min(needed, raised.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &raised);
        }
        rlimit now{};
        ::getrlimit(RLIMIT_NOFILE, &now);
        room_ = now.rlim_cur;
        enough_ = now.rlim_cur == RLIM_INFINITY || now.rlim_cur >= needed;
    }
    ~DescriptorRoom() { ::setrlimit(RLIMIT_NOFILE, &before_); }
    DescriptorRoom(const DescriptorRoom&) = delete;
    DescriptorRoom& operator=(const DescriptorRoom&) = delete;

    bool enough() const { return enough_; }
    rlim_t room() const { return room_; }

private:
    rlimit before_{};
    rlim_t room_ = 0;
    bool enough_ = false;
};

// A server with every connection it takes open: the room is made before it
// starts, so that a limit read from the process's descriptors sees it.
class StandInConnectionLimitTest : public StandInBoundsTest {
protected:
    // Both ends of each connection and one more, and the program's own.
    static constexpr rlim_t kSpare = 256;

    void SetUp() override
    {
        room.emplace(2 * (connectionLimit() + 1) + kSpare);
        StandInBoundsTest::SetUp();
    }
    void TearDown() override
    {
        StandInBoundsTest::TearDown();
        room.reset();
    }

    std::optional<DescriptorRoom> room;
};

// At the connection limit, the idle kept-alive connection that has waited
// longest gives way to a new one: the one just used is still open and
// answers. Only if no idle connection timed out on its own meanwhile does it
// show which gave way, so a machine too slow to open them all in time skips.
TEST_F(StandInConnectionLimitTest, AtTheLimitTheLongestIdleConnectionGivesWayToANewOne)
{
    if (!room->enough())
        GTEST_SKIP() << "descriptors for " << connectionLimit() << " connections at both ends need "
                     << 2 * (connectionLimit() + 1) + kSpare << "; this process may open " << room->room();
    const auto firstSent = Clock::now();
    RawClient oldest(server.port());
    ASSERT_TRUE(oldest.send(getRequest("/ping")));
    ASSERT_TRUE(answered(oldest.readReply(slowed(5))));
    // A few at a time, so that the listener's backlog never overflows and
    // delays a connect by a retransmission.
    constexpr std::size_t kBatch = 64;
    std::vector<std::unique_ptr<RawClient>> between;
    while (between.size() < connectionLimit() - 2) {
        const std::size_t from = between.size();
        while (between.size() < std::min(from + kBatch, connectionLimit() - 2)) {
            between.push_back(std::make_unique<RawClient>(server.port()));
            ASSERT_TRUE(between.back()->send(getRequest("/ping")));
        }
        for (std::size_t i = from; i < between.size(); ++i)
            ASSERT_TRUE(answered(between[i]->readReply(slowed(5)))) << i;
    }
    RawClient newest(server.port());
    ASSERT_TRUE(newest.send(getRequest("/ping")));
    ASSERT_TRUE(answered(newest.readReply(slowed(5))));

    RawClient fresh(server.port());
    ASSERT_TRUE(fresh.send(getRequest("/ping")));
    ASSERT_TRUE(answered(fresh.readReply(slowed(5))));
    // Every idle connection's time runs out after its reply, which came after firstSent.
    if (Clock::now() >= firstSent + BoundedHttpServer::kKeptAliveTime)
        GTEST_SKIP() << "opening " << connectionLimit() << " connections took " << secondsSince(firstSent)
                     << " s, past the keep-alive time: the first could have ended on its own";
    EXPECT_TRUE(oldest.closedWithin(slowed(1)));
    // The connections used last are all still open, the newest and the last
    // batch alike: whichever of them the server had taken back as idle when
    // the fresh one came, none gave way.
    std::vector<RawClient*> latest{&newest};
    for (std::size_t i = between.size() - std::min(kBatch, between.size()); i < between.size(); ++i)
        latest.push_back(between[i].get());
    for (RawClient* client : latest) {
        ASSERT_TRUE(client->send(getRequest("/ping")));
        EXPECT_TRUE(answered(client->readReply(slowed(5)))) << "a connection used last gave way";
    }
}

// Fields of a query or a form are taken up to their count and their names up
// to their length; one more is refused before anything is recorded.
TEST_F(StandInBoundsTest, FieldsAreTakenUpToTheirCountAndTheirNamesUpToTheirLength)
{
    server.handle("POST", "/form", [](const devserver::RecordedRequest&) { return devserver::Reply{200, "{}"}; });
    auto fields = [](std::size_t count, const std::string& separator) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? separator : "") + "f" + std::to_string(i) + "=1";
        return text;
    };
    auto urlencoded = [](const std::string& body) {
        return "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
               + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    auto multipart = [](std::size_t count, const std::string& name) {
        std::string body;
        for (std::size_t i = 0; i < count; ++i)
            body += "--b\r\nContent-Disposition: form-data; name=\"" + (name.empty() ? "f" + std::to_string(i) : name)
                    + "\"\r\n\r\n1\r\n";
        body += "--b--\r\n";
        return "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: "
               + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    auto query = [](const std::string& text) { return "GET /ping?" + text + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; };
    const std::string longest(DevServer::kMaxNameBytes, 'n');
    const std::string tooLong(DevServer::kMaxNameBytes + 1, 'n');
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        {"a form of as many fields as are taken", urlencoded(fields(DevServer::kMaxFormFields, "&")), "200"},
        {"a form of one field more", urlencoded(fields(DevServer::kMaxFormFields + 1, "&")), "413"},
        {"a multipart form of as many fields as are taken", multipart(DevServer::kMaxFormFields, ""), "200"},
        {"a multipart form of one field more", multipart(DevServer::kMaxFormFields + 1, ""), "413"},
        {"a query of as many fields as are taken", query(fields(DevServer::kMaxQueryFields, "&")), "200"},
        {"a query of one field more", query(fields(DevServer::kMaxQueryFields + 1, "&")), "414"},
        {"a form field's name at its length", urlencoded(longest + "=1"), "200"},
        {"a form field's name one byte over", urlencoded(tooLong + "=1"), "413"},
        {"a form field's name of 200,000 bytes", urlencoded(std::string(200'000, 'n') + "=1"), "413"},
        {"a multipart field's name at its length", multipart(1, longest), "200"},
        {"a multipart field's name one byte over", multipart(1, tooLong), "413"},
        {"a query field's name at its length", query(longest + "=1"), "200"},
        {"a query field's name one byte over", query(tooLong + "=1"), "414"},
        {"a query field's name of 5,001 bytes", query(std::string(5001, 'n')), "414"},
    };
    std::size_t taken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        RawClient client(server.port());
        auto sending = std::async(std::launch::async, [&] { client.send(c.request); });
        const std::string reply = client.readReply(slowed(10));
        sending.get();
        EXPECT_TRUE(reply.starts_with(std::string("HTTP/1.1 ") + c.status)) << reply.substr(0, 100);
        const bool ok = std::string(c.status) == "200";
        EXPECT_EQ(server.requests().size(), ok ? 1u : 0u);
        taken += ok;
    }
    EXPECT_EQ(taken, 6u);
}

// A kept request counts against the budget what keeping it takes: the
// records that hold its fields and headers, not only their texts, so that
// many tiny fields cannot fill the server's memory under a budget that sees
// a few bytes each.
TEST_F(StandInBoundsTest, AKeptRequestsShareOfTheBudgetIsWhatKeepingItTakes)
{
    using Pairs = devserver::RecordedRequest::Pairs;
    const Pairs tiny(4000, {"a", ""});
    struct Case {
        const char* name;
        devserver::RecordedRequest request;
        std::size_t atLeast;
    };
    devserver::RecordedRequest query, form, headers, file;
    query.queryParams = tiny;
    form.formFields = tiny;
    headers.headers = tiny;
    // A body held in memory, which the files' bytes are views of.
    const std::string small(100 * 1024, 'z');
    ASSERT_EQ(file.received.append(small), devserver::RequestBody::Taken::Yes);
    file.files.assign(2, {"ZipFile", "a.zip", "application/zip", file.received.bytes()});
    const std::size_t records = tiny.size() * sizeof(Pairs::value_type);
    const Case cases[] = {
        {"4,000 one-letter query keys", query, records},
        {"4,000 one-letter form fields", form, records},
        {"4,000 one-letter headers", headers, records},
        {"two files in a body of 100 KB in memory", file, small.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.request.bytes(), c.atLeast);
    }
}

} // namespace
