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
// or the sample data's route): only those are counted. A check that nothing
// reached a path reads receivedNothing() below, for any path.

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

// What the app had started and a server had received at one moment: a check
// that nothing was sent reads only what came after it. Take it before the
// action, when nothing to the path is under way or cancelled on its way:
//     const auto mark = markRequests(app.server());
struct RequestMark {
    std::size_t started = 0;
    std::size_t received = 0;
};
RequestMark markRequests(const devserver::DevServer& server);

// How far receivedNothing() lets the app's own time run past its start, at
// most: see there.
inline constexpr double kAppTimeHorizon = 10.0;

// That no request to `path` of the server (to any path, without one) went out
// since `mark`, answered or not; the message names what went instead:
//     EXPECT_TRUE(receivedNothing(app.server(), "/api/Auth/CheckUserPWD", mark));
// It needs no wait written before it: it lets the app's own time run first.
//
// A request may go out after the app's own time: a delay (postAfter), a
// timer, an animation's end (their durations run on the clock), or a reply
// to one of those. So first, in steps, the work under way is waited for
// (waitForRequests(), which also waits for the detached threads that may
// start one, and the work the replies post), and the clock is moved on to the
// next timer the app has set (RunLoop::nextTimerDate()), which fires it and
// whatever falls due with it; then again, until no timer is left that falls
// within kAppTimeHorizon (10 s) of the check's start, and the work under way
// is done. On the real clock (the runner's) the same steps are waited for.
//
// Why 10 s is enough: every delay the app sets itself is at most 2 s (a
// warning's 2 s, the review form's notice's 1.5 s, a toast's and a list's
// reply or pull end of 1 s, the tip sent 0.75 s after its last look,
// animations of at most 0.8 s, the channel editor's), and the launch advert
// stays the whole seconds its reply says (the sample's 3 s): all of them, and
// chains of a few, fire within it. A timer that repeats for ever (a
// carousel's or a banner's turn every 3 s, a countdown's tick every second,
// the code scanner's line) keeps the run going to 10 s: each ticks at least
// three times on the way, so what a tick sends is seen. Only what lies
// further is not reached, such as a countdown's end (the SMS code's after
// 60 s, a sale's at its date). So the check moves the clock by up to 10 s: a
// test reads what must still show at that moment (a toast, a countdown's
// figure) before the check, or waits its own time after it.
//
// Absence is then read from two sides, neither of which depends on time. The
// HTTP client tells every request it starts, synchronously on the thread that
// starts it (StartedRequests), so once the run loop has settled and the work
// under way is done, a request the app started to the server's origin and
// path is among those, even one cancelled or timed out before it arrived, or
// that will arrive only later. Whatever the app's requests did reach (a
// redirect's next hop among them) the server kept before it answered, so
// every request it kept since the mark, a 404's too, is read as well; only a
// redirect's next hop that was cancelled on its way is seen by neither. A
// marker request would be no barrier: on a connection of its own it may be
// read before a request sent earlier on another.
//
// It fails when the work under way does not end within `timeoutSeconds` (at
// any step), and when the server no longer keeps everything it received since
// the mark (pushed out by later requests, or cleared): it could not tell then.
::testing::AssertionResult receivedNothing(const devserver::DevServer& server, const std::string& path,
                                           const RequestMark& mark, double timeoutSeconds = 10.0);
::testing::AssertionResult receivedNothing(const devserver::DevServer& server, const RequestMark& mark,
                                           double timeoutSeconds = 10.0);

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
