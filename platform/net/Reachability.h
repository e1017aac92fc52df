#pragma once

#include <string>

namespace platform {

// Whether a host can be reached, and how. There is no phone radio here: the
// status is what the harness or the runner set, Wi-Fi for every host unless told
// otherwise.
class Reachability {
public:
    static constexpr int kNotReachable = 0;
    static constexpr int kViaMobile = 1;
    static constexpr int kViaWiFi = 2;

    static int statusForHost(const std::string& host);
    // Sets the status of every host, dropping the per-host ones.
    static void setStatus(int status);
    static void setStatus(const std::string& host, int status);
    // Back to Wi-Fi for every host.
    static void reset();
};

} // namespace platform
