#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

// The settings overrides that send every server address of the app to one
// stand-in server.
class BaseUrlOverrides {
public:
    // For each current setting that is an http or https address, the same
    // address with the scheme, host and port of `baseUrl` ("http://127.0.0.1:PORT")
    // and its own path and query; other settings are left out.
    static nlohmann::json pointingAt(const std::string& baseUrl);
};

} // namespace devserver
