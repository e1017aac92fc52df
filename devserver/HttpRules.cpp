/*
 * Applies the HTTP rules that are not framing. screen() checks a read request head in a fixed
 * order and returns the first refusal it finds, and replyHead() builds the status line and header
 * block from a reply and its framing. refusalBytes() turns a Refusal into a whole reply through
 * the same framing and head steps as any other reply.
 */
#include "devserver/HttpRules.h"

#include <utility>
#include <vector>

namespace devserver {

namespace {

const char* reasonOf(int status)
{
    // An unlisted status still gets a reason phrase, so the status line always has three parts;
    // for example, 418 gives "HTTP/1.1 418 Status".
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 417: return "Expectation Failed";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

bool isRoutedMethod(const std::string& method)
{
    return method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "POST" || method == "PUT"
           || method == "PATCH" || method == "DELETE";
}

bool takesNoBody(const std::string& method)
{
    return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

} // namespace

std::optional<Refusal> screen(const RequestHead& head, std::size_t maxBodyBytes)
{
    // The first check that matches wins, so with a 1 MB limit a 2 MB body sent with an unrouted
    // method is refused 413, not 405.
    if (head.contentLength > maxBodyBytes)
        return Refusal{413, "request too large"};
    if (!isRoutedMethod(head.method))
        return Refusal{405, "no route takes this method"};
    // The app sends its bodies as they are; nothing here inflates one.
    if (head.count("Content-Encoding") > 0)
        return Refusal{415, "a request body is taken without a content coding"};
    // An Expect header passes only when the head reader has marked the request as expecting
    // 100-continue.
    if (head.count("Expect") > 0 && !head.expectsContinue)
        return Refusal{417, "only 100-continue is expected"};
    if (head.hasBody() && takesNoBody(head.method))
        return Refusal{400, "a " + head.method + " has no body"};
    return std::nullopt;
}

std::string replyHead(const WireReply& reply, const ReplyFraming& framing)
{
    std::vector<std::pair<std::string, std::string>> headers;
    // Headers go out in this order: Content-Type, then the reply's own headers, then the framing's
    // Transfer-Encoding, Content-Length and Connection.
    if (!reply.contentType.empty())
        headers.emplace_back("Content-Type", reply.contentType);
    for (const auto& header : reply.headers)
        headers.push_back(header);
    if (framing.body == ReplyFraming::Body::Chunked)
        headers.emplace_back("Transfer-Encoding", "chunked");
    if (framing.contentLength)
        headers.emplace_back("Content-Length", std::to_string(*framing.contentLength));
    if (!framing.keepAlive)
        headers.emplace_back("Connection", "close");
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}

std::string refusalBytes(const Refusal& refusal, const RequestHead& request)
{
    WireReply reply = WireReply::refusal(refusal.status, refusal.text);
    // Only a 405 lists the allowed methods, the same seven that isRoutedMethod() accepts.
    if (refusal.status == 405)
        reply.headers.emplace_back("Allow", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
    const ReplyFraming framing = ReplyFraming::of(request, reply.status, reply.body.size(), reply.closes);
    // The framing decides whether the text is sent at all, so a refused HEAD gets only the head.
    return replyHead(reply, framing) + (framing.sendsBody() ? reply.body : std::string());
}

} // namespace devserver
