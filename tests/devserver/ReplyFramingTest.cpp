/*
 * Checks ReplyFraming's two rules by tables. Each case builds a RequestHead through request(),
 * passes it with the case's inputs to ReplyFraming::of or ReplyFraming::sendsContinue, and
 * compares each output field. SCOPED_TRACE names the failing case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "devserver/ReplyFraming.h"

using devserver::ReplyFraming;
using devserver::RequestHead;

namespace {

// Builds a request head with only its method, version and close flag set; every other field keeps
// RequestHead's defaults.
RequestHead request(const std::string& method, bool http10 = false, bool closes = false)
{
    RequestHead head;
    head.method = method;
    head.http10 = http10;
    // An HTTP/1.0 head always counts as closing: request("GET", true) gives closes true though
    // closes defaults to false, which is why every HTTP/1.0 case expects keepAlive false.
    head.closes = closes || http10;
    return head;
}

// Every reply is framed by one rule from the request and the status: which
// replies carry a body, how its end is told, which say their length, and
// which leave the connection open.
TEST(ReplyFramingTest, AReplyIsFramedByItsRequestAndItsStatus)
{
    using Body = ReplyFraming::Body;
    // An empty optional serves both as an input length not known in advance and as an expected
    // contentLength of none.
    constexpr std::optional<std::uint64_t> kUnknown;
    struct Case {
        const char* name;
        RequestHead request;
        int status;
        // length is the reply body's size as given to of, and closes is whether the reply itself
        // closes; body, contentLength and keepAlive are what of must return.
        std::optional<std::uint64_t> length;
        bool closes;
        Body body;
        std::optional<std::uint64_t> contentLength;
        bool keepAlive;
    };
    const Case cases[] = {
        {"a GET's 200", request("GET"), 200, 4, false, Body::Length, 4, true},
        {"an empty 200", request("POST"), 200, 0, false, Body::Length, 0, true},
        {"a 200 of unknown length", request("GET"), 200, kUnknown, false, Body::Chunked, kUnknown, true},
        {"a 200 of unknown length to HTTP/1.0", request("GET", true), 200, kUnknown, false, Body::UntilClose, kUnknown,
         false},
        {"a 200 of known length to HTTP/1.0", request("GET", true), 200, 4, false, Body::Length, 4, false},
        {"a request that asks to close", request("GET", false, true), 200, 4, false, Body::Length, 4, false},
        {"a reply that closes", request("GET"), 200, 4, true, Body::Length, 4, false},
        {"a HEAD's 200", request("HEAD"), 200, 4, false, Body::None, 4, true},
        {"a HEAD's 200 of unknown length", request("HEAD"), 200, kUnknown, false, Body::None, kUnknown, true},
        {"a HEAD's 200 to HTTP/1.0 of unknown length", request("HEAD", true), 200, kUnknown, false, Body::None, kUnknown,
         false},
        {"a HEAD's 404", request("HEAD"), 404, 9, false, Body::None, 9, true},
        {"a HEAD's 204", request("HEAD"), 204, 9, false, Body::None, kUnknown, true},
        {"a 204 with a body", request("GET"), 204, 16, false, Body::None, kUnknown, true},
        {"an empty 204", request("DELETE"), 204, 0, false, Body::None, kUnknown, true},
        {"a 204 of unknown length to HTTP/1.0", request("GET", true), 204, kUnknown, false, Body::None, kUnknown, false},
        {"a 304", request("GET"), 304, 16, false, Body::None, kUnknown, true},
        {"a 304 of unknown length", request("GET"), 304, kUnknown, false, Body::None, kUnknown, true},
        {"a 1xx", request("GET"), 103, 5, false, Body::None, kUnknown, true},
        {"a 503 refusal that closes", request("POST"), 503, 20, true, Body::Length, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status can drop a length the caller knows: a HEAD's 404 with length 9 keeps
        // contentLength 9, but a HEAD's 204 with the same 9 has none, as does each 304 and 1xx
        // case.
        const ReplyFraming framing = ReplyFraming::of(c.request, c.status, c.length, c.closes);
        EXPECT_EQ(framing.body, c.body);
        EXPECT_EQ(framing.contentLength, c.contentLength);
        EXPECT_EQ(framing.keepAlive, c.keepAlive);
    }
}

// "100 Continue" goes only to an HTTP/1.1 request that waits for it with a
// body to send.
TEST(ReplyFramingTest, OnlyAnHttp11RequestWaitingToSendItsBodyIsToldToContinue)
{
    struct Case {
        const char* name;
        bool http10;
        bool expectsContinue;
        // contentLength and chunked describe the request's own body; with 0 and false it has none,
        // so "HTTP/1.1 without a body" is not told to continue.
        std::uint64_t contentLength;
        bool chunked;
        bool continues;
    };
    const Case cases[] = {
        {"HTTP/1.1 with a length", false, true, 5, false, true},
        {"HTTP/1.1 with chunks", false, true, 0, true, true},
        {"HTTP/1.1 without a body", false, true, 0, false, false},
        {"HTTP/1.1 that does not wait", false, false, 5, false, false},
        {"HTTP/1.0", true, true, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a POST that differs only in the three fields set below, so the
        // HTTP/1.0 case differs from the first in its version alone.
        RequestHead head = request("POST", c.http10);
        head.expectsContinue = c.expectsContinue;
        head.contentLength = c.contentLength;
        head.chunked = c.chunked;
        EXPECT_EQ(ReplyFraming::sendsContinue(head), c.continues);
    }
}

} // namespace
