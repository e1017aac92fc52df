/*
 * Writes a connection's queued bytes without blocking. flush() gathers the bytes the door said,
 * then what the reply has ready now and what follows it, into one sendmsg of up to three pieces.
 * It repeats until everything has gone, the reply pauses, the socket is full or fails, or the
 * turn's limit is reached. takeEnd() and clear() drop the reply once it has gone or when the
 * connection ends.
 */
#include "devserver/ConnectionWriter.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

namespace devserver {

ConnectionWriter::Result ConnectionWriter::flush(int fd, Clock::time_point now, std::size_t most, std::size_t& written)
{
    written = 0;
    // Pieces are rebuilt on each pass, since a partial send moves where the said bytes and the
    // reply's ready bytes begin.
    for (;;) {
        iovec pieces[3];
        int count = 0;
        std::size_t saidLeft = said_.size() - saidSent_;
        if (saidLeft > 0)
            pieces[count++] = {const_cast<char*>(said_.data() + saidSent_), saidLeft};
        if (reply_) {
            const std::string_view ready = reply_->ready(now);
            if (!ready.empty()) {
                pieces[count++] = {const_cast<char*>(ready.data()), ready.size()};
                const std::string_view after = reply_->following();
                if (!after.empty())
                    pieces[count++] = {const_cast<char*>(after.data()), after.size()};
            }
        }
        if (count == 0) {
            if (saidLeft == 0 && !said_.empty()) {
                // What was said has gone: its memory goes too.
                std::string().swap(said_);
                saidSent_ = 0;
            }
            if (reply_ && !reply_->ended())
                return Result::Paused;
            return Result::Done;
        }
        // This is checked before sending, so each call sends at least once. One sendmsg may go
        // past `most`: with a 256 KiB limit, a 300 KiB send is allowed, and the next pass returns
        // Turn.
        if (written >= most)
            return Result::Turn;
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = static_cast<std::size_t>(count);
        // MSG_NOSIGNAL makes a peer that has gone show up as an error, read as Failed, rather than
        // a SIGPIPE.
        const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return Result::Blocked;
            return Result::Failed;
        }
        auto left = static_cast<std::size_t>(sent);
        written += left;
        // Said bytes lead the message, so the sent count covers them first; only what is left over
        // reaches the reply.
        const std::size_t fromSaid = std::min(left, saidLeft);
        saidSent_ += fromSaid;
        left -= fromSaid;
        if (saidSent_ == said_.size() && !said_.empty()) {
            std::string().swap(said_);
            saidSent_ = 0;
        }
        if (left > 0)
            reply_->wrote(left);
    }
}

ReplyBytes::End ConnectionWriter::takeEnd()
{
    const ReplyBytes::End end = reply_ ? reply_->end() : ReplyBytes::End::KeptAlive;
    reply_.reset();
    return end;
}

void ConnectionWriter::clear()
{
    std::string().swap(said_);
    saidSent_ = 0;
    reply_.reset();
}

} // namespace devserver
