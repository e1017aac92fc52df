#pragma once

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
};

} // namespace devserver
