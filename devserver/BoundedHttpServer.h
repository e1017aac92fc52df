#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace devserver {

class GrowingThreadPool;

// cpp-httplib's server with the work one client can make it do bounded. The
// library gives each connection a thread for as long as the connection lasts
// and bounds each read, never a whole head: a client that sends a header line
// now and then, or a kept-alive client that asks again just before its time
// runs out, holds its thread as long as it likes, and with every thread held
// a new client is never answered. Here:
//
// - threads start as connections need them, up to kMaxThreads, so the few a
//   runner or a test uses cost few and many slow clients still leave some free;
// - a request's head (request line and headers) must be whole within
//   kHeadTime of its first byte, or of the connection's start for its first
//   request; else the connection is closed. A body is read under the library's
//   per-read time-out, and a reply the server sends slowly is never cut;
// - a kept-alive connection waits for its next request at most the keep-alive
//   time-out, and gives way at once when a new connection waits for a thread;
// - a handler that leaves a request's body unread (a refusal before reading
//   it) calls endConnectionAfterReply(): the reply goes out, then the
//   connection ends, since what follows on it is no request.
class BoundedHttpServer : public httplib::Server {
public:
    static constexpr std::size_t kMaxThreads = 128;
    static constexpr std::chrono::seconds kHeadTime{3};
    static constexpr std::chrono::seconds kKeptAliveTime{5};
    static constexpr std::size_t kMaxRequestsPerConnection = 1000;
    static constexpr int kBacklog = 256;

    BoundedHttpServer();

    // Binds `address` on `port` (a free one for 0) and listens; the port, or
    // -1. The library listens with a backlog of 5: a sixth client connecting
    // at once would see its connection dropped and wait a second to try again.
    int bindAndListen(const std::string& address, int port);

    // Called on the thread of the request being answered.
    static void endConnectionAfterReply();

private:
    bool process_and_close_socket(socket_t sock) override;
    // Whether the next request begins on `sock` before the keep-alive time-out,
    // with no new connection waiting for a thread meanwhile.
    bool awaitNextRequest(socket_t sock) const;

    std::atomic<GrowingThreadPool*> pool_{nullptr};
};

} // namespace devserver
