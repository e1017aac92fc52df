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
    // and its own path and query; other settings are left out. Throws
    // std::runtime_error when the bundle's settings file cannot be read (or is
    // no JSON object): overrides made without its addresses would leave them,
    // once a later use reads the file, on the outlet's own servers.
    static nlohmann::json pointingAt(const std::string& baseUrl);
};

} // namespace devserver
