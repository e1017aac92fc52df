#pragma once

#include <cstdint>
#include <optional>

#include "devserver/RequestFraming.h"

namespace devserver {

// How one reply goes on the wire, as HTTP/1.1 has it (RFC 9110 §6.4.1, §8.6,
// RFC 9112 §6.1, §6.3, §9.3), decided from the request and the reply alone,
// so that no way of sending a reply (whole, cut, trickled, flooded) can break
// a rule of its own:
// - a reply to a HEAD, and a 1xx, 204 or 304, has no body, whatever the
//   handler gave it;
// - a body of a known length is sent with its Content-Length; one of an
//   unknown length chunked to an HTTP/1.1 client, and to an HTTP/1.0 one, which
//   cannot read chunks, as the bytes up to the connection's end;
// - a Content-Length is written for a body, and for a HEAD's reply the length
//   the GET's body would have; never on a 1xx or 204, nor on a 304, whose
//   handler's body is no representation's;
// - the connection stays open only for an HTTP/1.1 request that did not ask to
//   close, a reply that does not, and a body whose end the client can tell.
struct ReplyFraming {
    enum class Body { None, Length, Chunked, UntilClose };

    Body body = Body::None;
    std::optional<std::uint64_t> contentLength;
    bool keepAlive = false;

    bool sendsBody() const { return body != Body::None; }

    // `length` is the body's, when it is known before it is sent; `closes`,
    // whether the server ends the connection after this reply anyway.
    static ReplyFraming of(const RequestHead& request, int status, std::optional<std::uint64_t> length, bool closes);

    // Whether a request waiting to send its body is told "100 Continue": never
    // an HTTP/1.0 one, which must have its Expect ignored (RFC 9110 §10.1.1).
    static bool sendsContinue(const RequestHead& request);
};

} // namespace devserver
