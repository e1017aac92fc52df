/*
 * Makes one reply's bytes in steps: the head, then the body as the WireReply sends it (whole,
 * halved, a byte per pause, or a flood of filler), then a chunked flood's last chunk. ready()
 * moves to the next step only once the bytes it gave are all written, so each view it gives stays
 * whole until wrote() uses it up.
 */
#include "devserver/ReplyBytes.h"

#include <algorithm>
#include <cstdio>

namespace devserver {

namespace {

// A flood's filler, made once and sent a piece at a time however large the flood.
const std::string& filler()
{
    // At most this much goes each time: a 100000-byte flood goes as 65536 bytes, then 34464.
    static const std::string piece(64 * 1024, 'x');
    return piece;
}

} // namespace

ReplyBytes::ReplyBytes(std::string head, WireReply reply, bool withBody, bool chunked, End end)
    : head_(std::move(head))
    , reply_(std::move(reply))
    , withBody_(withBody)
    , chunked_(chunked)
    , end_(end)
{
    // body_ views the moved-in reply_'s bytes; a Half reply keeps 5 of a 10-byte body, or 2 of a
    // 5-byte one.
    body_ = reply_.bodyBytes();
    floodLeft_ = reply_.floodBytes;
    if (reply_.send == WireReply::Send::Half)
        body_ = body_.substr(0, body_.size() / 2);
}

std::string_view ReplyBytes::ready(Clock::time_point now)
{
    // A step may give nothing (an unchunked flood's last step), so one call can pass several.
    while (current_.empty() && !ended_) {
        if (now < notBefore_)
            return {};
        next(now);
    }
    return current_;
}

std::string_view ReplyBytes::following() const
{
    const bool wholeBody = reply_.send == WireReply::Send::Whole || reply_.send == WireReply::Send::Half;
    if (step_ == Step::Body && wholeBody && !current_.empty())
        return body_;
    return {};
}

void ReplyBytes::wrote(std::size_t count)
{
    const std::size_t first = std::min(count, current_.size());
    current_.remove_prefix(first);
    count -= first;
    if (count == 0)
        return;
    // The head went whole and the body after it (following()).
    next(Clock::time_point{});
    // With a 100-byte head, a 50-byte body and 120 bytes written, the head is used up, the body
    // becomes current, and 30 bytes of it are left.
    current_.remove_prefix(std::min(count, current_.size()));
}

std::optional<ReplyBytes::Clock::time_point> ReplyBytes::pausedUntil() const
{
    if (ended_ || !current_.empty())
        return std::nullopt;
    return notBefore_;
}

void ReplyBytes::next(Clock::time_point now)
{
    switch (step_) {
    case Step::Head:
        current_ = head_;
        step_ = withBody_ ? Step::Body : Step::Ended;
        return;
    case Step::Body:
        switch (reply_.send) {
        case WireReply::Send::Trickle:
            // A byte at a time, a pause after each, so the reply always makes
            // progress and never ends soon.
            if (sent_ < body_.size()) {
                // One byte per call; ready() gives nothing more until notBefore_ passes.
                current_ = body_.substr(sent_++, 1);
                notBefore_ = now + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(reply_.trickleSeconds));
                return;
            }
            step_ = Step::Ended;
            return;
        case WireReply::Send::Flood:
            if (floodLeft_ > 0) {
                nextFloodPiece();
                return;
            }
            step_ = Step::Last;
            return;
        default:
            current_ = body_;
            step_ = Step::Ended;
            return;
        }
    case Step::Last:
        if (chunked_)
            current_ = "0\r\n\r\n";
        step_ = Step::Ended;
        return;
    case Step::Ended:
        ended_ = true;
        return;
    }
}

void ReplyBytes::nextFloodPiece()
{
    const std::size_t size = std::min(floodLeft_, filler().size());
    floodLeft_ -= size;
    if (!chunked_) {
        current_ = std::string_view(filler()).substr(0, size);
        return;
    }
    char line[32];
    // A chunked piece is its own chunk: 65536 bytes go behind "10000\r\n" and before "\r\n".
    const int length = std::snprintf(line, sizeof line, "%zx\r\n", size);
    piece_.assign(line, static_cast<std::size_t>(length));
    piece_.append(filler(), 0, size);
    piece_ += "\r\n";
    current_ = piece_;
}

} // namespace devserver
