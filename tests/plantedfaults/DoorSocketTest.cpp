// What the stand-in door writes goes out whole through a socket that takes a
// few bytes at a time, or none while it is full, as a socket whose client
// reads slowly or not at all does: its replies, its refusals and its "100
// Continue" alike. This program stands in for the system's send calls with
// ones that, on the sockets of the servers the test names, send at most
// kBytesACall bytes a call, or at most the room the test has left them.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "devserver/BoundedHttpServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"

namespace {

constexpr std::size_t kBytesACall = 7;
// The port whose server's sockets take a few bytes at a time; 0: none.
std::atomic<int> plantedPort{0};

// Servers whose sockets are full, by port: a call on one of their sockets
// takes at most the room left to them, and with none answers EAGAIN, as a
// full socket does. The test makes room as a client that reads would (the
// room makes no event of its own: the client's next bytes wake the door).
struct FullSockets {
    std::size_t room = 0;
    // The calls answered EAGAIN.
    int refused = 0;
};
std::mutex fullMutex;
std::map<int, FullSockets> fullPorts;

int localPort(int fd)
{
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.ss_family != AF_INET)
        return 0;
    return ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
}

// How many of `wanted` bytes a call on `fd` takes (0: EAGAIN).
std::size_t takes(int fd, std::size_t wanted)
{
    if (wanted == 0)
        return 0;
    const int port = localPort(fd);
    if (port == 0)
        return wanted;
    if (port == plantedPort.load())
        wanted = std::min(wanted, kBytesACall);
    std::lock_guard lock(fullMutex);
    const auto full = fullPorts.find(port);
    if (full == fullPorts.end())
        return wanted;
    wanted = std::min(wanted, full->second.room);
    full->second.room -= wanted;
    if (wanted == 0)
        ++full->second.refused;
    return wanted;
}

} // namespace

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags)
{
    using Real = ssize_t (*)(int, const msghdr*, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "sendmsg"));
    std::size_t wanted = 0;
    for (std::size_t i = 0; i < message->msg_iovlen; ++i)
        wanted += message->msg_iov[i].iov_len;
    std::size_t allowed = takes(fd, wanted);
    if (allowed == wanted)
        return real(fd, message, flags);
    if (allowed == 0) {
        errno = EAGAIN;
        return -1;
    }
    // The first `allowed` bytes of the pieces.
    iovec pieces[16];
    std::size_t count = 0;
    for (std::size_t i = 0; i < message->msg_iovlen && allowed > 0 && count < std::size(pieces); ++i) {
        pieces[count] = message->msg_iov[i];
        pieces[count].iov_len = std::min(pieces[count].iov_len, allowed);
        allowed -= pieces[count].iov_len;
        if (pieces[count].iov_len > 0)
            ++count;
    }
    msghdr few = *message;
    few.msg_iov = pieces;
    few.msg_iovlen = count;
    return real(fd, &few, flags);
}

extern "C" ssize_t send(int fd, const void* bytes, std::size_t count, int flags)
{
    using Real = ssize_t (*)(int, const void*, std::size_t, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "send"));
    const std::size_t allowed = takes(fd, count);
    if (count > 0 && allowed == 0) {
        errno = EAGAIN;
        return -1;
    }
    return real(fd, bytes, allowed, flags);
}

