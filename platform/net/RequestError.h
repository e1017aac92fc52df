#pragma once

#include <string>

namespace platform {

// Why a request failed. Code 0 means it did not fail.
struct RequestError {
    static constexpr int kConnectionFailure = 1;
    static constexpr int kTimedOut = 2;
    static constexpr int kOtherFailure = 3;
    static constexpr int kCancelled = 4;
    static constexpr int kUnableToBuild = 5;
    // The reply was longer than the request's byte limit.
    static constexpr int kTooLarge = 6;

    int code = 0;
    std::string message;
};

} // namespace platform
