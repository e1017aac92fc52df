#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace devserver {

class GrowingThreadPool;
class ConnectionStream;

// cpp-httplib's server with the work one client can make it do bounded. The
// library gives each connection a thread for as long as the connection lasts
// and bounds each read, never a whole head or body, nor their size: a client
// that sends a header line now and then, a body a byte at a time, or a
// kept-alive client that asks again just before its time runs out, holds its
// thread as long as it likes, and with every thread held a new client is
// never answered. Here:
//
// - threads start as connections need them, up to kMaxThreads, so the few a
//   runner or a test uses cost few and many slow clients still leave some free;
// - a request's head (request line and headers) must be whole within
//   kHeadTime of its first byte, or of the connection's start for its first
//   request; else the connection is closed. A head line (the request line or
//   a header) over HeadMeter::kMaxLineBytes, a head over HeadMeter::kMaxBytes
//   or of more than HeadMeter::kMaxHeaderLines headers is answered 431 the
//   byte it passes (see RequestFraming.h);
// - a body must arrive at kLeastBodyRate after a grace of kBodyGrace from
//   the head's end (a body of 40 MiB has 163 s); else it is answered 408.
//   A body over the limit given, declared in its head or in a chunk's size
//   line, or sent without either, is answered 413 before it is read on, for
//   every method. A method the library routes to no handler (PRI, TRACE,
//   CONNECT) is answered 405 before its body is read; a body the library
//   leaves unread (a GET's) ends the connection after the reply;
// - a reply the server sends slowly is never cut;
// - requests sent one after another without waiting (pipelined) are answered
//   in order; a kept-alive connection waits for its next request at most the
//   keep-alive time-out, and gives way at once when a new connection waits
//   for a thread;
// - a handler that leaves a request's body unread (a refusal before reading
//   it) calls endConnectionAfterReply(): the reply goes out, then the
//   connection ends, since what follows on it is no request.
//
// The library's own connection loop is replaced (process_and_close_socket);
// what it did is kept: the read, write and keep-alive time-outs and the count
// of requests a connection may make, as set on the server, "Connection:
// close" and HTTP/1.0 (process_request's), and a socket closed at the end.
class BoundedHttpServer : public httplib::Server {
public:
    static constexpr std::size_t kMaxThreads = 128;
    static constexpr std::chrono::seconds kHeadTime{3};
    static constexpr std::chrono::seconds kKeptAliveTime{5};
    static constexpr std::chrono::seconds kBodyGrace{3};
    static constexpr std::size_t kLeastBodyRate = 256 * 1024; // bytes a second
    static constexpr std::size_t kMaxRequestsPerConnection = 1000;
    static constexpr int kBacklog = 256;

    // A server that takes bodies of at most `maxBodyBytes`.
    explicit BoundedHttpServer(std::size_t maxBodyBytes);

    // Binds `address` on `port` (a free one for 0) and listens; the port, or
    // -1. The library listens with a backlog of 5: a sixth client connecting
    // at once would see its connection dropped and wait a second to try again.
    int bindAndListen(const std::string& address, int port);

    // Called on the thread of the request being answered.
    static void endConnectionAfterReply();

private:
    bool process_and_close_socket(socket_t sock) override;
    // Whether the next request begins on the connection before the keep-alive
    // time-out, with no new connection waiting for a thread meanwhile.
    bool awaitNextRequest(const ConnectionStream& stream) const;
    // Refuses, before its body is read, what the server will not take.
    HandlerResponse screenBody(const httplib::Request& request, httplib::Response& response) const;

    const std::size_t maxBodyBytes_;
    std::atomic<GrowingThreadPool*> pool_{nullptr};
};

} // namespace devserver
