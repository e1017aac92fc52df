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
// The test environment installs it before every test. It stays a request
// observer whatever a test adds of its own (NetSettings::addRequestObserver
// adds beside it, never in its place), so it sees every request of the test.
class StartedRequests {
public:
    // Forgets what was started; the first call makes it a request observer, for the process.
    static void install();
    // How many requests were started since install(): a mark for since().
    static std::size_t count();
    // The addresses of the requests started since count() answered `mark`.
    static std::vector<std::string> since(std::size_t mark);
};

} // namespace platform::testing
