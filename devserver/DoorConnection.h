#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "devserver/BoundedHttpServer.h"
#include "devserver/ConnectionWriter.h"
#include "devserver/RequestFraming.h"
#include "devserver/TimerSet.h"

namespace devserver {

// A body keeps coming at kLeastBodyRate over any few seconds, not only on
// average since it began: each byte earns its time, but never more than
// kBodyGrace ahead, so a body that stops (whatever it sent before) ends
// within kBodyGrace of its last byte, and one that comes too slowly ends as
// its credit runs out.
class BodyPace {
public:
    using Clock = std::chrono::steady_clock;

    void start(Clock::time_point now) { due_ = now + BoundedHttpServer::kBodyGrace; }
    void took(std::size_t bytes, Clock::time_point now)
    {
        const auto earned = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(bytes) / BoundedHttpServer::kLeastBodyRate));
        due_ = std::min(std::max(due_, now) + earned, now + BoundedHttpServer::kBodyGrace);
    }
    Clock::time_point due() const { return due_; }

private:
    Clock::time_point due_{};
};

// Where a connection is on the list of those that may give way to a new
// one, oldest first (AcceptPolicy.h).
struct WaitingLink {
    WaitingLink* older = nullptr;
    WaitingLink* newer = nullptr;
    bool listed = false;
};

// One client's connection to the door. Its phase says what it waits for;
// the loop changes it in one place (BoundedHttpServer.cpp's `enter`), which
// also sets its timer and its place among the connections that may give way:
//
//   Waiting   for the first byte of a head: a new connection's first, or a
//             kept-alive one's next; it may give way to a new connection
//   Head      for the rest of a head that has begun
//   Body      for the rest of the body, at its pace (a "100 Continue" may be
//             going out meanwhile)
//   Answering its request is with a thread, which owns it meanwhile
//   Holding   its reply is held back until its time
//   Writing   its reply or refusal goes out as the socket takes it
//   Lingering its write side is shut, what the client still sends is dropped
//             for a while, so that the client reads the end before the close
struct DoorConnection : TimerEntry, WaitingLink {
    using Clock = std::chrono::steady_clock;

    enum class Phase { Waiting, Head, Body, Answering, Holding, Writing, Lingering };
    // Who may touch it: the loop, a thread answering it, or no one while it
    // waits to be taken back by the loop (the server's lock guards this).
    enum class Owner { Loop, Thread, Returned };

    int fd = -1;
    int peerPort = 0;
    Phase phase = Phase::Waiting;
    // No request has been read on it yet: its first head is timed from its start.
    bool fresh = true;
    Clock::time_point acceptedAt{};
    // When its phase ends (all but Body's and Writing's, timed below).
    Clock::time_point phaseDue{};
    // When a reply that has gone out in part ends, the client having taken
    // nothing more of it for kWriteTime.
    Clock::time_point writeDue{};
    BodyPace pace;
    // Edge-triggered readiness, as last seen: whether a read may find bytes,
    // whether a write may go.
    bool readable = false;
    bool writable = true;
    // Waits among the connections the loop handles again in its next turn.
    bool posted = false;

    std::size_t served = 0;
    // Bytes read past the request being answered: the next one, sent before
    // this one was answered.
    std::string pending;
    std::optional<HeadReader> head;
    std::optional<ChunkedBody> chunked;
    std::uint64_t bodyLeft = 0;
    // Its body is read into request.body, in memory or on disk (RequestBody.h).
    WireRequest request;
    // The reply being held, and the budget a made one holds from when it is made.
    WireReply reply;
    std::size_t replyCounted = 0;
    // No reply could be made (out of memory): the connection ends.
    bool dropReply = false;
    ConnectionWriter writer;
    std::size_t lingered = 0;

    // Guarded by the server's lock.
    Owner owner = Owner::Loop;
    std::uint32_t missedEvents = 0;
    std::shared_ptr<DoorConnection> nextReturned;
};

} // namespace devserver
