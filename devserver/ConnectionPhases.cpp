#include "devserver/ConnectionPhases.h"

#include <sys/epoll.h>
#include <sys/socket.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "devserver/BoundedHttpServer.h"
#include "devserver/HttpRules.h"
#include "devserver/ReplyFraming.h"

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kHeadTime = BoundedHttpServer::kHeadTime;
constexpr auto kKeptAliveTime = BoundedHttpServer::kKeptAliveTime;
constexpr auto kWriteTime = BoundedHttpServer::kWriteTime;
constexpr auto kLinger = BoundedHttpServer::kLinger;
// What one connection's reply writes at a time, so that one fast reader never
// keeps the others waiting.
constexpr std::size_t kWritePiece = 256 * 1024;
// A made reply up to this size counts nothing, as the first part of a body:
// every reply the app asks for is answered whatever others hold, and since a
// connection holds one reply at a time, what replies hold uncounted is at
// most this much a connection.
constexpr std::size_t kFreeReplyBytes = 128 * 1024;

// What a reply made for its request holds of memory.
std::size_t madeBytes(const WireReply& reply)
{
    return reply.kept || reply.send == WireReply::Send::Flood ? 0 : reply.body.size();
}

// Whether a reply goes out as it is, at once: the thread that made it may
// begin writing it.
bool goesAtOnce(const WireReply& reply)
{
    return reply.holdSeconds <= 0 && !reply.then && reply.send == WireReply::Send::Whole;
}

// Lets a reply's memory go without making anything: a new reply would
// allocate its content type, and a close must not fail.
void letGo(WireReply& reply)
{
    std::string().swap(reply.body);
    std::vector<std::pair<std::string, std::string>>().swap(reply.headers);
    reply.kept.reset();
    reply.then = nullptr;
    reply.holdSeconds = 0;
}

