#pragma once

namespace platform {

// Settings of the HTTP client for the whole process.
class NetSettings {
public:
    // Every request time-out is multiplied by this factor (default 1.0), so that
    // tests of time-outs and retries run in a fraction of a second.
    static double timeoutScale();
    static void setTimeoutScale(double scale);
};

} // namespace platform
