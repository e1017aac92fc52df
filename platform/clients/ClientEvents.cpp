/*
 * Keeps one process-wide queue of client events behind a mutex. record appends under the lock and
 * drops the oldest once the queue passes kKept. The readers take the same lock and return copies,
 * so callers never hold references into the queue.
 */
#include "platform/clients/ClientEvents.h"

namespace platform {

ClientEvents& ClientEvents::shared()
{
    static ClientEvents events;
    return events;
}

void ClientEvents::record(const std::string& client, const std::string& call, nlohmann::json args)
{
    std::lock_guard lock(mutex_);
    events_.push_back({client, call, std::move(args)});
    // After a push the size is at most one over the cap, so one pop brings it back to kKept; the
    // 501st record drops the first.
    if (events_.size() > kKept)
        events_.pop_front();
}

std::vector<ClientEvent> ClientEvents::all() const
{
    std::lock_guard lock(mutex_);
    return {events_.begin(), events_.end()};
}

std::vector<ClientEvent> ClientEvents::of(const std::string& client) const
{
    std::lock_guard lock(mutex_);
    std::vector<ClientEvent> out;
    for (const auto& e : events_)
        if (e.client == client)
            out.push_back(e);
    return out;
}

std::vector<std::string> ClientEvents::lines() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : events_)
        out.push_back(e.line());
    return out;
}

void ClientEvents::clear()
{
    std::lock_guard lock(mutex_);
    events_.clear();
}

} // namespace platform
