// What the stand-in door writes goes out whole through a socket that takes a
// few bytes at a time, as a full one does: its replies, its refusals and its
// "100 Continue" alike. This program stands in for the system's send calls
// with ones that, on the sockets of the server the test names, send at most
// kBytesACall bytes a call.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "devserver/BoundedHttpServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"

namespace {

constexpr std::size_t kBytesACall = 7;
// The port whose server's sockets take a few bytes at a time; 0: none.
std::atomic<int> plantedPort{0};

bool planted(int fd)
{
    const int port = plantedPort.load();
    if (port == 0)
        return false;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.ss_family != AF_INET)
        return false;
    return ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port) == port;
}

} // namespace

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags)
{
    using Real = ssize_t (*)(int, const msghdr*, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "sendmsg"));
    if (!planted(fd))
        return real(fd, message, flags);
    for (std::size_t i = 0; i < message->msg_iovlen; ++i) {
        if (message->msg_iov[i].iov_len == 0)
            continue;
        iovec piece = message->msg_iov[i];
        piece.iov_len = std::min(piece.iov_len, kBytesACall);
        msghdr few = *message;
        few.msg_iov = &piece;
        few.msg_iovlen = 1;
        return real(fd, &few, flags);
    }
    return real(fd, message, flags);
}

extern "C" ssize_t send(int fd, const void* bytes, std::size_t count, int flags)
{
    using Real = ssize_t (*)(int, const void*, std::size_t, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "send"));
    return real(fd, bytes, planted(fd) ? std::min(count, kBytesACall) : count, flags);
}

namespace {

using devserver::BoundedHttpServer;
using platform::testing::RawClient;
using platform::testing::slowed;

// A reply whose body is as long as its head says.
bool whole(const std::string& reply)
{
    const auto end = reply.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    const auto at = reply.find("Content-Length: ");
    if (at == std::string::npos || at > end)
        return reply.size() == end + 4;
    return reply.size() == end + 4 + std::stoul(reply.substr(at + 16));
}

TEST(DoorSocketTest, EverythingTheDoorWritesGoesOutWholeThroughASocketThatTakesAFewBytesAtATime)
{
    const std::string body(2000, 'r');
    BoundedHttpServer server(1024 * 1024, [&](devserver::WireRequest&) {
        devserver::WireReply reply;
        reply.body = body;
        return reply;
    });
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    plantedPort = port;
    const std::string get = "GET /x HTTP/1.1\r\nHost: door\r\n\r\n";
    {
        SCOPED_TRACE("a reply");
        RawClient client(port);
        ASSERT_TRUE(client.send(get));
        const std::string reply = client.readReply(slowed(10));
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 OK\r\n") && whole(reply) && reply.ends_with(body))
            << reply.size() << " bytes: " << reply.substr(0, 100);
    }
    {
        SCOPED_TRACE("a refusal behind a reply");
        RawClient client(port);
        ASSERT_TRUE(client.send(get + "NOT A REQUEST\r\n\r\n"));
        const std::string reply = client.readReply(slowed(10));
        EXPECT_TRUE(whole(reply) && reply.ends_with(body)) << reply.size() << " bytes";
        const std::string refusal = client.readReply(slowed(10));
        EXPECT_TRUE(refusal.starts_with("HTTP/1.1 400 Bad Request\r\n") && whole(refusal))
            << "[" << refusal << "]";
        EXPECT_NE(refusal.find("Connection: close\r\n"), std::string::npos);
        EXPECT_TRUE(client.closedWithin(slowed(5)));
    }
    {
        SCOPED_TRACE("a 100 Continue, then the reply");
        RawClient client(port);
        ASSERT_TRUE(client.send("POST /x HTTP/1.1\r\nHost: door\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n"));
        EXPECT_EQ(client.readReply(slowed(10)), "HTTP/1.1 100 Continue\r\n\r\n");
        ASSERT_TRUE(client.send("hello"));
        const std::string reply = client.readReply(slowed(10));
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 OK\r\n") && whole(reply) && reply.ends_with(body))
            << reply.size() << " bytes: " << reply.substr(0, 100);
    }
    plantedPort = 0;
    server.stop();
}

} // namespace
