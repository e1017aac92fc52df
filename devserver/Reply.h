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
    std::vector<std::pair<std::string, std::string>> headers;
};

} // namespace devserver
