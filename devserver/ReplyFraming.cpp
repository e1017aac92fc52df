/*
 * Derives a reply's framing from the request's method and version and the status. A HEAD's reply
 * of known length keeps its Content-Length but has no body. An HTTP/1.0 request with an unknown
 * length gets a body to the connection's end, and no keep-alive.
 */
#include "devserver/ReplyFraming.h"

namespace devserver {

ReplyFraming ReplyFraming::of(const RequestHead& request, int status, std::optional<std::uint64_t> length, bool closes)
{
    const bool informational = status >= 100 && status < 200;
    const bool statusHasBody = !informational && status != 204 && status != 304;
    ReplyFraming framing;
    if (statusHasBody && request.method != "HEAD")
        framing.body = length ? Body::Length : request.http10 ? Body::UntilClose : Body::Chunked;
    if (framing.body == Body::Length || (request.method == "HEAD" && statusHasBody && length))
        framing.contentLength = length;
    framing.keepAlive = !request.http10 && !request.closes && !closes && framing.body != Body::UntilClose;
    return framing;
}

bool ReplyFraming::sendsContinue(const RequestHead& request)
{
    return request.expectsContinue && !request.http10 && request.hasBody();
}

} // namespace devserver
