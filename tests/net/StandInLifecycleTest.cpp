#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>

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
namespace stand_in_lifecycle {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMiB = 1024 * 1024;

std::string get(const std::string& path, const std::string& more = "")
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + more + "\r\n";
}

std::string headOf(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n\r\n") + 2);
}

double seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

class StandInLifecycleTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server.setReply("/ping", 200, "pong");
    }
};

// The most a socket of this machine's may hold unsent for a reply, as the
// kernel grows its buffer toward it.
std::size_t largestSendBuffer()
{
    std::size_t least = 0, initial = 0, most = 0;
    std::ifstream("/proc/sys/net/ipv4/tcp_wmem") >> least >> initial >> most;
    return std::max<std::size_t>(most, 4 * kMiB);
}

// A client that reads a reply at a steady rate, never faster, on a socket
// whose receive buffer is kept small, so that what it has not read stays
// with the server.
class SteadyReader {
public:
    explicit SteadyReader(int port)
        : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        const int buffer = kBuffer;
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SteadyReader() { ::close(socket_); }
    SteadyReader(const SteadyReader&) = delete;
    SteadyReader& operator=(const SteadyReader&) = delete;

    static constexpr int kBuffer = 64 * 1024;

    bool send(const std::string& bytes)
    {
        return connected_
               && ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    struct Read {
        std::size_t taken = 0;
        // As the reply's head declares it; npos until the head has come.
        std::size_t whole = std::string::npos;
    };

    // Reads one reply at `bytesPerSecond` until it has come whole, the
    // server ends the connection, or `limit` seconds pass.
    Read readReply(std::size_t bytesPerSecond, double limit)
    {
        const auto start = Clock::now();
        std::string head;
        std::size_t taken = 0;
        std::size_t whole = std::string::npos;
        char piece[16 * 1024];
        while (taken < whole && seconds(Clock::now() - start) < limit) {
            const double since = seconds(Clock::now() - start);
            const auto allowed = static_cast<std::size_t>(since * static_cast<double>(bytesPerSecond));
            if (taken >= allowed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            pollfd entry{socket_, POLLIN, 0};
            if (::poll(&entry, 1, 10) <= 0)
                continue;
            const ssize_t got = ::recv(socket_, piece, std::min(sizeof piece, allowed - taken), 0);
            if (got <= 0)
                break;
            taken += static_cast<std::size_t>(got);
            if (whole == std::string::npos) {
                head.append(piece, static_cast<std::size_t>(got));
                const auto end = head.find("\r\n\r\n");
                const auto length = head.find("\r\nContent-Length: ");
                if (end != std::string::npos && (length == std::string::npos || length > end))
                    break;
                if (end != std::string::npos)
                    whole = end + 4 + std::strtoull(head.c_str() + length + 18, nullptr, 10);
            }
        }
        return {taken, whole};
    }

private:
    int socket_;
    bool connected_ = false;
};

// A reply's time to be taken runs from the last bytes its client took, not
// from its start: a client that reads a large reply slowly but steadily, for
// longer than kWriteTime in all, gets it whole.
TEST_F(StandInLifecycleTest, AReplyReadSlowlyButSteadilyArrivesWhole)
{
    constexpr std::size_t kRate = 4 * kMiB;
    // The server still writes for two seconds past kWriteTime, however much
    // of the reply the socket's buffers take off its hands.
    const auto writeTime = std::chrono::duration_cast<std::chrono::seconds>(BoundedHttpServer::kWriteTime).count();
    const std::size_t size = kRate * (writeTime + 2) + largestSendBuffer() + 2 * SteadyReader::kBuffer;
    server.flood("/large", size, true);
    SteadyReader reader(server.port());
    ASSERT_TRUE(reader.send(get("/large")));
    const auto read = reader.readReply(kRate, slowed(3.0 * static_cast<double>(size) / kRate));
    EXPECT_EQ(read.taken, read.whole) << "of a reply of " << size << " bytes";
}

// stop() ends every connection, those whose answer a thread hands back while
// it stops too: a request whose handler still runs when stop() is called,
// and ends during it, has its connection closed once stop() returns, and the
// server keeps none of its descriptors.
TEST(StandInStopTest, AConnectionAnsweredDuringTheStopIsClosed)
{
    auto openDescriptors = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    };
    const std::size_t before = openDescriptors();
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<bool> held{false};
        BoundedHttpServer server(1024, [&](devserver::WireRequest&) {
            held = true;
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return open; });
            devserver::WireReply reply;
            reply.body = "too late";
            return reply;
        });
        const int port = server.start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        RawClient client(port);
        ASSERT_TRUE(client.send(get("/held")));
        ASSERT_TRUE(waitFor([&] { return held.load(); }));
        auto stopping = std::async(std::launch::async, [&] { server.stop(); });
        // The handler is let go once the stop is under way: once the server
        // takes no more connections, or, if it listens until its answers
        // end, after a while; stop() cannot return before.
        waitFor([&] { return !RawClient(port).connected(); }, 1);
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
        stopping.get();
        EXPECT_TRUE(client.closedWithin(slowed(5)));
    }
    EXPECT_TRUE(waitFor([&] { return openDescriptors() <= before; }))
        << openDescriptors() << " open, " << before << " before";
}

