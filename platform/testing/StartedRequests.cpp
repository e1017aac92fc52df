#include "platform/testing/StartedRequests.h"

#include <algorithm>
#include <mutex>

#include "platform/net/NetSettings.h"

namespace platform::testing {

namespace {

std::mutex startedMutex;
// Cleared at every install(), so it holds one test's requests.
std::vector<std::string> startedUrls;

} // namespace

void StartedRequests::install()
{
    {
        std::lock_guard lock(startedMutex);
        startedUrls.clear();
    }
    // Added once, and kept for the rest of the process beside any a test adds.
    static const NetSettings::RequestObservation observation = NetSettings::addRequestObserver([](const std::string& url) {
        std::lock_guard lock(startedMutex);
        startedUrls.push_back(url);
    });
}

std::size_t StartedRequests::count()
{
    std::lock_guard lock(startedMutex);
    return startedUrls.size();
}

std::vector<std::string> StartedRequests::since(std::size_t mark)
{
    std::lock_guard lock(startedMutex);
    const auto from = static_cast<std::ptrdiff_t>(std::min(mark, startedUrls.size()));
    return {startedUrls.begin() + from, startedUrls.end()};
}

} // namespace platform::testing
