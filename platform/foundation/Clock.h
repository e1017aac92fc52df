#pragma once

namespace platform {

// The app's notion of "now", in seconds since the Unix epoch. The runner uses
// the real clock; tests switch to a virtual clock that only moves when the
// harness advances it, firing due timers in order on the way.
class Clock {
public:
    static double now();
    static bool isVirtual();

    // Switches to a virtual clock that starts at `start` (seconds since the epoch).
    static void useVirtual(double start);
    static void useReal();

    // Virtual clock only: moves time forward by `seconds`, running posted work and
    // firing every timer that falls due, in order of its fire date.
    static void advance(double seconds);

    // Monotonic seconds for measuring real elapsed time (time-outs, waits).
    static double monotonic();
};

} // namespace platform
