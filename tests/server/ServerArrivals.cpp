/*
 * Implements the waiting checks on what the server received. The positive checks re-read the
 * requests the server keeps on each try of waitFor until a count or a predicate holds. On timeout
 * they describe what arrived instead with receivedInstead. The absence check first runs the app's
 * time with runAppTime, then reads two sides from a RequestMark taken beforehand. One side is the
 * addresses the HTTP client started since mark.started that match the server's origin and path.
 * The other is the requests the server kept since mark.received.
 */
#include "tests/server/ServerArrivals.h"

#include <algorithm>
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/Url.h"
#include "platform/testing/StartedRequests.h"
#include "platform/testing/Wait.h"

namespace platform::testing {

namespace {

std::string requestLine(const devserver::RecordedRequest& request)
{
    // E.g. "GET /list?page=2"; the "?" appears only with a non-empty query.
    return request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query);
}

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
        // Starts at the last min(8, size) entries: with 20 requests to the path, the last 8 are
        // listed oldest first.
        for (auto it = toPath.end() - static_cast<std::ptrdiff_t>(std::min(kShown, toPath.size())); it != toPath.end(); ++it)
            out << "\n  " << requestLine(*it);
    }
    const auto all = server.requests();
    out << "\nits latest requests to any path (" << all.size() << " kept):";
    // With no requests, min gives 0, the loop below does not run, and " none" is all that is
    // printed.
    if (all.empty())
        out << " none";
    for (auto it = all.end() - static_cast<std::ptrdiff_t>(std::min(kShown, all.size())); it != all.end(); ++it)
        out << "\n  " << requestLine(*it);
    return out.str();
}

// Whether a started address is the server's `path`, or any of its paths for an empty one.
bool startedTo(const std::string& started, const Url& server, const std::string& path)
{
    const auto address = Url::parse(started);
    // An address that does not parse, or has another scheme, host or port, is not counted.
    if (!address || !address->sameOrigin(server))
        return false;
    // The started address's path is percent-decoded before it is compared with `path`.
    return path.empty() || text::percentDecode(address->path()) == path;
}

// Lets the app's own time run, as receivedNothing's header says: the work
// under way done, the clock steps to the next timer the app has set, and
// again, until none is left within kAppTimeHorizon of the start. Answers
// false when the work under way did not end within `timeoutSeconds`.
bool runAppTime(double timeoutSeconds)
{
    auto& loop = RunLoop::main();
    // The horizon is fixed from the start, so a repeating timer keeps the loop going only until
    // its next tick falls after `end`.
    const double end = Clock::now() + kAppTimeHorizon;
    for (;;) {
        // Waited for again on each step, because a timer fired in the previous step may have
        // started new requests.
        if (!waitForRequests(timeoutSeconds))
            return false;
        const double next = loop.nextTimerDate();
        // Written as a negation so that a value which compares false with everything, such as NaN,
        // ends the run just as a timer past `end` does.
        if (!(next <= end))
            return true;
        // The virtual clock is moved on to it; on the real one, it is waited for.
        loop.runFor(std::max(0.0, next - Clock::now()));
    }
}

::testing::AssertionResult nothingSince(const devserver::DevServer& server, const std::string& path,
                                        const RequestMark& mark, double timeoutSeconds)
{
    const std::string what = path.empty() ? server.baseUrl() : path;
    // Runs before either side is read, so requests started by timers are already counted.
    if (!runAppTime(timeoutSeconds))
        return ::testing::AssertionFailure() << "cannot tell whether anything reached " << what << ": the app's work was"
                                             << " still under way after " << slowed(timeoutSeconds) << " s";
    std::vector<std::string> started;
    // If the base URL does not parse, no started address is counted and only the server's side is
    // read.
    const auto origin = Url::parse(server.baseUrl());
    for (const auto& url : StartedRequests::since(mark.started))
        if (origin && startedTo(url, *origin, path))
            started.push_back(url);
    // Empty when the server can no longer account for every request since the mark, which the
    // failure below reports.
    const auto kept = server.requestsSince(mark.received);
    if (!kept)
        return ::testing::AssertionFailure() << "cannot tell whether anything reached " << what
                                             << ": the server no longer keeps every request it received since the mark"
                                             << " (cleared, or pushed out by later ones)";
    std::vector<std::string> received;
    for (const auto& request : *kept)
        if (path.empty() || request.path == path)
            received.push_back(requestLine(request));
    // Passes only when neither side found anything; otherwise each non-empty side is listed in
    // full.
    if (started.empty() && received.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "expected nothing to reach " << what << ", yet";
    if (!started.empty()) {
        failure << " the app started " << started.size() << ":";
        for (const auto& url : started)
            failure << "\n  " << url;
    }
    if (!received.empty()) {
        failure << (started.empty() ? "" : "\nand") << " the server received " << received.size() << ":";
        for (const auto& line : received)
            failure << "\n  " << line;
    }
    return failure;
}

} // namespace

RequestMark markRequests(const devserver::DevServer& server)
{
    // Takes both counts at one moment, so each side later reads only what came after them.
    return {StartedRequests::count(), server.receivedCount()};
}

::testing::AssertionResult receivedNothing(const devserver::DevServer& server, const std::string& path,
                                           const RequestMark& mark, double timeoutSeconds)
{
    return nothingSince(server, path, mark, timeoutSeconds);
}

::testing::AssertionResult receivedNothing(const devserver::DevServer& server, const RequestMark& mark,
                                           double timeoutSeconds)
{
    // An empty path stands for any path of the server.
    return nothingSince(server, {}, mark, timeoutSeconds);
}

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
    // Re-reads the server's kept requests on every try, so a request arriving during the wait is
    // seen.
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
    // Captures its own copies, so the predicate stays valid after the arguments are gone.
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
    // The count is taken again for the message, so it shows how many matched when the wait ended.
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
    // Searching from the back makes the first match the latest one kept.
    const auto found = std::find_if(toPath.rbegin(), toPath.rend(), wanted);
    if (found == toPath.rend())
        return std::nullopt;
    return *found;
}

} // namespace platform::testing
