#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "devserver/ReplyFraming.h"
#include "devserver/RequestFraming.h"
#include "devserver/WireMessages.h"

namespace devserver {

// The door's rules of HTTP that are not framing (ReplyFraming.h frames every
// reply, RequestFraming.h reads every request): what it will not take of a
// request whose head it has read, and the bytes of a reply's head and of a
// refusal. Pure functions, thread-safe.

// What the server will not take of a request whose head it has read, before
// a byte of its body: a body over `maxBodyBytes` 413, a method no route takes
// 405, a Content-Encoding 415, an Expect other than 100-continue 417, a body
// on a GET, HEAD or OPTIONS 400.
std::optional<Refusal> screen(const RequestHead& head, std::size_t maxBodyBytes);

// The reply's status line and headers, as `framing` has it for its request.
std::string replyHead(const WireReply& reply, const ReplyFraming& framing);

// A refusal in a line of text, framed by the same rule as every other reply:
// `request` is the head it refuses, as far as it was read (none yet: an
// empty one), so a HEAD refused is sent no text.
std::string refusalBytes(const Refusal& refusal, const RequestHead& request);

} // namespace devserver
