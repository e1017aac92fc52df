#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "devserver/WireMessages.h"

namespace devserver {

// The stand-in's HTTP/1.1 server, which reads every byte a client sends
// itself, once, strictly (RequestFraming.h), and bounds what one client, and
// all of them together, can make it do, without ever rationing a small
// request:
//
// - one thread, the loop, reads every connection's heads and bodies as they
//   come, and holds and writes every reply as the socket takes it, so a slow
//   client, one that reads nothing, and a reply held back hold no thread; it
//   sleeps until its next deadline (one timer set, never set at a time that
//   has come), never sweeping, and runs no handler. A request read whole is
//   answered on a thread of a WorkerPool (WorkerPool.h: started as requests
//   need them up to kMaxThreads, ended when idle, one more for a request
//   queued behind threads that all wait, and a request that gets none in
//   time answered 503), which holds the connection until it gives it back
//   and wakes the loop (HandOff.h: one holder at a time, asked in one
//   place). The thread that made a reply the client can take at once writes
//   it itself, through the same writer;
// - everything written on a connection, replies, refusals and a "100
//   Continue" alike, goes out through its one writer (ConnectionWriter.h):
//   whole and in order as the socket takes it, or the connection ends;
// - a head must be whole within kHeadTime of the connection's start, or of
//   its own first byte on a kept-alive connection; a head that has begun and
//   comes too slowly is answered 408, a connection that says nothing is
//   closed. A head over its bounds is answered 431 the byte it passes them.
//   A time the loop comes to late (a busy turn) is judged on what the socket
//   holds by then, never on events not yet taken: a request sent in time is
//   read;
// - a body must keep coming at kLeastBodyRate over any few seconds: each
//   byte earns its time, never more than kBodyGrace ahead, so a body that
//   stops ends within kBodyGrace of its last byte, whatever it sent before
//   (DoorConnection.h's BodyPace); it is answered 408. A body
//   over `maxBodyBytes`, declared in its head or in a chunk's size line, is
//   answered 413 before it is read on. A POST, PUT, PATCH or DELETE without
//   a length has no body; a GET, HEAD or OPTIONS with one is refused 400, a
//   request's Content-Encoding 415, an Expect other than 100-continue 417,
//   another method 405. A Range is never acted on;
// - a body is held in memory up to RequestBody::kInMemoryBytes, a larger
//   one in an unnamed temporary file, mapped for the handler once whole
//   (RequestBody.h): memory holds no more of any body than that. The disk
//   bodies' files take, across all connections and the kept requests that
//   still hold a body, is bounded by kBodyBytesOnDisk, counted as it is
//   written, never from what a head declares; a body the bound cannot hold
//   now, or that gets no file, is answered 503;
// - the memory replies hold in flight, across all connections, is bounded by
//   kBytesInFlight, counted from when a reply is made for its request until
//   it has gone. A made reply within 128 KiB counts nothing, so a request of
//   the app's is answered whatever others hold; a larger one the budget
//   cannot hold now is answered 503. What bodies and replies hold uncounted
//   is thus at most 256 KiB a connection, and what they let go goes back to
//   the system (large blocks mapped apart, the heaps trimmed after a burst).
//   Kept bytes a reply shares (WireReply::kept) are sent from where they are
//   kept, never copied, and count nothing;
// - at most maxConnections() are open at once (kMaxConnections, within the
//   process's descriptors less a share kept for the rest of the process):
//   beyond them, or when the process has no descriptor for one more, the
//   connection that has waited longest for a byte gives way to a new one
//   (AcceptPolicy.h), and with none waiting a new one waits to be accepted,
//   until one waits or ends;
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
// - a reply ends when its client has taken nothing of it for kWriteTime
//   (its own connection's time, never anyone else's); a reply the handler
//   trickles is never cut;
// - a failure to allocate while reading or answering a request ends that
//   request (503), never the process; so does a handler that throws (500).
//
// Its parts: the loop (DoorLoop.h: epoll, the wake, timers, accepting; no
// HTTP), a connection's phases and what moves it from one to the next
// (DoorConnection.h, ConnectionPhases.h, with RequestIntake.cpp reading a
// request), the hand-off between the loop and the threads (HandOff.h), the
// rules of HTTP (HttpRules.h, ReplyFraming.h, RequestFraming.h), what goes
// out (ConnectionWriter.h, ReplyBytes.h) and the bound of connections
// (DescriptorBound.h, AcceptPolicy.h).
class BoundedHttpServer {
public:
    using Handler = std::function<WireReply(WireRequest&)>;
    // Starts a thread running its work, or throws std::system_error when the
    // process cannot; a test hands one that runs out.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;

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
    // Room for a client's dozen bodies of 16 MiB coming slowly beside an
    // honest news tip of 85 MB and the kept requests' bodies (at most
    // DevServer::kKeptDiskBytes).
    static constexpr std::size_t kBodyBytesOnDisk = 512 * 1024 * 1024;
    static constexpr int kBacklog = 256;

    // A server that takes bodies of at most `maxBodyBytes` and answers each
    // request with `handler`, on the server's threads; its bodies' files take
    // at most `bodyBytesOnDisk` (a test hands a small one).
    BoundedHttpServer(std::size_t maxBodyBytes, Handler handler, ThreadStarter starter = {},
                      std::size_t bodyBytesOnDisk = kBodyBytesOnDisk);
    ~BoundedHttpServer();
    BoundedHttpServer(const BoundedHttpServer&) = delete;
    BoundedHttpServer& operator=(const BoundedHttpServer&) = delete;

    // Binds `address` on `port` (a free one for 0), listens and serves until
    // stop(); the port, or -1. It may raise the process's soft limit of
    // descriptors toward the hard one, as far as its connections need.
    int start(const std::string& address, int port);
    // Ends every connection, waits for the requests being answered, and
    // returns; a handler's reply after it is dropped.
    void stop();

    // The bytes of replies in flight now, as the budget counts them.
    std::size_t bytesInFlight() const;
    // The bytes bodies' files take on disk now, kept ones included.
    std::size_t bodyBytesOnDisk() const;
    // The connections it holds open at most, as start() found the process's
    // descriptors.
    std::size_t maxConnections() const;

private:
    struct Parts;

    std::unique_ptr<Parts> parts_;
};

} // namespace devserver
