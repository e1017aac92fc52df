#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clients/ClientEvent.h"

namespace platform {

// The one record of what the app asked of the outside clients, in order, read by
// tests and by the runner's `events` command.
class ClientEvents {
public:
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
    std::vector<ClientEvent> events_;
};

} // namespace platform
