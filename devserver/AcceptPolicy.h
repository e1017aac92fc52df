#pragma once

#include <chrono>
#include <cstddef>

#include "devserver/DoorConnection.h"

namespace devserver {

// Which connections the door takes, and which give way: at most `bound` are
// open; beyond them, the one that has waited longest for a byte (a kept-alive
// connection between requests, or a new one that has said nothing yet) gives
// way to a new one, once the new one has come. Only when none waits does the
// listener stop, and it listens again as soon as one waits or one closes, so
// a new client is never left in the backlog beside connections that could
// give way. A pause (the process out of descriptors) holds the listener for
// a moment. Not thread-safe: the loop's own.
class AcceptPolicy {
public:
    using Clock = std::chrono::steady_clock;

    explicit AcceptPolicy(std::size_t bound)
        : bound_(bound)
    {
    }

    std::size_t bound() const { return bound_; }
    void opened() { ++open_; }
    void closed() { --open_; }
    bool full() const { return open_ >= bound_; }

    // The connection begins, or ends, waiting for a byte.
    void waiting(DoorConnection& connection)
    {
        if (connection.listed)
            return;
        connection.listed = true;
        connection.older = newest_;
        connection.newer = nullptr;
        (newest_ ? newest_->newer : oldest_) = &connection;
        newest_ = &connection;
    }
    void notWaiting(DoorConnection& connection)
    {
        if (!connection.listed)
            return;
        connection.listed = false;
        (connection.older ? connection.older->newer : oldest_) = connection.newer;
        (connection.newer ? connection.newer->older : newest_) = connection.older;
        connection.older = connection.newer = nullptr;
    }

    // The connection that gives way to a new one, or none.
    DoorConnection* givesWay() const { return static_cast<DoorConnection*>(oldest_); }

    void pauseUntil(Clock::time_point until) { pausedUntil_ = until; }
    Clock::time_point pausedUntil() const { return pausedUntil_; }
    // Whether the listener should be read now.
    bool accepts(Clock::time_point now) const { return (!full() || oldest_) && now >= pausedUntil_; }

private:
    const std::size_t bound_;
    std::size_t open_ = 0;
    WaitingLink* oldest_ = nullptr;
    WaitingLink* newest_ = nullptr;
    Clock::time_point pausedUntil_{};
};

} // namespace devserver
