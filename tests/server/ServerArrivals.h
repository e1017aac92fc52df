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

} // namespace platform::testing
