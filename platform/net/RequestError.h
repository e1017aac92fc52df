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
    // The answer to a request that changes the server's state is no reply of
    // the server's (NetSettings::setReplyRule): a gateway's error page, say.
    // Whether the server made the change is unknown, as when the answer is lost.
    static constexpr int kNoReply = 7;

    int code = 0;
    std::string message;
};

} // namespace platform
