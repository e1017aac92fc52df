#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "devserver/DevServer.h"

namespace platform::testing {

// A check of what the stand-in server received waits for it first. A tap, a
// pull or a return may start its request only once an animation or a timer
// is done, and the request may reach the server's threads after the app has
// moved on: waitForRequests() waits only for requests already started. These
// run the main run loop (the virtual clock standing still) until the server
// has received what they name, at most `timeoutSeconds` of real time
// (slowed), and fail naming the path, what they waited for and what the
// server received instead. They return at once when it is there already.
//
// Wait only on a path the server answers itself (a handler, a reply, a fault
// or the sample data's route): only those are counted.

// Until the server has received `count` requests to `path` since its last
// clearRequests():
//     ASSERT_TRUE(receivedRequests(app.server(), "/api/User/QueryAddress", 2));
::testing::AssertionResult receivedRequests(const devserver::DevServer& server, const std::string& path,
                                            std::size_t count, double timeoutSeconds = 10.0);

// Until a request to `path` of which `wanted` holds is among those the server
// keeps; `what` names it in the message (e.g. "Page 2").
::testing::AssertionResult receivedRequest(const devserver::DevServer& server, const std::string& path,
                                           const std::function<bool(const devserver::RecordedRequest&)>& wanted,
                                           const std::string& what, double timeoutSeconds = 10.0);

// A request the app cancelled may still reach the server, and after newer
// ones: it was on the wire already (a list superseding a page it still waits
// for, or asking for its first page twice as it first shows). The server's
// latest request is then not the app's latest question, so a check names the
// request it is about by what it asks, with these.

// Whether a request's query gives `name` the value `value`:
//     latestRequest(app.server(), kSearchPath, asking("Key", "蜂蜜"))
std::function<bool(const devserver::RecordedRequest&)> asking(std::string name, std::string value);

// How many of the requests to `path` that the server keeps `wanted` holds for.
std::size_t keptRequests(const devserver::DevServer& server, const std::string& path,
                         const std::function<bool(const devserver::RecordedRequest&)>& wanted);

// Until the server keeps `count` requests to `path` of which `wanted` holds;
// `what` names them in the message. With a count taken before a step
// (keptRequests), it waits for what that step asked.
::testing::AssertionResult receivedRequests(const devserver::DevServer& server, const std::string& path,
                                            const std::function<bool(const devserver::RecordedRequest&)>& wanted,
                                            const std::string& what, std::size_t count, double timeoutSeconds = 10.0);

// The latest of the requests to `path` of which `wanted` holds among those
// the server keeps, or nothing.
std::optional<devserver::RecordedRequest>
latestRequest(const devserver::DevServer& server, const std::string& path,
              const std::function<bool(const devserver::RecordedRequest&)>& wanted);

} // namespace platform::testing
