// A door loop that falls behind, busy or starved of the processor, comes to
// a connection's time after its client has spoken: what the client sent in
// time is read, never taken for silence. This program stands in for the
// system's epoll_pwait2 with one that, once the test asks, holds the thread
// that called it as soon as it has its events, until the test lets it go:
// what comes meanwhile waits for the loop's next turn, as it does behind a
// slow turn.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/epoll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "devserver/BoundedHttpServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"

// Named, as the unity build puts this file beside others with helpers of the same names.
namespace door_late_loop {

// The next thread to take its events is held there until released.
class LoopHold {
public:
    void arm()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = false;
        }
        armed_ = true;
    }
    // Called by whoever took events: holds it if armed.
    void holdIfArmed()
    {
        if (!armed_.exchange(false))
            return;
        std::unique_lock lock(mutex_);
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        held_ = false;
    }
    bool awaitHeld(double seconds)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return held_; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    std::atomic<bool> armed_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

LoopHold loopHold;

// Lets the loop go as the test ends, before its server stops, so that a
// failed check never leaves it held.
struct ReleasedAtEnd {
    ~ReleasedAtEnd() { loopHold.release(); }
};

} // namespace door_late_loop

extern "C" int epoll_pwait2(int epfd, epoll_event* events, int maxevents, const timespec* timeout,
                            const sigset_t* sigmask)
{
    using Real = int (*)(int, epoll_event*, int, const timespec*, const sigset_t*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "epoll_pwait2"));
    const int ready = real(epfd, events, maxevents, timeout, sigmask);
    door_late_loop::loopHold.holdIfArmed();
    return ready;
}

namespace door_late_loop {

using devserver::BoundedHttpServer;
using platform::testing::bodyOf;
using platform::testing::getRequest;
using platform::testing::RawClient;
using platform::testing::slowed;
using Clock = std::chrono::steady_clock;

// A kept-alive connection's next request, sent well within its time while
// the loop is held in a turn, is read and answered when the loop comes to
// that time only after it has passed.
TEST(DoorLateLoopTest, ARequestSentInTimeIsAnsweredWhenTheLoopComesToItsTimeLate)
{
    BoundedHttpServer server(1024, [](devserver::WireRequest& request) {
        devserver::WireReply reply;
        reply.body = request.head.target;
        return reply;
    });
    const ReleasedAtEnd released;
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    RawClient client(port);
    ASSERT_TRUE(client.send(getRequest("/first")));
    ASSERT_EQ(bodyOf(client.readReply(slowed(10))), "/first");
    // Its time to say more runs out at most this long from here.
    const auto due = Clock::now() + BoundedHttpServer::kKeptAliveTime;
    // The loop has long since taken the connection back from the thread that
    // answered, and waits for its next event: a new connection.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    loopHold.arm();
    RawClient other(port);
    ASSERT_TRUE(loopHold.awaitHeld(slowed(5)));
    ASSERT_TRUE(client.send(getRequest("/second")));
    std::this_thread::sleep_until(due + std::chrono::milliseconds(500));
    loopHold.release();
    EXPECT_EQ(bodyOf(client.readReply(slowed(10))), "/second");
    server.stop();
}

} // namespace door_late_loop
