#pragma once

#include <sys/epoll.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "devserver/AcceptPolicy.h"
#include "devserver/DoorConnection.h"
#include "devserver/TimerSet.h"

namespace devserver {

// The door's event loop, on a thread of its own: it waits on epoll for its
// listener, its connections and its wake (an eventfd any thread writes), and
// until the earliest deadline of one TimerSet; it accepts connections as its
// AcceptPolicy allows, and trims the allocator's heaps a while after memory
// was let go. It knows nothing of HTTP: what an event, a deadline or a turn
// means for a connection is its Handler's (ConnectionPhases.h), which it asks
// on its own thread and never runs a request's handler on.
//
// A turn: the wait; what threads gave back taken (before any event, so that
// a wake that comes after the take is the next turn's; one wake a turn is
// written, however many threads give a connection back);
// the listener's and connections' events; the connections posted for this
// turn; the deadlines due; the listener paused or read again.
class DoorLoop {
public:
    using Clock = std::chrono::steady_clock;
    using ConnectionPtr = std::shared_ptr<DoorConnection>;

    class Handler {
    public:
        // The state of a connection just accepted (it may throw bad_alloc).
        virtual ConnectionPtr make() = 0;
        // A connection accepted and in the table.
        virtual void opened(const ConnectionPtr& connection, Clock::time_point now) = 0;
        virtual void ready(const ConnectionPtr& connection, std::uint32_t events) = 0;
        // Its time has come: its timer is due, or came before it could be set.
        virtual void due(const ConnectionPtr& connection, Clock::time_point now) = 0;
        // Posted in the last turn, to be handled again.
        virtual void again(const ConnectionPtr& connection) = 0;
        // At the start of each turn: a thread may have given connections back.
        virtual void woken() = 0;
        // It gives way to a new one, or to a process out of descriptors.
        virtual void close(ConnectionPtr connection) = 0;
        // The loop ends: the connections it holds are closed.
        virtual void ended() = 0;

    protected:
        ~Handler() = default;
    };

    DoorLoop() = default;
    ~DoorLoop();
    DoorLoop(const DoorLoop&) = delete;
    DoorLoop& operator=(const DoorLoop&) = delete;

    // Serves `listener` (bound, listening, non-blocking; the loop's from now
    // on) on a thread of its own, within `bound` connections; false when it
    // cannot.
    bool start(int listener, std::size_t bound, Handler& handler);
    // Ends the loop's thread, once Handler::ended() has run on it.
    void stop();
    // Any thread: the loop's next turn begins at once.
    void wake();
    // Any thread: memory was let go, and the heaps are trimmed a while after.
    void trimSoon() { trimWanted_ = true; }
    // The connections it holds open at most; 0 before start().
    std::size_t bound() const { return policy_ ? policy_->bound() : 0; }

    // The rest on the loop's thread alone (or once it has ended).
    // Sets the connection's timer, or cancels it (none). A time that has
    // already come is never set: the connection is handed to Handler::due()
    // in the next turn.
    void time(DoorConnection& connection, std::optional<Clock::time_point> due, Clock::time_point now);
    void post(const ConnectionPtr& connection);
    void waiting(DoorConnection& connection) { policy_->waiting(connection); }
    void notWaiting(DoorConnection& connection) { policy_->notWaiting(connection); }
    // Closes its descriptor and lets go of it: its timer, its place among
    // those that wait, its place in the table. Allocates nothing.
    void forget(DoorConnection& connection);
    // Each connection open.
    template <typename Visit>
    void forEach(Visit visit)
    {
        for (const ConnectionPtr& connection : connections_)
            if (connection)
                visit(ConnectionPtr(connection));
    }

private:
    void run();
    // The events ready within `left` (none: until one is).
    int waitForEvents(std::array<epoll_event, 64>& events, std::optional<Clock::duration> left);
    void acceptSome(Clock::time_point now);
    void runPosted(Clock::time_point now);
    void runDue(Clock::time_point now);
    void updateListening(Clock::time_point now);

    Handler* handler_ = nullptr;
    int listen_ = -1;
    int epoll_ = -1;
    int wake_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    // A wake has been written since the loop last woke: the next one need not be.
    std::atomic<bool> wakePending_{false};
    // Memory was let go since the heaps were last trimmed.
    std::atomic<bool> trimWanted_{false};

    std::optional<AcceptPolicy> policy_;
    std::optional<TimerSet> timers_;
    // The connections by descriptor.
    std::vector<ConnectionPtr> connections_;
    // Connections to handle again in the next turn, and those being handled:
    // two lists with their room made at the start, swapped, so a turn
    // allocates nothing.
    std::vector<ConnectionPtr> posted_;
    std::vector<ConnectionPtr> running_;
    TimerEntry listenTimer_;
    TimerEntry trimTimer_;
    bool listening_ = true;
};

} // namespace devserver
