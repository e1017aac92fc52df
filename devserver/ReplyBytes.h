#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/WireMessages.h"

namespace devserver {

// One reply's bytes, made as the connection's writer (ConnectionWriter.h)
// asks for them, piece by piece, as the socket takes them; it writes nothing
// itself. It holds the reply's bytes once (an owned body moved in, a kept one
// shared), and makes what goes next of them as it goes: the head, a flood's
// filler a piece at a time, a trickle's body a byte at a time with its pause
// between.
class ReplyBytes {
public:
    using Clock = std::chrono::steady_clock;

    // What becomes of the connection once the last byte has gone.
    enum class End {
        KeptAlive, // the next request is read
        Closes,    // it ends, the client reading the reply first
        Drops,     // it ends at once (a reply cut off mid-body)
    };

    // `head` is the status line and headers; the body goes after it only
    // `withBody` (never for a HEAD, a 204, a 304, a 1xx); a body of unknown
    // length (an undeclared flood) goes `chunked` or, to a client that cannot
    // read chunks, as it is until the connection ends.
    ReplyBytes(std::string head, WireReply reply, bool withBody, bool chunked, End end);
    ReplyBytes(const ReplyBytes&) = delete;
    ReplyBytes& operator=(const ReplyBytes&) = delete;

    // The bytes to write now: empty when the reply has ended, or while a
    // trickle pauses (until pausedUntil()).
    std::string_view ready(Clock::time_point now);
    // What follows ready() at once, to go out in the same write: a whole
    // body after its head; empty when nothing follows without a pause.
    std::string_view following() const;
    // `count` bytes of ready() (and of following(), past ready()'s end) have
    // been written.
    void wrote(std::size_t count);
    bool ended() const { return ended_; }
    // When a trickle's pause ends, while ready() is empty for it.
    std::optional<Clock::time_point> pausedUntil() const;
    End end() const { return end_; }

private:
    enum class Step { Head, Body, Last, Ended };

    void next(Clock::time_point now);
    void nextFloodPiece();

    std::string head_;
    WireReply reply_;
    std::string_view body_;
    const bool withBody_;
    const bool chunked_;
    const End end_;
    Step step_ = Step::Head;
    std::string_view current_;
    std::size_t sent_ = 0; // of the body, for a trickle
    std::size_t floodLeft_ = 0;
    std::string piece_;
    Clock::time_point notBefore_{};
    bool ended_ = false;
};

} // namespace devserver
