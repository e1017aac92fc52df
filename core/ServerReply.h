#pragma once

#include <string_view>

// What the outlet's servers answer a request that changes their state (an
// order, a refund, a comment, a sign-in): a status below 500 and a JSON body,
// as every reply of theirs is. Anything else, a gateway's error page for a
// server that did not answer in time, a server error, a page of some proxy
// on the way or an empty body, tells nothing of whether the change was made:
// such a request then fails with platform::RequestError::kNoReply, and its
// screen shows what it shows for a lost answer and, where it keeps what the
// server holds (the order after a refund), asks the server again. The change
// itself is never sent again.
class ServerReply {
public:
    // Whether the answer is a reply of the outlet's servers: a status below
    // 500 and a text that platform::json::parse reads.
    static bool isReply(int status, std::string_view text);

    // From now on, the HTTP client takes only such answers as replies to the
    // requests that change a server's state (platform::NetSettings::setReplyRule).
    // The launch calls it.
    static void install();
};
