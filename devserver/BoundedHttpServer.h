#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/RequestFraming.h"

namespace devserver {

// One request as the door took it in: its head, its body whole (a chunked
// one decoded), and the client's port.
struct WireRequest {
    RequestHead head;
    std::string body;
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
    double trickleSeconds = 0;
    std::size_t floodBytes = 0;
    bool floodDeclared = false;
    // The connection ends after this reply.
    bool closes = false;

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

class ByteBudget;
class WorkerPool;

// The stand-in's HTTP/1.1 server, which reads every byte a client sends
// itself, once, strictly (RequestFraming.h), and bounds what one client, and
// all of them together, can make it do:
//
// - one thread reads every connection's heads and bodies as they come, so a
//   slow client holds no thread; a request read whole is answered on one of
//   at most kMaxThreads threads, started as requests need them;
// - a head must be whole within kHeadTime of the connection's start, or of
//   its own first byte on a kept-alive connection; a head that has begun and
//   comes too slowly is answered 408, a connection that says nothing is
//   closed. A head over its bounds is answered 431 the byte it passes them;
// - a body must arrive at kLeastBodyRate after a grace of kBodyGrace from the
//   head's end (a body of 40 MiB has 163 s); else it is answered 408. A body
//   over `maxBodyBytes`, declared in its head or in a chunk's size line, is
//   answered 413 before it is read on. A POST, PUT, PATCH or DELETE without
//   a length has no body; a GET, HEAD or OPTIONS with one is refused 400, a
//   request's Content-Encoding 415, an Expect other than 100-continue 417,
//   another method 405. A Range is never acted on;
// - every body and reply in flight, across all connections, shares
//   kBytesInFlight: a body is counted from its declared length (a chunked
//   one chunk by chunk) and a reply for as long as it is being sent; one
//   that would pass it is answered 503 rather than grow;
// - at most kMaxConnections are open at once: beyond them, an idle kept-alive
//   connection is closed for a new one, and with none idle a new one waits
//   to be accepted;
// - whatever is refused is answered with its own status and "Connection:
//   close", and its connection ends (taking in what the client still sends
//   for up to kLinger first, so that the client reads the refusal): nothing
//   after a refused or unread body is ever read as a request;
// - every reply, however it is sent (whole, cut, trickled, flooded), is
//   framed by one rule (ReplyFraming.h): a HEAD's, a 1xx's, a 204's and a
//   304's carries no body, one of unknown length goes chunked to HTTP/1.1 and
//   until the connection's end to HTTP/1.0, and an HTTP/1.0 request is never
//   told "100 Continue";
// - requests sent one after another without waiting are answered in order;
//   a kept-alive connection waits for its next request at most
//   kKeptAliveTime and serves at most kMaxRequestsPerConnection;
// - a reply is written within kWriteTime of each piece's last progress,
//   else the connection ends; a reply the handler trickles is never cut;
// - a failure to allocate while reading or answering a request ends that
//   request (503), never the process.
class BoundedHttpServer {
public:
    using Handler = std::function<WireReply(WireRequest&)>;

    static constexpr std::size_t kMaxThreads = 128;
    static constexpr std::size_t kMaxConnections = 1024;
    static constexpr std::chrono::seconds kHeadTime{3};
    static constexpr std::chrono::seconds kKeptAliveTime{5};
    static constexpr std::chrono::seconds kBodyGrace{3};
    static constexpr std::chrono::seconds kWriteTime{5};
    static constexpr std::chrono::seconds kLinger{1};
    static constexpr std::size_t kLeastBodyRate = 256 * 1024; // bytes a second
    static constexpr std::size_t kMaxRequestsPerConnection = 1000;
    static constexpr std::size_t kBytesInFlight = 192 * 1024 * 1024;
    static constexpr int kBacklog = 256;

    // A server that takes bodies of at most `maxBodyBytes` and answers each
    // request with `handler`, on the server's threads.
    BoundedHttpServer(std::size_t maxBodyBytes, Handler handler);
    ~BoundedHttpServer();
    BoundedHttpServer(const BoundedHttpServer&) = delete;
    BoundedHttpServer& operator=(const BoundedHttpServer&) = delete;

    // Binds `address` on `port` (a free one for 0), listens and serves until
    // stop(); the port, or -1.
    int start(const std::string& address, int port);
    // Ends every connection, waits for the requests being answered, and
    // returns; a handler's reply after it is dropped.
    void stop();

    // The bytes of bodies and replies in flight now.
    std::size_t bytesInFlight() const;

private:
    class Reactor;

    std::unique_ptr<Reactor> reactor_;
};

} // namespace devserver
