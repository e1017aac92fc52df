#include "tests/server/ServerArrivals.h"

#include <algorithm>
#include <sstream>

#include "platform/testing/Wait.h"

namespace platform::testing {

namespace {

// What the server received, for the message of a wait that ran out: the
// requests to the path, then the latest to any path.
std::string receivedInstead(const devserver::DevServer& server, const std::string& path)
{
    constexpr std::size_t kShown = 8;
    std::ostringstream out;
    const auto toPath = server.requestsTo(path);
    out << "the server received " << server.requestCount(path) << " to " << path;
    if (!toPath.empty()) {
        out << ", the latest:";
        for (auto it = toPath.end() - static_cast<std::ptrdiff_t>(std::min(kShown, toPath.size())); it != toPath.end(); ++it)
            out << "\n  " << it->method << " " << it->path << (it->query.empty() ? "" : "?" + it->query);
    }
    const auto all = server.requests();
    out << "\nits latest requests to any path (" << all.size() << " kept):";
    if (all.empty())
        out << " none";
    for (auto it = all.end() - static_cast<std::ptrdiff_t>(std::min(kShown, all.size())); it != all.end(); ++it)
        out << "\n  " << it->method << " " << it->path << (it->query.empty() ? "" : "?" + it->query);
    return out.str();
}

} // namespace

::testing::AssertionResult receivedRequests(const devserver::DevServer& server, const std::string& path,
                                            std::size_t count, double timeoutSeconds)
{
    if (waitFor([&] { return server.requestCount(path) >= count; }, timeoutSeconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << slowed(timeoutSeconds) << " s for " << count
                                         << " request(s) to " << path << ";\n"
                                         << receivedInstead(server, path);
}

::testing::AssertionResult receivedRequest(const devserver::DevServer& server, const std::string& path,
                                           const std::function<bool(const devserver::RecordedRequest&)>& wanted,
                                           const std::string& what, double timeoutSeconds)
{
    const auto arrived = [&] {
        const auto toPath = server.requestsTo(path);
        return std::any_of(toPath.begin(), toPath.end(), wanted);
    };
    if (waitFor(arrived, timeoutSeconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << slowed(timeoutSeconds) << " s for a request to " << path
                                         << " (" << what << ");\n"
                                         << receivedInstead(server, path);
}

std::function<bool(const devserver::RecordedRequest&)> asking(std::string name, std::string value)
{
    return [name = std::move(name), value = std::move(value)](const devserver::RecordedRequest& request) {
        return request.queryValue(name) == value;
    };
}

std::size_t keptRequests(const devserver::DevServer& server, const std::string& path,
                         const std::function<bool(const devserver::RecordedRequest&)>& wanted)
{
    const auto toPath = server.requestsTo(path);
    return static_cast<std::size_t>(std::count_if(toPath.begin(), toPath.end(), wanted));
}

::testing::AssertionResult receivedRequests(const devserver::DevServer& server, const std::string& path,
                                            const std::function<bool(const devserver::RecordedRequest&)>& wanted,
                                            const std::string& what, std::size_t count, double timeoutSeconds)
{
    if (waitFor([&] { return keptRequests(server, path, wanted) >= count; }, timeoutSeconds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << slowed(timeoutSeconds) << " s for " << count
                                         << " request(s) to " << path << " (" << what << "), the server keeps "
                                         << keptRequests(server, path, wanted) << ";\n"
                                         << receivedInstead(server, path);
}

std::optional<devserver::RecordedRequest>
latestRequest(const devserver::DevServer& server, const std::string& path,
              const std::function<bool(const devserver::RecordedRequest&)>& wanted)
{
    const auto toPath = server.requestsTo(path);
    const auto found = std::find_if(toPath.rbegin(), toPath.rend(), wanted);
    if (found == toPath.rend())
        return std::nullopt;
    return *found;
}

} // namespace platform::testing
