#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// The outcome of a share, sign-in check or revocation: a response code and a
// data object whose first key names the platform concerned.
struct ShareResponse {
    static constexpr int kSuccess = 200;
    static constexpr int kCancelled = 5052;

    int code = 0;
    nlohmann::ordered_json data = nlohmann::ordered_json::object();

    // The first key of the data, or the empty text.
    std::string platform() const { return data.empty() ? std::string() : data.begin().key(); }
};

} // namespace platform
