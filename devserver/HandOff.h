#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "devserver/DoorConnection.h"
#include "devserver/WorkerPool.h"

namespace devserver {

// Who holds each of the door's connections, and the road between the loop
// and the threads that answer requests. A connection is the loop's but from
// dispatch() until the loop takes it back after its thread's handBack(): the
// thread holds it meanwhile, and the loop touches nothing of it but its own
// fields (DoorConnection.h). The loop asks loopHolds(), the one check of who
// holds a connection, before it touches one and after anything that may hand
// it over; an event for one a thread holds is kept until it comes back.
//
// Every handler runs on the pool's threads, never on the loop's. A thread
// that gives a connection back always wakes the loop, so nothing the loop
// waits for (the connection's next request, a listener paused for want of
// one that waits) depends on a timer.
//
// Locks: this one guards each connection's owner and the list of those given
// back; the pool's guards its jobs and threads (WorkerPool.h), the budget's
// its count (ByteBudget.h). None is ever taken while another is held, so
// there is no order among them to keep: dispatch() sets the owner before it
// queues, handBack() queues nothing, and the pool runs jobs and refusals with
// its lock let go.
class HandOff {
public:
    using ConnectionPtr = std::shared_ptr<DoorConnection>;

    HandOff(std::size_t threads, std::size_t mostThreads, WorkerPool::ThreadStarter starter,
            std::function<void()> wakeLoop);

    // On the loop: whether it holds the connection now. When not, `events`
    // (edge-triggered, and so never reported again) are kept for when it does.
    bool loopHolds(DoorConnection& connection, std::uint32_t events = 0);

    // On the loop: hands the connection to a thread that runs `work`, or
    // `refuse` should it get none in time, either of which ends with
    // handBack(). False, the connection still the loop's, when no thread runs
    // and none can start.
    bool dispatch(const ConnectionPtr& connection, std::function<void()> work, std::function<void()> refuse);

    // On the thread that holds it: gives the connection back and wakes the
    // loop. The thread touches it no more. Allocates nothing, so it cannot fail.
    void handBack(const ConnectionPtr& connection);

    // On the loop: takes back every connection given back, oldest first, and
    // runs `resume(connection, missedEvents)` on each, which may hand it over
    // again.
    template <typename Resume>
    void takeBack(Resume resume)
    {
        ConnectionPtr next = takeReturned();
        while (next) {
            ConnectionPtr connection = std::move(next);
            next = std::move(connection->nextReturned);
            resume(connection, std::exchange(connection->missedEvents, 0));
        }
    }

    // Runs the jobs already queued, waits for the running ones, and ends the
    // threads; what they give back meanwhile waits for a last takeBack().
    void stop() { pool_.shutdown(); }

private:
    // The list of those given back, each the loop's again.
    ConnectionPtr takeReturned();
    void setOwner(DoorConnection& connection, DoorConnection::Owner owner);

    WorkerPool pool_;
    const std::function<void()> wakeLoop_;
    std::mutex mutex_;
    // Given back and not yet taken, as a list through the connections
    // themselves: handing one back allocates nothing.
    ConnectionPtr returnedFirst_;
    DoorConnection* returnedLast_ = nullptr;
};

} // namespace devserver
