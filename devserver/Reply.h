#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// What the stand-in server answers to one request.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    // Braced so that the common `Reply{status, body}` leaves it empty without a
    // missing-initializer warning.
    std::vector<std::pair<std::string, std::string>> headers{};
    // Bytes the server keeps (an uploaded picture), sent as they are in place
    // of `body`, shared by every request that reads them, never copied.
    std::shared_ptr<const std::string> kept{};

    // The reply's body as text, whichever holds it.
    const std::string& text() const { return kept ? *kept : body; }
};

} // namespace devserver
