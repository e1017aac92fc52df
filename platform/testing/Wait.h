#pragma once

#include <functional>

namespace platform::testing {

// Runs the main run loop until `condition` holds; answers false when it still
// does not after `timeoutSeconds` of real time, so a hang fails the test
// instead of stalling it. The virtual clock does not move meanwhile.
bool waitFor(const std::function<bool()>& condition, double timeoutSeconds = 5.0);

// Runs the main run loop until no asynchronous request is outstanding, no
// detached thread is still at work, no web image is still being read or
// decoded, and the work their replies posted has run; answers false on a time-out.
bool waitForRequests(double timeoutSeconds = 5.0);

} // namespace platform::testing
