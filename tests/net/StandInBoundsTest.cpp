#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "devserver/BoundedHttpServer.h"
#include "devserver/DevServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/ServerTest.h"

using devserver::BoundedHttpServer;
using devserver::DevServer;
using platform::testing::slowed;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A client on a socket of its own that sends what the test says when it says
// so, as a slow or hostile client would.
class RawClient {
public:
    explicit RawClient(int port)
        : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(socket_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes)
    {
        for (std::size_t sent = 0; sent < bytes.size();) {
            ssize_t written = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            sent += static_cast<std::size_t>(written);
        }
        return true;
    }

    // One reply: its head and as much body as its Content-Length says, or
    // what came before the server closed or `seconds` passed.
    std::string readReply(double seconds)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        std::string reply;
        while (!whole(reply)) {
            const int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            pollfd entry{socket_, POLLIN, 0};
            if (wait <= 0 || ::poll(&entry, 1, wait) <= 0)
                break;
            char buffer[4096];
            ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(got));
        }
        return reply;
    }

    // Whether the server ends the connection within `seconds`, whatever it
    // sent before.
    bool closedWithin(double seconds)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            pollfd entry{socket_, POLLIN, 0};
            if (wait <= 0 || ::poll(&entry, 1, wait) <= 0)
                return false;
            char buffer[4096];
            if (::recv(socket_, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
    }

private:
    static bool whole(const std::string& reply)
    {
        const auto headEnd = reply.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return false;
        const auto length = reply.find("Content-Length: ");
        if (length == std::string::npos || length > headEnd)
            return true;
        return reply.size() - (headEnd + 4) >= std::strtoull(reply.c_str() + length + 16, nullptr, 10);
    }

    int socket_;
    bool connected_ = false;
};

std::string get(const std::string& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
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
            client.send(get("/ping"));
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
        ASSERT_TRUE(idle.back()->send(get("/ping")));
        ASSERT_TRUE(answered(idle.back()->readReply(slowed(5))));
    }
    EXPECT_LT(freshRequestSeconds(idle, get("/ping")), slowed(kFreshReplyBound));
}

// A head that trickles in is cut at its time, though each line comes well
// within the time-out of one read; a reply the server itself trickles out for
// longer than that is never cut.
TEST_F(StandInBoundsTest, AHeadMustArriveInTimeButASlowReplyIsNeverCut)
{
    const double headTime = std::chrono::duration<double>(BoundedHttpServer::kHeadTime).count();
    const std::string slowBody(static_cast<std::size_t>(headTime / 0.25) + 4, 's');
    server.setReply("/slow-reply", 200, slowBody);
    server.trickle("/slow-reply", 0.25);
    auto trickled = std::async(std::launch::async, [port = server.port()] {
        RawClient client(port);
        client.send(get("/slow-reply"));
        return client.readReply(slowed(20));
    });

    RawClient slowHead(server.port());
    ASSERT_TRUE(slowHead.send("GET /ping HTTP/1.1\r\n"));
    const auto start = Clock::now();
    bool cut = false;
    // The whole head would take 10 s.
    for (int line = 0; line < 20 && !cut; ++line) {
        cut = slowHead.closedWithin(0.5) || !slowHead.send("X-Line: " + std::to_string(line) + "\r\n");
    }
    EXPECT_TRUE(cut) << "a head sent over 10 s was taken";
    EXPECT_LT(secondsSince(start), headTime + slowed(2.0));

    const std::string reply = trickled.get();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200"));
    EXPECT_TRUE(reply.ends_with(slowBody)) << reply;
}

// A body larger than the server takes is answered 413 before it is read
// whole: no handler ever sees it, nothing of it is kept or counted, and a
// client that declares its length is answered before it has sent it all.
TEST_F(StandInBoundsTest, ARequestLargerThanTheServerTakesIsRefusedBeforeItIsRead)
{
    auto seen = std::make_shared<std::atomic<int>>(0);
    server.handle("POST", "/api/Article/Comment", [seen](const devserver::RecordedRequest&) {
        ++*seen;
        return devserver::Reply{200, R"({"Code":0})"};
    });
    const std::string fifty = std::to_string(50 * 1000 * 1000);
    std::string manyFields;
    for (int i = 0; i < 2'000'000; ++i)
        manyFields += "=&&";
    struct Case {
        const char* name;
        std::string head;
        // Sent after the head; then the reply is read.
        std::string body;
        // Where the client stops short, the reply must come before the
        // server's 5 s time-out of one read, which would refuse it anyway.
        double replyWithin;
    };
    const std::string post = "POST /api/Article/Comment HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string chunk(1024 * 1024, 'x');
    std::string chunked;
    for (std::size_t sent = 0; sent <= DevServer::kMaxBodyBytes; sent += chunk.size())
        chunked += "100000\r\n" + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    const Case cases[] = {
        {"a declared 50 MB, of which 64 KB are sent", post + "Content-Length: " + fifty + "\r\n\r\n",
         std::string(64 * 1024, 'x'), 3.0},
        {"a declared 50 MB waiting for 100 Continue",
         post + "Content-Length: " + fifty + "\r\nExpect: 100-continue\r\n\r\n", "", 3.0},
        {"a chunked body one chunk over the limit", post + "Transfer-Encoding: chunked\r\n\r\n", chunked,
         slowed(10)},
        {"two million empty form fields in 6 MB",
         post + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
             + std::to_string(manyFields.size()) + "\r\n\r\n",
         manyFields, slowed(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        ASSERT_TRUE(client.send(c.head));
        // Sent on a thread of its own: a server that took the whole body in
        // before answering shows as a reply that never comes, not as a hang.
        auto sending = std::async(std::launch::async, [&client, &c] { client.send(c.body); });
        const std::string reply = client.readReply(c.replyWithin);
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 413")) << reply.substr(0, 200);
        EXPECT_TRUE(client.closedWithin(slowed(10)));
        sending.get();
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
        ASSERT_TRUE(client.send(get(c.path)));
        EXPECT_FALSE(client.readReply(slowed(5)).empty());
        const std::string path = std::string(c.path).substr(0, std::string(c.path).find('?'));
        EXPECT_EQ(server.requestCount(path), c.counted);
    }
    // Unknown paths are still kept, within the kept requests' bounds.
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

// Kept requests stay within their byte budget however large each is: the
// oldest go first, the newest is always kept whole.
TEST_F(StandInBoundsTest, TheKeptRequestsStayWithinTheirByteBudget)
{
    server.setReply("/upload", 200, "{}");
    const std::string body(DevServer::kKeptBytes / 8, 'b');
    const std::size_t sent = 12;
    RawClient client(server.port());
    for (std::size_t i = 0; i < sent; ++i) {
        const std::string head = "POST /upload?n=" + std::to_string(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                 + std::to_string(body.size()) + "\r\n\r\n";
        auto sending = std::async(std::launch::async, [&] { client.send(head + body); });
        ASSERT_TRUE(answered(client.readReply(slowed(10))));
        sending.get();
    }
    EXPECT_EQ(server.requestCount("/upload"), sent);
    const auto kept = server.requests();
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), sent);
    std::size_t bytes = 0;
    for (const auto& request : kept)
        bytes += request.bytes();
    EXPECT_LE(bytes, DevServer::kKeptBytes);
    EXPECT_EQ(kept.back().query, "n=" + std::to_string(sent - 1));
    EXPECT_EQ(kept.back().body.size(), body.size());
}

} // namespace
