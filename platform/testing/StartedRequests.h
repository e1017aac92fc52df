#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::testing {

// The address of every request the app started, in the order started, as the
// HTTP client tells it on the thread that starts it (NetSettings' request
// observer), before anything goes out. A request to a server that refuses
// the connection, one the app cancelled before it arrived, one a time-out
// gave up on: each is here though no server received it. Redirects the
// client follows are not; the address a request was started with is.
//
// The test environment installs it before every test; it is the process's
// one request observer, so a test reads it instead of setting its own.
class StartedRequests {
public:
    // Forgets what was started and becomes the request observer.
    static void install();
    // How many requests were started since install(): a mark for since().
    static std::size_t count();
    // The addresses of the requests started since count() answered `mark`.
    static std::vector<std::string> since(std::size_t mark);
};

} // namespace platform::testing
