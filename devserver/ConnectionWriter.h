#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/ReplyBytes.h"

namespace devserver {

// Every byte the door writes on one connection goes out here, in order and
// whole, as the socket takes it: what the door says itself (a "100
// Continue", a refusal) and then the reply. It never blocks and never drops
// what the socket did not take: what is left waits for the socket to take
// more, so a refusal behind a reply a client reads slowly still goes out
// whole after it, or the connection ends. A head and a whole body go out in
// one system call. Whoever owns the connection at the time (the loop, or the
// thread that answered its request) writes through it; never two at once.
class ConnectionWriter {
public:
    using Clock = std::chrono::steady_clock;

    enum class Result {
        Done,    // everything queued has gone
        Blocked, // the socket is full: write again once it takes more
        Paused,  // a trickle pauses until pausedUntil()
        Turn,    // `most` bytes went and more wait: this writer's turn is over
        Failed,  // the connection is gone
    };

    // Queues bytes the door says itself, before a reply queued later.
    void say(std::string_view bytes) { said_.append(bytes); }
    // Queues the reply, after what was said.
    void reply(std::string head, WireReply reply, bool withBody, bool chunked, ReplyBytes::End end)
    {
        reply_.emplace(std::move(head), std::move(reply), withBody, chunked, end);
    }

    // Writes what the socket takes now, at most about `most` bytes; `sent`
    // tells how many went.
    Result flush(int fd, Clock::time_point now, std::size_t most, std::size_t& sent);

    // Whether anything waits to go.
    bool pending() const { return !said_.empty() || (reply_ && !reply_->ended()); }
    bool hasReply() const { return reply_.has_value(); }
    // What becomes of the connection after the reply queued.
    ReplyBytes::End replyEnd() const { return reply_ ? reply_->end() : ReplyBytes::End::KeptAlive; }
    // The reply's end once it has gone whole; the reply is dropped.
    ReplyBytes::End takeEnd();
    std::optional<Clock::time_point> pausedUntil() const { return reply_ ? reply_->pausedUntil() : std::nullopt; }
    // Drops everything queued (the connection ends).
    void clear();

private:
    std::string said_;
    std::size_t saidSent_ = 0;
    std::optional<ReplyBytes> reply_;
};

} // namespace devserver
