/*
 * Tracks each connection's owner under one mutex as it goes from the loop to a pool thread and
 * back. dispatch() marks it the thread's before queueing, and handBack() marks it Returned and
 * chains it onto an intrusive list. takeReturned() hands the loop that whole list with each entry
 * made the loop's again, and the wake callback runs only after the lock is let go.
 */
#include "devserver/HandOff.h"

#include <new>

namespace devserver {

using Owner = DoorConnection::Owner;

HandOff::HandOff(std::size_t threads, std::size_t mostThreads, WorkerPool::ThreadStarter starter,
                 std::function<void()> wakeLoop)
    : pool_(threads, std::move(starter), WorkerPool::Limits{.hardLimit = mostThreads})
    , wakeLoop_(std::move(wakeLoop))
{
}

bool HandOff::loopHolds(DoorConnection& connection, std::uint32_t events)
{
    {
        std::lock_guard lock(mutex_);
        // Only the owner is read under the lock, so the events a thread-held connection misses are
        // OR-ed together until takeBack() clears them.
        if (connection.owner == Owner::Loop)
            return true;
    }
    // The loop's own field: no thread reads it.
    connection.missedEvents |= events;
    return false;
}

void HandOff::setOwner(DoorConnection& connection, Owner owner)
{
    std::lock_guard lock(mutex_);
    connection.owner = owner;
}

bool HandOff::dispatch(const ConnectionPtr& connection, std::function<void()> work, std::function<void()> refuse)
{
    // The thread's before it can start: one that answers at once gives back
    // a connection it held.
    setOwner(*connection, Owner::Thread);
    bool queued = false;
    try {
        // A refused enqueue and a failed allocation both give the connection back to the loop, so
        // a false return means the loop may still touch it.
        queued = pool_.enqueue(std::move(work), std::move(refuse));
    } catch (const std::bad_alloc&) {
        queued = false;
    }
    if (!queued)
        setOwner(*connection, Owner::Loop);
    return queued;
}

void HandOff::handBack(const ConnectionPtr& connection)
{
    {
        std::lock_guard lock(mutex_);
        connection->owner = Owner::Returned;
        // Appending at the tail keeps the list oldest first, as takeBack() expects; an empty list
        // starts at returnedFirst_.
        if (returnedLast_)
            returnedLast_->nextReturned = connection;
        else
            returnedFirst_ = connection;
        returnedLast_ = connection.get();
    }
    wakeLoop_();
}

HandOff::ConnectionPtr HandOff::takeReturned()
{
    std::lock_guard lock(mutex_);
    for (DoorConnection* c = returnedFirst_.get(); c; c = c->nextReturned.get())
        c->owner = Owner::Loop;
    returnedLast_ = nullptr;
    return std::move(returnedFirst_);
}

} // namespace devserver
