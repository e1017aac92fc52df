#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// One call the app made on an outside client (or one answer the harness gave),
// with its arguments.
struct ClientEvent {
    std::string client;     // "share", "push", "analytics", "wechat", "alipay", "webshop"
    std::string call;       // the operation, e.g. "post"
    nlohmann::json args;    // an object; empty when the call takes nothing

    // "share.post {"platforms":["qq"],...}": one line of the runner's `events` output.
    std::string line() const;
};

} // namespace platform
