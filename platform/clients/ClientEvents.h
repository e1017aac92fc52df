#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clients/ClientEvent.h"

namespace platform {

// The one record of what the app asked of the outside clients, in order, read by
// tests and by the runner's `events` command. It keeps the latest kKept events:
// the analytics client alone records some sixteen for every article read, so a
// long run would otherwise grow the record without end.
class ClientEvents {
public:
    static constexpr std::size_t kKept = 500;

    static ClientEvents& shared();

    void record(const std::string& client, const std::string& call,
                nlohmann::json args = nlohmann::json::object());

    std::vector<ClientEvent> all() const;
    // The events of one client, in order.
    std::vector<ClientEvent> of(const std::string& client) const;
    std::vector<std::string> lines() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<ClientEvent> events_;
};

} // namespace platform