// A refusal, or none when there is no memory to make one: its connection is
// then dropped.
std::optional<WireReply> refusalOf(int status, const char* text) noexcept
{
    try {
        return WireReply::refusal(status, text);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

Clock::duration secondsOf(double seconds)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// What an edge-triggered event says the connection can do now; false when
// the connection has failed.
bool note(DoorConnection& c, std::uint32_t events)
{
    if (events & EPOLLERR)
        return false;
    if (events & (EPOLLIN | EPOLLHUP | EPOLLRDHUP))
        c.readable = true;
    if (events & EPOLLOUT)
        c.writable = true;
    return true;
}

} // namespace

ConnectionPhases::ConnectionPhases(std::size_t maxBodyBytes, RequestHandler handler, DoorLoop& loop,
                                   HandOff& handOff, ByteBudget& budget, std::shared_ptr<ByteBudget> disk)
    : maxBodyBytes_(maxBodyBytes)
    , handler_(std::move(handler))
    , loop_(loop)
    , handOff_(handOff)
    , budget_(budget)
    , disk_(std::move(disk))
{
}

template <typename Step>
void ConnectionPhases::onLoop(const ConnectionPtr& connection, std::uint32_t events, Step step)
{
    // A connection a thread holds is left alone: what it missed is kept for
    // when it comes back.
    if (connection->fd < 0 || !handOff_.loopHolds(*connection, events))
        return;
    try {
        step();
    } catch (const std::bad_alloc&) {
        // Out of memory ends this one connection's request, unless it has
        // gone to a thread meanwhile.
        if (holds(*connection))
            close(connection);
    }
}

bool ConnectionPhases::holds(DoorConnection& c)
{
    return c.fd >= 0 && handOff_.loopHolds(c);
}

ConnectionPhases::ConnectionPtr ConnectionPhases::make()
{
    return std::make_shared<DoorConnection>(BodyPace(BoundedHttpServer::kLeastBodyRate, BoundedHttpServer::kBodyGrace));
}

void ConnectionPhases::opened(const ConnectionPtr& connection, Clock::time_point now)
{
    // The first request's head is timed from the connection's start: a
    // client that connects and says nothing is held no longer than a slow
    // one. What it sent is read at once, so that one whose request came with
    // it is never taken for one that waits (and gives way).
    connection->acceptedAt = now;
    connection->readable = true;
    onLoop(connection, 0, [&] {
        enter(*connection, Phase::Waiting, now + kHeadTime);
        progress(connection);
    });
}

void ConnectionPhases::ready(const ConnectionPtr& connection, std::uint32_t events)
{
    onLoop(connection, events, [&] { resume(connection, events); });
}

void ConnectionPhases::due(const ConnectionPtr& connection, Clock::time_point now)
{
    onLoop(connection, 0, [&] { expire(connection, now); });
}

void ConnectionPhases::again(const ConnectionPtr& connection)
{
    onLoop(connection, 0, [&] { progress(connection); });
}

void ConnectionPhases::woken()
{
    takeBack();
}

void ConnectionPhases::ended()
{
    // What the threads hold comes back after they end (BoundedHttpServer::stop).
    loop_.forEach([this](const ConnectionPtr& connection) {
        if (holds(*connection))
            close(connection);
    });
}

void ConnectionPhases::enter(DoorConnection& c, Phase phase, Clock::time_point due)
{
    if (c.phase == Phase::Waiting && phase != Phase::Waiting)
        loop_.notWaiting(c);
    c.phase = phase;
    c.phaseDue = due;
    if (phase == Phase::Waiting)
        loop_.waiting(c);
    retime(c);
}

void ConnectionPhases::retime(DoorConnection& c)
{
    const std::optional<DoorTimer> timer = timerOf(c);
    loop_.time(c, timer ? std::optional(timer->due) : std::nullopt, Clock::now());
}

void ConnectionPhases::expire(const ConnectionPtr& connection, Clock::time_point now)
{
    DoorConnection& c = *connection;
    if (const std::optional<DoorTimer> timer = timerOf(c); timer && timer->due <= now) {
        // A busy loop may come to a time late, ahead of events it has not
        // taken yet: what the client has sent, or taken, by now counts before
        // it is held to its time, as if both had come.
        c.readable = true;
        c.writable = true;
        progress(connection);
        if (!holds(c))
            return;
    }
    const std::optional<DoorTimer> timer = timerOf(c);
    if (!timer || timer->due > now) {
        // Its time moved on since its timer was set.
        retime(c);
        return;
    }
    switch (timer->end) {
    case TimerEnd::Close:
        close(connection);
        return;
    case TimerEnd::RefuseHead:
        refuse(connection, {408, "request head too slow"});
        return;
    case TimerEnd::RefuseBody:
        refuse(connection, {408, "request body too slow"});
        return;
    case TimerEnd::Reply:
        startReply(connection);
        return;
    case TimerEnd::WriteOn:
        write(connection);
        return;
    }
}

void ConnectionPhases::resume(const ConnectionPtr& connection, std::uint32_t events)
{
    DoorConnection& c = *connection;
    // A client gone for good takes its reply with it.
    if (!note(c, events)
        || ((events & EPOLLHUP) && (c.phase == Phase::Writing || c.phase == Phase::Holding))) {
        close(connection);
        return;
    }
    progress(connection);
}

void ConnectionPhases::progress(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    if (c.writer.pending() && c.writable && c.phase != Phase::Holding) {
        write(connection);
        // A reply written whole may have ended the connection, or read its
        // next request and handed it to a thread.
        if (!holds(c))
            return;
    }
    const bool reading = c.phase == Phase::Waiting || c.phase == Phase::Head || c.phase == Phase::Body
                         || c.phase == Phase::Lingering;
    if (reading && (c.readable || !c.pending.empty()))
        read(connection);
}

void ConnectionPhases::takeBack()
{
    handOff_.takeBack([this](const ConnectionPtr& connection, std::uint32_t missed) {
        onLoop(connection, 0, [&] { answered(connection, missed); });
    });
}

void ConnectionPhases::answered(const ConnectionPtr& connection, std::uint32_t missed)
{
    DoorConnection& c = *connection;
    if (stopping_ || c.dropReply || !note(c, missed)) {
        close(connection);
        return;
    }
    if (!c.writer.hasReply()) {
        // Its reply is held, or made later.
        startReply(connection);
        return;
    }
    // The thread that answered began writing the reply; the loop writes what
    // is left, or reads the next request.
    enter(c, Phase::Writing);
    if (!c.writer.pending())
        written(connection);
    else if (c.writable)
        write(connection);
}

void ConnectionPhases::dispatch(const ConnectionPtr& connection, Work work)
{
    DoorConnection& c = *connection;
    c.chunked.reset();
    enter(c, Phase::Answering);
    bool queued = false;
    try {
        queued = handOff_.dispatch(
            connection, [this, connection, work] { (this->*work)(connection); },
            [this, connection] {
                deliver(connection,
                        refusalOf(503, "the server holds too many requests to answer this one now; try again"));
            });
    } catch (const std::bad_alloc&) {
        queued = false;
    }
    if (queued)
        return;
    // No thread runs, and none can start: this one request is refused.
    refuse(connection, {503, "the server has no thread to answer now; try again"});
}

void ConnectionPhases::startReply(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    if (c.reply.holdSeconds > 0) {
        // Held on the loop's clock: its timer takes it up when it is due.
        const auto until = Clock::now() + secondsOf(c.reply.holdSeconds);
        c.reply.holdSeconds = 0;
        enter(c, Phase::Holding, until);
        return;
    }
    if (c.reply.then) {
        dispatch(connection, &ConnectionPhases::answerAfterHold);
        return;
    }
    beginWriting(connection);
}

void ConnectionPhases::beginWriting(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    if (c.reply.send == WireReply::Send::Drop) {
        close(connection);
        return;
    }
    prepareWriter(c);
    send(connection);
}

void ConnectionPhases::send(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    c.writeDue = Clock::now() + kWriteTime;
    enter(c, Phase::Writing);
    if (c.writable)
        write(connection);
}

void ConnectionPhases::write(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    std::size_t sent = 0;
    const auto now = Clock::now();
    const ConnectionWriter::Result result = c.writer.flush(c.fd, now, kWritePiece, sent);
    // The client takes what goes: the reply has its time again.
    if (sent > 0)
        c.writeDue = now + kWriteTime;
    switch (result) {
    case ConnectionWriter::Result::Done:
        written(connection);
        return;
    case ConnectionWriter::Result::Blocked:
        c.writable = false;
        break;
    case ConnectionWriter::Result::Paused:
        // A trickle's pause is the reply's, not the client's: its time runs from the pause's end.
        c.writeDue = *c.writer.pausedUntil() + kWriteTime;
        break;
    case ConnectionWriter::Result::Turn:
        loop_.post(connection);
        break;
    case ConnectionWriter::Result::Failed:
        close(connection);
        return;
    }
    retime(c);
}

void ConnectionPhases::written(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    if (!c.writer.hasReply()) {
        // What the door said itself has gone: after a refusal the connection
        // ends; after a "100 Continue" the body is read on.
        if (c.phase == Phase::Writing)
            linger(connection);
        else
            retime(c);
        return;
    }
    const ReplyBytes::End end = c.writer.takeEnd();
    budget_.give(c.replyCounted);
    if (c.replyCounted > 0)
        loop_.trimSoon();
    c.replyCounted = 0;
    switch (end) {
    case ReplyBytes::End::KeptAlive:
        readNext(connection);
        return;
    case ReplyBytes::End::Closes:
        // Closed after its reply: what the client sent after it is no request.
        linger(connection);
        return;
    case ReplyBytes::End::Drops:
        ::shutdown(c.fd, SHUT_RDWR);
        close(connection);
        return;
    }
}

void ConnectionPhases::readNext(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    ++c.served;
    c.fresh = false;
    // Nothing of the last request frames the next, nor its refusal.
    c.request = {};
    enter(c, Phase::Waiting, Clock::now() + kKeptAliveTime);
    if (c.readable || !c.pending.empty())
        read(connection);
}

void ConnectionPhases::refuse(const ConnectionPtr& connection, const Refusal& refusal)
{
    DoorConnection& c = *connection;
    // Framed by the head it refuses, as far as it was read (a HEAD refused is
    // sent no text), and written as every reply is: whole, after whatever
    // went before it, as the socket takes it.
    const std::string bytes = refusalBytes(refusal, c.request.head);
    dropRequest(c);
    c.writer.say(bytes);
    send(connection);
}

void ConnectionPhases::linger(const ConnectionPtr& connection)
{
    // The end goes to the client at once; what it still sends is taken in
    // and dropped for a while, so that it reads the reply before the close:
    // a close with bytes unread would reset the connection, the reply with it.
    DoorConnection& c = *connection;
    ::shutdown(c.fd, SHUT_WR);
    dropRequest(c);
    c.request = {};
    enter(c, Phase::Lingering, Clock::now() + kLinger);
    if (c.readable)
        read(connection);
}

void ConnectionPhases::close(ConnectionPtr connection)
{
    // Allocates nothing, so that it always ends what it ends.
    DoorConnection& c = *connection;
    if (c.fd < 0)
        return;
    dropRequest(c);
    c.writer.clear();
    letGo(c.reply);
    budget_.give(c.replyCounted);
    c.replyCounted = 0;
    loop_.forget(c);
}

void ConnectionPhases::prepareWriter(DoorConnection& c)
{
    const WireReply& reply = c.reply;
    const bool flood = reply.send == WireReply::Send::Flood;
    const ReplyFraming framing = ReplyFraming::of(
        c.request.head, reply.status,
        flood && !reply.floodDeclared ? std::nullopt
                                      : std::optional<std::uint64_t>(flood ? reply.floodBytes : reply.bodyBytes().size()),
        reply.closes || reply.send == WireReply::Send::Half
            || c.served + 1 >= BoundedHttpServer::kMaxRequestsPerConnection);
    const ReplyBytes::End end = reply.send == WireReply::Send::Half ? ReplyBytes::End::Drops
                                : framing.keepAlive                ? ReplyBytes::End::KeptAlive
                                                                   : ReplyBytes::End::Closes;
    std::string head = replyHead(reply, framing);
    c.writer.reply(std::move(head), std::move(c.reply), framing.sendsBody(),
                   framing.body == ReplyFraming::Body::Chunked, end);
    letGo(c.reply);
}

std::optional<WireReply> ConnectionPhases::replyOf(const std::function<WireReply()>& make) noexcept
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return refusalOf(503, "the server is out of memory");
    } catch (const std::exception& error) {
        try {
            return WireReply::refusal(500, std::string("the server failed to answer: ") + error.what());
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    } catch (...) {
        return refusalOf(500, "the server failed to answer");
    }
}

