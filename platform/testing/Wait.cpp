#include "platform/testing/Wait.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/WebImageManager.h"

namespace platform::testing {

bool waitFor(const std::function<bool()>& condition, double timeoutSeconds)
{
    return RunLoop::main().runUntil(condition, slowed(timeoutSeconds));
}

bool requestsUnderWay()
{
    // A detached thread may be about to start a request, so it counts as
    // outstanding work; so does a picture still being read or decoded.
    return FormRequest::inFlightCount() != 0 || Thread::runningCount() != 0
           || WebImageManager::shared().pendingCount() != 0;
}

bool waitForRequests(double timeoutSeconds)
{
    bool idle = waitFor([] { return !requestsUnderWay(); }, timeoutSeconds);
    // Callbacks may have posted follow-up work of their own.
    RunLoop::main().drain();
    return idle;
}

} // namespace platform::testing
