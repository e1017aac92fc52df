#include "platform/testing/Wait.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/FormRequest.h"

namespace platform::testing {

bool waitFor(const std::function<bool()>& condition, double timeoutSeconds)
{
    return RunLoop::main().runUntil(condition, timeoutSeconds);
}

bool waitForRequests(double timeoutSeconds)
{
    // A detached thread may be about to start a request, so it counts as outstanding work.
    bool idle = waitFor([] { return FormRequest::inFlightCount() == 0 && Thread::runningCount() == 0; },
                        timeoutSeconds);
    // Callbacks may have posted follow-up work of their own.
    RunLoop::main().drain();
    return idle;
}

} // namespace platform::testing
