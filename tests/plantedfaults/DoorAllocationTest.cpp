// An allocation that fails anywhere on the stand-in door's own threads (its
// loop, the threads that answer) ends one request at most, never the process,
// and never loses a connection: every descriptor comes back once the clients
// have gone. This program replaces the allocator's operator new with one that
// fails the Nth allocation of the server's threads on demand, and walks N
// over every allocation a small mix of requests makes.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "devserver/BoundedHttpServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"

namespace {

// The allocations left before one fails on a thread that is not the test's;
// negative: none fails.
std::atomic<long> allocationsBeforeFailure{-1};
// How many allocations the server's threads made since the count was set.
std::atomic<long> serverAllocations{0};
thread_local bool testThread = false;

void* allocate(std::size_t size)
{
    if (!testThread) {
        serverAllocations.fetch_add(1, std::memory_order_relaxed);
        if (allocationsBeforeFailure.fetch_sub(1, std::memory_order_relaxed) == 0)
            throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using devserver::BoundedHttpServer;
using platform::testing::getRequest;
using platform::testing::RawClient;
using platform::testing::slowed;
using platform::testing::waitFor;

std::size_t openDescriptors()
{
    std::size_t count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (::readdir(folder))
            ++count;
        ::closedir(folder);
    }
    return count;
}

std::string post(const std::string& path, const std::string& body)
{
    return "POST " + path + " HTTP/1.1\r\nHost: door\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
           + body;
}

// Every kind of work the door does for a client, once: a kept-alive GET and
// its next request sent before the first was answered, a body past what is
// counted free, a "100 Continue", a held reply, a refusal.
void mixOfRequests(int port)
{
    const std::string large(300 * 1024, 'b');
    RawClient kept(port);
    kept.send(getRequest("/a") + getRequest("/b"));
    kept.readReply(slowed(2));
    kept.readReply(slowed(2));
    kept.send(post("/form", large));
    kept.readReply(slowed(2));
    RawClient continued(port);
    continued.send("POST /form HTTP/1.1\r\nHost: door\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
    continued.readReply(slowed(2));
    continued.send("hello");
    continued.readReply(slowed(2));
    RawClient held(port);
    held.send(getRequest("/held"));
    held.readReply(slowed(2));
    RawClient refused(port);
    refused.send("NOT A REQUEST\r\n\r\n");
    refused.readUntilClosed(slowed(2));
}

class DoorOutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { testThread = true; }
    void TearDown() override { allocationsBeforeFailure = -1; }
};

TEST_F(DoorOutOfMemoryTest, AnAllocationThatFailsAnywhereEndsOneRequestAtMost)
{
    BoundedHttpServer server(1024 * 1024, [](devserver::WireRequest& request) {
        devserver::WireReply reply;
        reply.body = "answered " + request.head.target;
        if (request.head.target == "/held")
            reply.holdSeconds = 0.01;
        return reply;
    });
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // How many allocations the mix makes on the server's threads.
    mixOfRequests(port);
    serverAllocations = 0;
    mixOfRequests(port);
    const long made = serverAllocations.load();
    ASSERT_GT(made, 20);
    ASSERT_TRUE(waitFor([&] { return server.bytesInFlight() == 0; }, 10));
    const std::size_t descriptors = openDescriptors();
    for (long failing = 0; failing < made + 10; ++failing) {
        SCOPED_TRACE("the allocation that fails: " + std::to_string(failing));
        allocationsBeforeFailure = failing;
        mixOfRequests(port);
        allocationsBeforeFailure = -1;
        // The door still answers, and every connection the mix made is gone,
        // none held for good by a request that failed.
        RawClient fresh(port);
        fresh.send(getRequest("/fresh"));
        const std::string reply = fresh.readReply(slowed(10));
        ASSERT_TRUE(reply.starts_with("HTTP/1.1 200")) << "[" << reply.substr(0, 300) << "]";
        ASSERT_TRUE(reply.ends_with("answered /fresh"));
    }
    EXPECT_TRUE(waitFor([&] { return openDescriptors() <= descriptors; }, 10))
        << openDescriptors() << " descriptors open, " << descriptors << " before";
    EXPECT_TRUE(waitFor([&] { return server.bytesInFlight() == 0; }, 10));
    server.stop();
}

} // namespace
