#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "devserver/ConnectionWriter.h"
#include "devserver/RequestFraming.h"
#include "devserver/TimerSet.h"
#include "devserver/WireMessages.h"

namespace devserver {

// A body keeps coming at `leastRate` bytes a second over any few seconds,
// not only on average since it began: each byte earns its time, but never
// more than `grace` ahead, so a body that stops (whatever it sent before)
// ends within `grace` of its last byte, and one that comes too slowly ends as
// its credit runs out.
class BodyPace {
public:
    using Clock = std::chrono::steady_clock;

    BodyPace(std::size_t leastRate, Clock::duration grace)
        : leastRate_(leastRate)
        , grace_(grace)
    {
    }

    void start(Clock::time_point now) { due_ = now + grace_; }
    void took(std::size_t bytes, Clock::time_point now)
    {
        const auto earned = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(bytes) / static_cast<double>(leastRate_)));
        due_ = std::min(std::max(due_, now) + earned, now + grace_);
    }
    Clock::time_point due() const { return due_; }

private:
    std::size_t leastRate_;
    Clock::duration grace_;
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
// the door changes it in one place (ConnectionPhases::enter), which also
// sets its timer (by timerOf below) and its place among the connections that
// may give way:
//
//   Waiting   for the first byte of a head: a new connection's first, or a
//             kept-alive one's next; it may give way to a new connection
//   Head      for the rest of a head that has begun
//   Body      for the rest of the body, at its pace (a "100 Continue" may be
//             going out meanwhile)
//   Answering its request is with a thread, which holds it meanwhile
//   Holding   its reply is held back until its time
//   Writing   its reply or refusal goes out as the socket takes it
//   Lingering its write side is shut, what the client still sends is dropped
//             for a while, so that the client reads the end before the close
struct DoorConnection : TimerEntry, WaitingLink {
    using Clock = std::chrono::steady_clock;

    enum class Phase { Waiting, Head, Body, Answering, Holding, Writing, Lingering };
    // Who may touch it: the loop, a thread answering it, or no one while it
    // waits to be taken back by the loop (HandOff.h, whose lock guards this).
    enum class Owner { Loop, Thread, Returned };

    explicit DoorConnection(BodyPace bodyPace)
        : pace(bodyPace)
    {
    }

    // The loop's own, whoever holds the rest: its timer (TimerEntry), its
    // place among those that may give way (WaitingLink), and these.
    // Handled again in the loop's next turn (more to read or write).
    bool posted = false;
    // Its time came before its timer could be set: its end is acted on in
    // the loop's next turn.
    bool timeUp = false;
    // Edge-triggered events that came while a thread held it.
    std::uint32_t missedEvents = 0;

    // Set as it is accepted, and -1 once it is closed: read by whoever holds
    // it, written only by the loop.
    int fd = -1;
    int peerPort = 0;

    // The rest is its holder's: the loop's, or while Answering its thread's.
    Phase phase = Phase::Waiting;
    // No request has been read on it yet: its first head is timed from its start.
    bool fresh = true;
    Clock::time_point acceptedAt{};
    // When its phase ends (all but Body's and Writing's, timed below).
    Clock::time_point phaseDue{};
    // When a reply that has gone out in part ends, the client having taken
    // nothing more of it for its write time.
    Clock::time_point writeDue{};
    BodyPace pace;
    // Edge-triggered readiness, as last seen: whether a read may find bytes,
    // whether a write may go.
    bool readable = false;
    bool writable = true;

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

    // Guarded by the hand-off's lock.
    Owner owner = Owner::Loop;
    std::shared_ptr<DoorConnection> nextReturned;
};

// What a connection's timer does when its time comes.
enum class TimerEnd {
    Close,      // a connection that said nothing, a linger over, a reply whose client took nothing for its time
    RefuseHead, // 408: the head came too slowly
    RefuseBody, // 408: the body stopped, or came too slowly
    Reply,      // a held reply's hold is over: it goes out, or is made
    WriteOn,    // a trickle's pause is over
};

struct DoorTimer {
    DoorConnection::Clock::time_point due;
    TimerEnd end;
};

// The phase table: when a connection's time ends and what its end does, the
// earliest of its phase's and its writer's. Every phase that is timed has an
// end that moves it on; one a thread holds (Answering) has no timer, as the
// thread wakes the loop when it gives the connection back.
inline std::optional<DoorTimer> timerOf(const DoorConnection& c)
{
    using Phase = DoorConnection::Phase;
    std::optional<DoorTimer> timer;
    switch (c.phase) {
    case Phase::Waiting: timer = DoorTimer{c.phaseDue, TimerEnd::Close}; break;
    case Phase::Head: timer = DoorTimer{c.phaseDue, TimerEnd::RefuseHead}; break;
    case Phase::Body: timer = DoorTimer{c.pace.due(), TimerEnd::RefuseBody}; break;
    case Phase::Answering: return std::nullopt;
    // What waits to go waits for the held reply.
    case Phase::Holding: return DoorTimer{c.phaseDue, TimerEnd::Reply};
    case Phase::Writing: break;
    case Phase::Lingering: timer = DoorTimer{c.phaseDue, TimerEnd::Close}; break;
    }
    // What waits to go (a reply, a refusal, a "100 Continue") ends once its
    // client has taken nothing of it for its time; a trickle goes on as its
    // pause ends.
    if (c.writer.pending()) {
        if (!timer || c.writeDue < timer->due)
            timer = DoorTimer{c.writeDue, TimerEnd::Close};
        if (auto paused = c.writer.pausedUntil(); paused && *paused < timer->due)
            timer = DoorTimer{*paused, TimerEnd::WriteOn};
    }
    return timer;
}

} // namespace devserver
