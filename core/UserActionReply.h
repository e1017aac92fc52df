#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class FormRequest;
}

// The reply to a like, a favourite or a comment post: a JSON object whose
// "Result" is present when the server accepted the action, and whose
// "Message" is shown to the reader either way.
struct UserActionReply {
    // Whether the reply has a "Result" at all (null counts as none).
    bool hasResult = false;
    // "Result" as an integer: a number, a boolean as 0 or 1, or the leading
    // integer of a text; 0 when absent.
    int result = 0;
    std::string message;

    // The reply of a body; nothing when the body is not a JSON object, which
    // no reader may take for an answer.
    static std::optional<UserActionReply> read(std::string_view body);
    // The reply of a finished request; nothing for a server error (a 5xx
    // status), whose body comes from the server's failure and answers nothing,
    // even when it is a JSON object with a message.
    static std::optional<UserActionReply> of(const platform::FormRequest& request);
};
