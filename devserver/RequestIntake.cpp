#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "devserver/BoundedHttpServer.h"
#include "devserver/ConnectionPhases.h"
#include "devserver/HttpRules.h"
#include "devserver/ReplyFraming.h"

// How the door reads a request: its head, then its body as it comes, within
// the budget and at its pace; what came after it waits for the next.
namespace devserver {

namespace {

// How much of what a client still sends after a refusal is taken in and dropped.
constexpr std::size_t kLingerBytes = 1024 * 1024;

} // namespace

void ConnectionPhases::read(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    // A request sent before the last was answered is read first.
    if (!c.pending.empty()) {
        std::size_t used = 0;
        const Taken taken = consume(connection, c.pending.data(), c.pending.size(), used);
        if (c.fd < 0)
            return;
        if (taken == Taken::Left) {
            std::string().swap(c.pending);
            return;
        }
        c.pending.erase(0, used);
        if (c.pending.empty())
            std::string().swap(c.pending);
        if (taken == Taken::Request) {
            dispatch(connection, &ConnectionPhases::answer);
            return;
        }
    }
    // A few pieces at a time, so that one fast client never keeps the others waiting.
    for (int piece = 0; piece < 4; ++piece) {
        if (!c.readable)
            return;
        const ssize_t got = ::recv(c.fd, buffer_.data(), buffer_.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            c.readable = false;
            return;
        }
        if (got <= 0) {
            close(connection);
            return;
        }
        // A short read took all there was; more wakes the loop again.
        if (static_cast<std::size_t>(got) < buffer_.size())
            c.readable = false;
        std::size_t used = 0;
        const Taken taken = consume(connection, buffer_.data(), static_cast<std::size_t>(got), used);
        if (c.fd < 0 || taken == Taken::Left)
            return;
        if (taken == Taken::Request) {
            // What came after the request is the next one's, read once this is answered.
            c.pending.append(buffer_.data() + used, static_cast<std::size_t>(got) - used);
            dispatch(connection, &ConnectionPhases::answer);
            return;
        }
    }
    if (c.readable)
        loop_.post(connection);
}

ConnectionPhases::Taken ConnectionPhases::consume(const ConnectionPtr& connection, const char* bytes,
                                                  std::size_t count, std::size_t& used)
{
    DoorConnection& c = *connection;
    while (used < count) {
        switch (c.phase) {
        case Phase::Waiting: {
            // The first byte of a head: a kept-alive connection's next head
            // is timed from it, a new one's from the connection's start.
            const auto now = Clock::now();
            c.head.emplace();
            enter(c, Phase::Head, c.fresh ? c.acceptedAt + BoundedHttpServer::kHeadTime
                                         : now + BoundedHttpServer::kHeadTime);
            break;
        }
        case Phase::Head: {
            used += c.head->take(bytes + used, count - used);
            if (c.head->state() == HeadReader::State::Refused) {
                refuse(connection, c.head->refusal());
                return Taken::Left;
            }
            if (c.head->state() == HeadReader::State::Ended) {
                c.request.head = std::move(c.head->head());
                c.head.reset();
                if (auto refusal = screen(c.request.head, maxBodyBytes_)) {
                    refuse(connection, *refusal);
                    return Taken::Left;
                }
                const Taken taken = beginBody(connection);
                if (taken != Taken::More)
                    return taken;
            }
            break;
        }
        case Phase::Body: {
            const Taken taken = takeBody(connection, bytes + used, count - used, used);
            if (taken != Taken::More)
                return taken;
            break;
        }
        case Phase::Lingering:
            c.lingered += count - used;
            used = count;
            if (c.lingered > kLingerBytes) {
                close(connection);
                return Taken::Left;
            }
            return Taken::More;
        default:
            return Taken::Left;
        }
    }
    return Taken::More;
}

ConnectionPhases::Taken ConnectionPhases::beginBody(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    const RequestHead& head = c.request.head;
    if (!head.hasBody())
        return Taken::Request;
    c.request.body = RequestBody(disk_);
    if (head.chunked) {
        // Held as its data comes, never from a size line.
        c.chunked.emplace(maxBodyBytes_, [&c](std::string_view data) {
            return c.request.body.append(data) == RequestBody::Taken::Yes;
        });
    }
    c.bodyLeft = head.contentLength;
    const auto now = Clock::now();
    c.pace.start(now);
    enter(c, Phase::Body);
    // Goes out through the connection's writer, as everything does: whole,
    // and before the reply, however full the socket is.
    if (ReplyFraming::sendsContinue(head)) {
        c.writer.say("HTTP/1.1 100 Continue\r\n\r\n");
        c.writeDue = now + BoundedHttpServer::kWriteTime;
        if (c.writable)
            write(connection);
        else
            retime(c);
        if (c.fd < 0)
            return Taken::Left;
    }
    return Taken::More;
}

// Takes what has come of the body.
ConnectionPhases::Taken ConnectionPhases::takeBody(const ConnectionPtr& connection, const char* bytes,
                                                   std::size_t count, std::size_t& used)
{
    DoorConnection& c = *connection;
    const auto now = Clock::now();
    if (c.chunked) {
        const std::size_t before = c.chunked->taken();
        used += c.chunked->take(bytes, count);
        c.pace.took(c.chunked->taken() - before, now);
        if (c.chunked->state() == ChunkedBody::State::Refused) {
            refuse(connection, c.chunked->refusal());
            return Taken::Left;
        }
        if (c.chunked->state() == ChunkedBody::State::Ended)
            return endBody(connection);
        retime(c);
        return Taken::More;
    }
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(count, c.bodyLeft));
    // Held as it comes, within the disk's budget: a body it cannot hold now
    // (or no file for it) is refused, never held past it.
    if (c.request.body.append(std::string_view(bytes, take)) != RequestBody::Taken::Yes) {
        refuse(connection, {503, "the server is busy; try again"});
        return Taken::Left;
    }
    used += take;
    c.bodyLeft -= take;
    if (c.bodyLeft == 0)
        return endBody(connection);
    c.pace.took(take, now);
    retime(c);
    return Taken::More;
}

// The body is whole: mapped, if it went to a file, for the handler to read.
ConnectionPhases::Taken ConnectionPhases::endBody(const ConnectionPtr& connection)
{
    if (connection->request.body.seal())
        return Taken::Request;
    refuse(connection, {503, "the server is busy; try again"});
    return Taken::Left;
}

void ConnectionPhases::releaseBody(DoorConnection& c)
{
    // The door's hold on it: a kept request may hold it on.
    c.request.body = RequestBody();
}

void ConnectionPhases::dropRequest(DoorConnection& c)
{
    releaseBody(c);
    std::string().swap(c.pending);
    c.head.reset();
    c.chunked.reset();
}

} // namespace devserver
