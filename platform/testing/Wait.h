#pragma once

#include <functional>

namespace platform::testing {

// How many times longer real time runs out in this build. ThreadSanitizer
// makes every thread several times slower, so each wait below, and each
// delay, time-out and deadline a test races against another, is stretched by
// this factor: a test then checks the same thing in every build.
#if defined(__has_feature)
#define QUELMORA_HAS_FEATURE(feature) __has_feature(feature)
#else
#define QUELMORA_HAS_FEATURE(feature) 0
#endif
#if defined(__SANITIZE_THREAD__) || QUELMORA_HAS_FEATURE(thread_sanitizer)
inline constexpr double kSlowdown = 4.0;
#else
inline constexpr double kSlowdown = 1.0;
#endif

// `seconds` of real time as this build takes them.
constexpr double slowed(double seconds)
{
    return seconds * kSlowdown;
}

// Runs the main run loop until `condition` holds; answers false when it still
// does not after `timeoutSeconds` of real time (slowed), so a hang fails the test
// instead of stalling it. The virtual clock does not move meanwhile.
bool waitFor(const std::function<bool()>& condition, double timeoutSeconds = 5.0);

// Whether the app has work under way outside the main thread: an asynchronous
// request outstanding, a detached thread still at work, or a web image still
// being read or decoded.
bool requestsUnderWay();

// Runs the main run loop until no asynchronous request is outstanding, no
// detached thread is still at work, no web image is still being read or
// decoded, and the work their replies posted has run; answers false on a time-out.
bool waitForRequests(double timeoutSeconds = 5.0);

} // namespace platform::testing