void ConnectionPhases::answer(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    c.request.peerPort = c.peerPort;
    deliver(connection, replyOf([&] { return handler_(c.request); }));
}

void ConnectionPhases::answerAfterHold(const ConnectionPtr& connection)
{
    DoorConnection& c = *connection;
    const auto then = std::move(c.reply.then);
    letGo(c.reply);
    deliver(connection, replyOf(then));
}

void ConnectionPhases::deliver(const ConnectionPtr& connection, std::optional<WireReply> reply)
{
    DoorConnection& c = *connection;
    // The body has been read and answered: its memory and its share go.
    releaseBody(c);
    // A reply made for its request counts from when it is made, past what a
    // small one holds; kept bytes are held anyway and count nothing.
    const std::size_t made = reply ? madeBytes(*reply) : 0;
    if (made > kFreeReplyBytes && c.replyCounted == 0) {
        if (budget_.take(made))
            c.replyCounted = made;
        else
            reply = refusalOf(503, "the server is busy; try again");
    }
    if (!reply) {
        // No memory even to refuse: the connection ends, and only it.
        c.dropReply = true;
    } else {
        c.reply = std::move(*reply);
        if (goesAtOnce(c.reply) && !stopping_)
            writeAtOnce(c);
    }
    handOff_.handBack(connection);
}

void ConnectionPhases::writeAtOnce(DoorConnection& c)
{
    try {
        // Written here, through the connection's one writer, as far as the
        // socket takes it now: what is left the loop writes.
        prepareWriter(c);
        std::size_t sent = 0;
        const auto result = c.writer.flush(c.fd, Clock::now(), SIZE_MAX, sent);
        c.writeDue = Clock::now() + kWriteTime;
        if (result == ConnectionWriter::Result::Blocked)
            c.writable = false;
    } catch (const std::bad_alloc&) {
        // Out of memory ends this one request: the loop drops the connection.
        c.writer.clear();
        c.dropReply = true;
    }
}

} // namespace devserver