// Sends a piece every 20 ms until told to stop or the server hangs up: a
// client that goes on with its body after the server has answered.
class GoingOn {
public:
    explicit GoingOn(RawClient& client)
        : sending_(std::async(std::launch::async, [this, &client] {
            const std::string piece(512, 'x');
            while (!stop_ && client.send(piece))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }))
    {
    }
    ~GoingOn()
    {
        stop_ = true;
        sending_.get();
    }

private:
    std::atomic<bool> stop_{false};
    std::future<void> sending_;
};

// A connection that ends after a refusal or a closing reply takes in what
// the client still sends for kLinger, but its end is sent with the reply: a
// client still sending reads the end before any linger could have run out,
// counted from before it sent its request.
TEST_F(StandInLifecycleTest, TheEndOfAConnectionIsSentWithItsLastReplyNotAfterTheLinger)
{
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        {"a malformed head", "GET\r\n\r\n", "400"},
        {"a body too large, still being sent",
         "POST /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(devserver::DevServer::kMaxBodyBytes + 1)
             + "\r\n\r\n",
         "413"},
        {"a reply to a request that closes", get("/ping", "Connection: close\r\n"), "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        ASSERT_TRUE(client.connected());
        const auto sent = Clock::now();
        ASSERT_TRUE(client.send(c.request));
        std::string bytes;
        Clock::duration ended;
        {
            GoingOn sending(client);
            bytes = client.readUntilClosed(slowed(10));
            ended = Clock::now() - sent;
        }
        EXPECT_TRUE(bytes.starts_with(std::string("HTTP/1.1 ") + c.status + " ")) << bytes;
        EXPECT_NE(headOf(bytes).find("\r\nConnection: close\r\n"), std::string::npos) << bytes;
        EXPECT_LT(ended, BoundedHttpServer::kLinger) << "the end came " << seconds(ended) << " s after the request";
    }
}

// A connection serves kMaxRequestsPerConnection requests exactly: the last
// one's reply says it closes, and nothing after it is answered.
TEST_F(StandInLifecycleTest, AConnectionServesItsMostRequestsExactly)
{
    RawClient client(server.port());
    for (std::size_t i = 1; i <= BoundedHttpServer::kMaxRequestsPerConnection; ++i) {
        ASSERT_TRUE(client.send(get("/ping")));
        const std::string reply = client.readReply(slowed(5));
        ASSERT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << "request " << i << ": " << reply;
        const bool last = i == BoundedHttpServer::kMaxRequestsPerConnection;
        ASSERT_EQ(headOf(reply).find("\r\nConnection: close\r\n") != std::string::npos, last)
            << "request " << i << ": " << reply;
    }
    client.send(get("/ping"));
    EXPECT_EQ(client.readUntilClosed(slowed(5)), "");
    EXPECT_TRUE(client.closedWithin(slowed(5)));
    EXPECT_EQ(server.requestCount("/ping"), BoundedHttpServer::kMaxRequestsPerConnection);
}

} // namespace stand_in_lifecycle
