#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/RequestBody.h"
#include "devserver/RequestFraming.h"

namespace devserver {

// One request as the door took it in: its head, its body whole (a chunked
// one decoded; in memory or mapped from its file, RequestBody.h), and the
// client's port.
struct WireRequest {
    RequestHead head;
    RequestBody body;
    int peerPort = 0;
};

// How the server answers one request.
struct WireReply {
    enum class Send {
        Whole,
        // The status, the headers announcing the whole body, and the first
        // half of it; then the connection ends: a reply cut off mid-body.
        Half,
        // The body a byte at a time, `trickleSeconds` apart, its length
        // declared up front.
        Trickle,
        // `floodBytes` bytes of filler, declared or chunked, made a piece at
        // a time, so a flood of any size takes no memory.
        Flood,
        // No reply at all: the connection ends.
        Drop,
    };
    Send send = Send::Whole;
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Bytes the server keeps and shares (an uploaded picture), sent as they
    // are in place of `body`: never copied for a reply, nor counted as bytes
    // in flight, since they are held whether they are sent or not.
    std::shared_ptr<const std::string> kept;
    double trickleSeconds = 0;
    std::size_t floodBytes = 0;
    bool floodDeclared = false;
    // The connection ends after this reply.
    bool closes = false;
    // Held this long before a byte of it goes out, or before `then` is
    // asked, on the door's loop's clock: a held reply holds no thread.
    double holdSeconds = 0;
    // Asked on one of the server's threads once the hold has ended, for the
    // reply to send in place of this one.
    std::function<WireReply()> then;

    // The bytes the reply's body is made of.
    std::string_view bodyBytes() const { return kept ? std::string_view(*kept) : std::string_view(body); }

    // A refusal in a line of text, after which the connection ends: what
    // follows the request on it is no request.
    static WireReply refusal(int status, std::string text)
    {
        WireReply reply;
        reply.status = status;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = std::move(text);
        reply.closes = true;
        return reply;
    }
};

} // namespace devserver
