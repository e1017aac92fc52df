#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/RequestError.h"

namespace platform {

// What one transfer came to: a reply, or the error that stopped it.
struct TransferOutcome {
    int statusCode = 0;
    std::string body; // the bytes as they came, copied out of libcurl once
    std::vector<std::pair<std::string, std::string>> headers;
    RequestError error;
    // The address the reply came from, after any redirects.
    std::string url;
};

} // namespace platform