namespace {

using devserver::BoundedHttpServer;
using platform::testing::RawClient;
using platform::testing::slowed;
using platform::testing::waitFor;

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

// The sockets of the server on `port` are full, with `room` bytes left in them.
void fill(int port, std::size_t room)
{
    std::lock_guard lock(fullMutex);
    fullPorts[port] = {room, 0};
}

void makeRoom(int port)
{
    std::lock_guard lock(fullMutex);
    fullPorts[port].room = SIZE_MAX;
}

int refusedWrites(int port)
{
    std::lock_guard lock(fullMutex);
    return fullPorts[port].refused;
}

std::string post(std::size_t length, const std::string& more = "")
{
    return "POST /x HTTP/1.1\r\nHost: door\r\nContent-Length: " + std::to_string(length) + "\r\n" + more + "\r\n";
}

BoundedHttpServer::Handler answering()
{
    return [](devserver::WireRequest& request) {
        devserver::WireReply reply;
        reply.body = "answered " + std::to_string(request.body.size());
        return reply;
    };
}

// What the door says itself, a refusal or a "100 Continue", that a full
// socket took only a few bytes of waits whole, and goes out whole, in its
// place before anything after it, once the client reads.
TEST(DoorSocketTest, WhatTheDoorSaysItselfWaitsForAFullSocketAndGoesOutWhole)
{
    BoundedHttpServer server(1024 * 1024, answering());
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    struct Case {
        const char* name;
        std::string request;
        // What the client sends once it reads again: after a refusal, what
        // it had still to send; after a "100 Continue" it has waited for
        // long enough, its body.
        std::string then;
        std::string said;
        // The reply after it, if any.
        std::string after;
    };
    const Case cases[] = {
        {"a refusal", "NOT A REQUEST\r\n\r\n", "more of it", "HTTP/1.1 400 Bad Request\r\n", ""},
        {"a 100 Continue", post(5, "Expect: 100-continue\r\n"), "hello", "HTTP/1.1 100 Continue\r\n\r\n",
         "answered 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(port, kBytesACall);
        RawClient client(port);
        ASSERT_TRUE(client.send(c.request));
        // The socket took a few bytes, and then refused the rest.
        ASSERT_TRUE(waitFor([&] { return refusedWrites(port) > 0; }, slowed(5)));
        makeRoom(port);
        ASSERT_TRUE(client.send(c.then));
        const std::string said = client.readReply(slowed(5));
        EXPECT_TRUE(said.starts_with(c.said) && whole(said)) << "[" << said << "]";
        if (c.after.empty()) {
            EXPECT_NE(said.find("Connection: close\r\n"), std::string::npos);
            EXPECT_TRUE(client.closedWithin(slowed(5)));
        } else {
            EXPECT_EQ(said, c.said);
            const std::string reply = client.readReply(slowed(5));
            EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 OK\r\n") && reply.ends_with(c.after)) << "[" << reply << "]";
        }
    }
    server.stop();
}

// What the door says itself to a client that reads none of it is timed as a
// reply is: the connection ends once the client has taken nothing for the
// write time, not before, and not only when something else ends it (a
// client still sending its body, at its pace, after an unread "100
// Continue"). Both at once, so the check takes one write time.
TEST(DoorSocketTest, WhatTheDoorSaysToAClientThatReadsNothingEndsItsConnectionAfterTheWriteTime)
{
    using Clock = std::chrono::steady_clock;
    BoundedHttpServer server(16 * 1024 * 1024, answering());
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    fill(port, 0);
    const double writeTime = std::chrono::duration<double>(BoundedHttpServer::kWriteTime).count();
    const double most = writeTime + slowed(2.5);
    // How long the connection lasted from the request's sending, until it
    // ended or `most` seconds passed; `piece` is sent every 100 ms meanwhile.
    auto lasted = [&](const std::string& request, const std::string& piece) -> std::optional<double> {
        RawClient client(port);
        const auto sent = Clock::now();
        if (!client.send(request))
            return 0.0;
        auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - sent).count(); };
        while (seconds() < most) {
            if (!piece.empty() && !client.send(piece))
                return seconds();
            if (client.closedWithin(0.1))
                return seconds();
        }
        return std::nullopt;
    };
    auto refused = std::async(std::launch::async, [&] { return lasted("NOT A REQUEST\r\n\r\n", ""); });
    // 640 KiB a second, past the least body rate, and far from its 8 MiB end.
    const auto continued = lasted(post(8 * 1024 * 1024, "Expect: 100-continue\r\n"), std::string(64 * 1024, 'b'));
    const auto refusal = refused.get();
    for (const auto& [name, took] : {std::pair{"a refusal", refusal}, std::pair{"a 100 Continue", continued}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(took) << "the connection still open after " << most << " s";
        if (took) {
            EXPECT_GE(*took, writeTime - 0.5);
        }
    }
    server.stop();
}

} // namespace
