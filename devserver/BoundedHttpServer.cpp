#include "devserver/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "devserver/BodyMemory.h"
#include "devserver/ByteBudget.h"
#include "devserver/ReplyFraming.h"
#include "devserver/ReplyWriter.h"
#include "devserver/WorkerPool.h"

namespace devserver {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What the reading thread takes from one socket at once.
constexpr std::size_t kReadPiece = 64 * 1024;
// What one connection's reply writes at a time, so that one fast reader never
// keeps the others waiting.
constexpr std::size_t kWritePiece = 256 * 1024;
// How much of what a client still sends after a refusal is taken in and dropped.
constexpr std::size_t kLingerBytes = 1024 * 1024;
// How many connections are accepted before the others are read again.
constexpr int kAcceptsAtOnce = 64;
// How often deadlines are looked at, at most this late.
constexpr std::chrono::milliseconds kSweep{20};
// How long new connections wait in the backlog when the process has no
// descriptor (or memory) for one more.
constexpr std::chrono::milliseconds kOutOfDescriptorsPause{100};

const char* reasonOf(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 417: return "Expectation Failed";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

bool isRoutedMethod(const std::string& method)
{
    return method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "POST" || method == "PUT"
           || method == "PATCH" || method == "DELETE";
}

bool takesNoBody(const std::string& method)
{
    return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

// What the server will not take of a request whose head it has read, before
// a byte of its body.
std::optional<Refusal> screen(const RequestHead& head, std::size_t maxBodyBytes)
{
    if (head.contentLength > maxBodyBytes)
        return Refusal{413, "request too large"};
    if (!isRoutedMethod(head.method))
        return Refusal{405, "no route takes this method"};
    // The app sends its bodies as they are; nothing here inflates one.
    if (head.count("Content-Encoding") > 0)
        return Refusal{415, "a request body is taken without a content coding"};
    if (head.count("Expect") > 0 && !head.expectsContinue)
        return Refusal{417, "only 100-continue is expected"};
    if (head.hasBody() && takesNoBody(head.method))
        return Refusal{400, "a " + head.method + " has no body"};
    return std::nullopt;
}

std::string replyHead(int status, const std::vector<std::pair<std::string, std::string>>& headers)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}


int peerPortOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

} // namespace

namespace {

// The reply's head, as ReplyFraming has it for the request and the status.
std::string headOf(const WireReply& reply, const ReplyFraming& framing)
{
    std::vector<std::pair<std::string, std::string>> headers;
    if (!reply.contentType.empty())
        headers.emplace_back("Content-Type", reply.contentType);
    for (const auto& header : reply.headers)
        headers.push_back(header);
    if (framing.body == ReplyFraming::Body::Chunked)
        headers.emplace_back("Transfer-Encoding", "chunked");
    if (framing.contentLength)
        headers.emplace_back("Content-Length", std::to_string(*framing.contentLength));
    if (!framing.keepAlive)
        headers.emplace_back("Connection", "close");
    return replyHead(reply.status, headers);
}

// A refusal in a line of text, framed by the same rule as every other reply:
// `request` is the head it refuses, as far as it was read (none yet: an
// empty one), so a HEAD refused is sent no text.
std::string refusalBytes(const Refusal& refusal, const RequestHead& request)
{
    WireReply reply = WireReply::refusal(refusal.status, refusal.text);
    if (refusal.status == 405)
        reply.headers.emplace_back("Allow", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
    const ReplyFraming framing = ReplyFraming::of(request, reply.status, reply.body.size(), reply.closes);
    return headOf(reply, framing) + (framing.sendsBody() ? reply.body : std::string());
}

// The connections the server holds open at most: kMaxConnections, within the
// process's descriptors less a share kept for the rest of the process (the
// app beside the stand-in opens files, databases and connections of its
// own). The soft limit is first raised toward the hard one, as far as the
// server needs, so that under a plain login's 1,024 it still takes its
// connections, and an idle one still gives way to a new one before the
// process runs out.
std::size_t connectionBound()
{
    constexpr rlim_t kWanted = BoundedHttpServer::kMaxConnections * 2;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return BoundedHttpServer::kMaxConnections;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kWanted) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kWanted : std::min(kWanted, limit.rlim_max);
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return BoundedHttpServer::kMaxConnections;
    const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t kept = std::max<std::size_t>(descriptors / 4, 64);
    return descriptors > kept + 1 ? std::min(BoundedHttpServer::kMaxConnections, descriptors - kept) : 1;
}

using SteadyTime = SteadyClock::time_point;

// One client's connection. The reading thread owns it while it reads a head
// or a body, holds or writes a reply, or waits; a worker while it answers a
// request.
struct Connection {
    enum class Phase { Idle, Head, Body, Answering, Holding, Writing, Lingering };

    explicit Connection(ByteBudget& budget)
        : memory(budget)
    {
    }

    int fd = -1;
    int peerPort = 0;
    Phase phase = Phase::Head;
    // When the phase's time is up: a head's, an idle connection's, a
    // lingering one's; a reply's hold; a reply's writing without progress
    // (a body's is its own, below).
    SteadyTime deadline;
    SteadyTime bodyStart;
    std::size_t bodyTaken = 0;
    std::size_t served = 0;
    // Bytes read and not yet taken: the rest of a piece, a request sent
    // before the last was answered.
    std::string pending;
    std::optional<HeadReader> head;
    std::optional<ChunkedBody> chunked;
    std::uint64_t bodyLeft = 0;
    WireRequest request;
    // What the body holds of the budget.
    BodyMemory memory;
    // The reply being held or written, and what it holds of the budget.
    WireReply reply;
    std::optional<ReplyWriter> writer;
    std::size_t replyCounted = 0;
    // While a trickle pauses: when its next byte is due.
    std::optional<SteadyTime> wakeAt;
    std::size_t lingered = 0;

    SteadyTime bodyDeadline() const
    {
        return bodyStart + BoundedHttpServer::kBodyGrace
               + std::chrono::milliseconds(bodyTaken * 1000 / BoundedHttpServer::kLeastBodyRate);
    }
};

} // namespace

class BoundedHttpServer::Reactor {
public:
    Reactor(std::size_t maxBodyBytes, Handler handler, WorkerPool::ThreadStarter starter)
        : maxBodyBytes_(maxBodyBytes)
        , handler_(std::move(handler))
        , pool_(kMaxThreads, std::move(starter))
        , budget_(kBytesInFlight)
    {
    }

    ~Reactor()
    {
        stop();
        for (int fd : {listen_, epoll_, wake_})
            if (fd >= 0)
                ::close(fd);
    }

    int start(const std::string& address, int port);
    void stop();
    std::size_t bytesInFlight() const { return budget_.used(); }
    std::size_t maxConnections() const { return maxConnections_; }

private:
    using ConnectionPtr = std::shared_ptr<Connection>;

    void run();
    void onEvent(const ConnectionPtr& connection, std::uint32_t events);
    void acceptAll();
    ConnectionPtr oldestIdle() const;
    void read(const ConnectionPtr& connection);
    // Whether the reading thread still reads the connection: not once it is
    // handed to a worker, nor once it is closed.
    bool consume(const ConnectionPtr& connection);
    bool beginBody(const ConnectionPtr& connection);
    bool takeBody(const ConnectionPtr& connection);
    void dispatch(const ConnectionPtr& connection, void (Reactor::*work)(const ConnectionPtr&));
    void startReply(const ConnectionPtr& connection);
    void beginWriting(const ConnectionPtr& connection);
    void flush(const ConnectionPtr& connection);
    void endWriting(const ConnectionPtr& connection);
    void readNext(const ConnectionPtr& connection);
    void refuse(const ConnectionPtr& connection, const Refusal& refusal);
    void linger(const ConnectionPtr& connection);
    void close(const ConnectionPtr& connection);
    void sweep();
    void takeBack();
    void watch(int fd, std::uint32_t events, int operation);
    void wake();

    // On a worker.
    void answer(const ConnectionPtr& connection);
    void answerAfterHold(const ConnectionPtr& connection);
    WireReply replyOf(const std::function<WireReply()>& make);
    void handBack(const ConnectionPtr& connection);

    const std::size_t maxBodyBytes_;
    const Handler handler_;
    int listen_ = -1;
    int epoll_ = -1;
    int wake_ = -1;
    std::size_t maxConnections_ = kMaxConnections;
    std::thread thread_;
    WorkerPool pool_;
    ByteBudget budget_;
    std::size_t open_ = 0;
    bool listening_ = true;
    // When accepting again after the process ran out of descriptors.
    SteadyTime listenAgainAt_;
    std::array<char, kReadPiece> buffer_;
    // The reading thread's own.
    std::unordered_map<int, ConnectionPtr> connections_;

    std::mutex mutex_;
    bool stopped_ = false;
    // Connections a worker has answered, for the reading thread to take back.
    std::vector<ConnectionPtr> returned_;
};

int BoundedHttpServer::Reactor::start(const std::string& address, int port)
{
    maxConnections_ = connectionBound();
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        return -1;
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0)
        return -1;
    // The port is this server's alone: SO_REUSEADDR binds a port again whose
    // last connections are still closing (a runner's next run on its kept
    // port), never one another server listens on.
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(listen_, kBacklog) != 0)
        return -1;
    socklen_t length = sizeof where;
    if (::getsockname(listen_, reinterpret_cast<sockaddr*>(&where), &length) != 0)
        return -1;
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0)
        return -1;
    watch(listen_, EPOLLIN, EPOLL_CTL_ADD);
    watch(wake_, EPOLLIN, EPOLL_CTL_ADD);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return -1;
    }
    return ntohs(where.sin_port);
}

void BoundedHttpServer::Reactor::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopped_)
            return;
        stopped_ = true;
    }
    if (thread_.joinable()) {
        wake();
        thread_.join();
    }
    pool_.shutdown();
    takeBack();
}

void BoundedHttpServer::Reactor::watch(int fd, std::uint32_t events, int operation)
{
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    ::epoll_ctl(epoll_, operation, fd, &event);
}

void BoundedHttpServer::Reactor::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
}

void BoundedHttpServer::Reactor::run()
{
    std::array<epoll_event, 64> events;
    auto lastSweep = SteadyClock::now();
    for (;;) {
        // With nothing to time, it sleeps until a client or a worker wakes it.
        const int timeout = connections_.empty() && listening_ ? -1 : static_cast<int>(kSweep.count());
        const int ready = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        {
            std::lock_guard lock(mutex_);
            if (stopped_)
                break;
        }
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listen_) {
                acceptAll();
            } else if (fd == wake_) {
                std::uint64_t count;
                [[maybe_unused]] auto got = ::read(wake_, &count, sizeof count);
            } else if (auto found = connections_.find(fd); found != connections_.end()) {
                // Held by value: closing it erases it from the map.
                const ConnectionPtr connection = found->second;
                onEvent(connection, events[i].events);
            }
        }
        takeBack();
        if (!listening_ && open_ < maxConnections_ && SteadyClock::now() >= listenAgainAt_) {
            listening_ = true;
            watch(listen_, EPOLLIN, EPOLL_CTL_MOD);
        }
        if (SteadyClock::now() - lastSweep >= kSweep) {
            sweep();
            lastSweep = SteadyClock::now();
        }
    }
    std::vector<ConnectionPtr> all;
    for (auto& [fd, connection] : connections_)
        all.push_back(connection);
    for (auto& connection : all)
        close(connection);
    ::close(listen_);
    listen_ = -1;
}

void BoundedHttpServer::Reactor::onEvent(const ConnectionPtr& connection, std::uint32_t events)
{
    switch (connection->phase) {
    case Connection::Phase::Writing:
    case Connection::Phase::Holding:
        // A client gone for good takes its reply with it.
        if (events & (EPOLLERR | EPOLLHUP))
            close(connection);
        else if (connection->phase == Connection::Phase::Writing && (events & EPOLLOUT))
            flush(connection);
        return;
    default:
        read(connection);
        return;
    }
}

BoundedHttpServer::Reactor::ConnectionPtr BoundedHttpServer::Reactor::oldestIdle() const
{
    ConnectionPtr oldest;
    for (const auto& [fd, connection] : connections_)
        if (connection->phase == Connection::Phase::Idle && (!oldest || connection->deadline < oldest->deadline))
            oldest = connection;
    return oldest;
}

void BoundedHttpServer::Reactor::acceptAll()
{
    // A few at a time, so that clients that connect again as fast as they are
    // closed never keep this thread from reading the connections it has.
    for (int accepted = 0; accepted < kAcceptsAtOnce; ++accepted) {
        // At the bound, the idle kept-alive connection that has waited longest
        // gives way to a new one, once one has come; with none idle, the new
        // one waits in the backlog.
        ConnectionPtr givesWay;
        if (open_ >= maxConnections_ && !(givesWay = oldestIdle())) {
            listening_ = false;
            watch(listen_, 0, EPOLL_CTL_MOD);
            return;
        }
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM)
                return;
            // Out of descriptors or memory before the bound (the rest of the
            // process holds more than its share): an idle connection gives
            // way, as at the bound; with none, the new ones wait in the
            // backlog a moment rather than wake this thread again and again.
            if (auto idle = oldestIdle()) {
                close(idle);
                continue;
            }
            listening_ = false;
            listenAgainAt_ = SteadyClock::now() + kOutOfDescriptorsPause;
            watch(listen_, 0, EPOLL_CTL_MOD);
            return;
        }
        if (givesWay)
            close(givesWay);
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ConnectionPtr connection;
        try {
            connection = std::make_shared<Connection>(budget_);
            connections_[fd] = connection;
        } catch (const std::bad_alloc&) {
            ::close(fd);
            return;
        }
        connection->fd = fd;
        connection->peerPort = peerPortOf(peer);
        // The first request's head is timed from the connection's start: a
        // client that connects and says nothing is held no longer than a slow one.
        connection->phase = Connection::Phase::Head;
        connection->head.emplace();
        connection->deadline = SteadyClock::now() + kHeadTime;
        ++open_;
        watch(fd, EPOLLIN, EPOLL_CTL_ADD);
    }
}

void BoundedHttpServer::Reactor::read(const ConnectionPtr& connection)
{
    // A few pieces at a time, so that one fast client never keeps the others waiting.
    for (int piece = 0; piece < 4; ++piece) {
        const ssize_t got = ::recv(connection->fd, buffer_.data(), buffer_.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got <= 0) {
            close(connection);
            return;
        }
        if (connection->phase == Connection::Phase::Lingering) {
            connection->lingered += static_cast<std::size_t>(got);
            if (connection->lingered > kLingerBytes) {
                close(connection);
                return;
            }
            continue;
        }
        bool reading = true;
        try {
            connection->pending.append(buffer_.data(), static_cast<std::size_t>(got));
            reading = consume(connection);
        } catch (const std::bad_alloc&) {
            refuse(connection, {503, "the server is out of memory"});
        }
        if (!reading)
            return;
    }
}

bool BoundedHttpServer::Reactor::consume(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    while (!c.pending.empty()) {
        if (c.phase == Connection::Phase::Idle) {
            // A kept-alive connection's next head is timed from its own first byte.
            c.phase = Connection::Phase::Head;
            c.head.emplace();
            c.deadline = SteadyClock::now() + kHeadTime;
        }
        if (c.phase == Connection::Phase::Head) {
            const std::size_t used = c.head->take(c.pending.data(), c.pending.size());
            c.pending.erase(0, used);
            if (c.head->state() == HeadReader::State::Refused) {
                refuse(connection, c.head->refusal());
                return true;
            }
            if (c.head->state() == HeadReader::State::Ended) {
                c.request.head = std::move(c.head->head());
                c.head.reset();
                if (auto refusal = screen(c.request.head, maxBodyBytes_)) {
                    refuse(connection, *refusal);
                    return true;
                }
                if (!beginBody(connection))
                    return false;
                if (c.phase != Connection::Phase::Body)
                    return true;
            }
        } else if (c.phase == Connection::Phase::Body) {
            if (!takeBody(connection))
                return false;
            if (c.phase != Connection::Phase::Body)
                return true;
        } else {
            return c.phase == Connection::Phase::Lingering;
        }
    }
    return true;
}

bool BoundedHttpServer::Reactor::beginBody(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    const RequestHead& head = c.request.head;
    if (!head.hasBody()) {
        dispatch(connection, &Reactor::answer);
        return false;
    }
    if (head.chunked) {
        // The body's room is made as its data comes, never from a size line.
        c.chunked.emplace(maxBodyBytes_, [this, &c](std::size_t bytes) {
            return c.memory.makeRoom(c.request.body, bytes, maxBodyBytes_);
        });
    }
    c.bodyLeft = head.contentLength;
    c.phase = Connection::Phase::Body;
    c.bodyStart = SteadyClock::now();
    c.bodyTaken = 0;
    // Sent as the refusals are, at once and never waited on: a client that
    // reads nothing must not hold the reading thread. One that misses it
    // sends its body after its own wait.
    if (ReplyFraming::sendsContinue(head)) {
        constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] auto sent = ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
    }
    return true;
}

// Takes what has come of the body; whether the reading thread still reads the connection.
bool BoundedHttpServer::Reactor::takeBody(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (c.chunked) {
        const std::size_t used = c.chunked->take(c.pending.data(), c.pending.size(), c.request.body);
        c.pending.erase(0, used);
        c.bodyTaken = c.chunked->taken();
        if (c.chunked->state() == ChunkedBody::State::Refused) {
            refuse(connection, c.chunked->refusal());
            return true;
        }
        if (c.chunked->state() == ChunkedBody::State::Ended) {
            dispatch(connection, &Reactor::answer);
            return false;
        }
        return true;
    }
    const auto used = static_cast<std::size_t>(std::min<std::uint64_t>(c.pending.size(), c.bodyLeft));
    // Room for what has come, within the budget: a body the budget cannot
    // hold now is refused, never grown past it.
    if (!c.memory.makeRoom(c.request.body, used, static_cast<std::size_t>(c.request.head.contentLength))) {
        refuse(connection, {503, "the server is busy; try again"});
        return true;
    }
    c.request.body.append(c.pending, 0, used);
    c.pending.erase(0, used);
    c.bodyLeft -= used;
    c.bodyTaken += used;
    if (c.bodyLeft == 0) {
        dispatch(connection, &Reactor::answer);
        return false;
    }
    return true;
}

void BoundedHttpServer::Reactor::dispatch(const ConnectionPtr& connection, void (Reactor::*work)(const ConnectionPtr&))
{
    Connection& c = *connection;
    c.phase = Connection::Phase::Answering;
    c.chunked.reset();
    watch(c.fd, 0, EPOLL_CTL_DEL);
    connections_.erase(c.fd);
    bool queued = false;
    try {
        queued = pool_.enqueue([this, connection, work] { (this->*work)(connection); },
                               [this, connection] {
                                   // No thread took it in time: the refusal goes out as a handler's reply does.
                                   Connection& held = *connection;
                                   held.reply = WireReply::refusal(503, "the server holds too many requests; try again");
                                   std::string().swap(held.request.body);
                                   held.memory.release();
                                   handBack(connection);
                               });
    } catch (const std::bad_alloc&) {
        queued = false;
    }
    if (queued)
        return;
    // No thread runs, and none can start: this one request is refused.
    connections_[c.fd] = connection;
    watch(c.fd, EPOLLIN, EPOLL_CTL_ADD);
    refuse(connection, {503, "the server has no thread to answer now; try again"});
}

void BoundedHttpServer::Reactor::refuse(const ConnectionPtr& connection, const Refusal& refusal)
{
    // A refusal is small and the socket has sent nothing else since the last
    // reply went out whole: it goes out at once.
    const std::string bytes = refusalBytes(refusal, connection->request.head);
    [[maybe_unused]] auto sent = ::send(connection->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    linger(connection);
}

void BoundedHttpServer::Reactor::linger(const ConnectionPtr& connection)
{
    // What the client still sends is taken in and dropped for a while, so
    // that the client reads the reply before the close: a close with bytes
    // unread would reset the connection, the reply with it.
    Connection& c = *connection;
    ::shutdown(c.fd, SHUT_WR);
    c.memory.release();
    c.phase = Connection::Phase::Lingering;
    c.deadline = SteadyClock::now() + kLinger;
    c.pending.clear();
    c.pending.shrink_to_fit();
    c.head.reset();
    c.chunked.reset();
    c.request = {};
    watch(c.fd, EPOLLIN, EPOLL_CTL_MOD);
}

void BoundedHttpServer::Reactor::close(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (c.fd < 0)
        return;
    watch(c.fd, 0, EPOLL_CTL_DEL);
    connections_.erase(c.fd);
    c.memory.release();
    c.writer.reset();
    c.reply = {};
    budget_.give(c.replyCounted);
    c.replyCounted = 0;
    ::close(c.fd);
    c.fd = -1;
    --open_;
}

void BoundedHttpServer::Reactor::sweep()
{
    const auto now = SteadyClock::now();
    std::vector<ConnectionPtr> due;
    for (auto& [fd, connection] : connections_) {
        const Connection& c = *connection;
        const bool late = c.phase == Connection::Phase::Body ? now >= c.bodyDeadline()
                          : c.wakeAt                         ? now >= *c.wakeAt || now >= c.deadline
                                                             : now >= c.deadline;
        if (late)
            due.push_back(connection);
    }
    for (auto& connection : due) {
        if (connection->fd < 0)
            continue;
        switch (connection->phase) {
        case Connection::Phase::Head:
            // A head that has begun is answered; a connection that said nothing just ends.
            if (connection->head && connection->head->started())
                refuse(connection, {408, "request head too slow"});
            else
                close(connection);
            break;
        case Connection::Phase::Body:
            refuse(connection, {408, "request body too slow"});
            break;
        case Connection::Phase::Holding:
            startReply(connection);
            break;
        case Connection::Phase::Writing:
            // A trickle's next byte is due; else the client has taken nothing
            // for kWriteTime, and its reply ends.
            if (connection->wakeAt && now >= *connection->wakeAt)
                flush(connection);
            else
                close(connection);
            break;
        default:
            close(connection);
            break;
        }
    }
}

void BoundedHttpServer::Reactor::takeBack()
{
    std::vector<ConnectionPtr> returned;
    bool stopped;
    {
        std::lock_guard lock(mutex_);
        returned.swap(returned_);
        stopped = stopped_;
    }
    for (auto& connection : returned) {
        if (stopped) {
            ::close(connection->fd);
            connection->fd = -1;
            --open_;
            continue;
        }
        connections_[connection->fd] = connection;
        watch(connection->fd, 0, EPOLL_CTL_ADD);
        startReply(connection);
    }
}

void BoundedHttpServer::Reactor::startReply(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (c.reply.holdSeconds > 0) {
        // Held on this thread's clock: the sweep takes it up when it is due.
        c.phase = Connection::Phase::Holding;
        c.deadline = SteadyClock::now()
                     + std::chrono::duration_cast<SteadyClock::duration>(
                         std::chrono::duration<double>(c.reply.holdSeconds));
        c.reply.holdSeconds = 0;
        return;
    }
    if (c.reply.then) {
        dispatch(connection, &Reactor::answerAfterHold);
        return;
    }
    beginWriting(connection);
}

void BoundedHttpServer::Reactor::beginWriting(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (c.reply.send == WireReply::Send::Drop) {
        close(connection);
        return;
    }
    try {
        // A body made for this reply counts while it is sent, past what a
        // small one holds; kept bytes are held anyway and count nothing.
        const std::size_t made = c.reply.kept || c.reply.send == WireReply::Send::Flood ? 0 : c.reply.body.size();
        const std::size_t counted = made > BodyMemory::kFreeBytes ? made : 0;
        if (!budget_.take(counted))
            c.reply = WireReply::refusal(503, "the server is busy; try again");
        else
            c.replyCounted = counted;
        const WireReply& reply = c.reply;
        const bool flood = reply.send == WireReply::Send::Flood;
        const ReplyFraming framing = ReplyFraming::of(
            c.request.head, reply.status,
            flood && !reply.floodDeclared ? std::nullopt
                                          : std::optional<std::uint64_t>(flood ? reply.floodBytes : reply.bodyBytes().size()),
            reply.closes || reply.send == WireReply::Send::Half || c.served + 1 >= kMaxRequestsPerConnection);
        const ReplyWriter::End end = reply.send == WireReply::Send::Half ? ReplyWriter::End::Drops
                                     : framing.keepAlive                ? ReplyWriter::End::KeptAlive
                                                                        : ReplyWriter::End::Closes;
        std::string head = headOf(reply, framing);
        c.writer.emplace(std::move(head), std::move(c.reply), framing.sendsBody(),
                         framing.body == ReplyFraming::Body::Chunked, end);
        c.reply = {};
    } catch (const std::bad_alloc&) {
        close(connection);
        return;
    }
    c.phase = Connection::Phase::Writing;
    c.deadline = SteadyClock::now() + kWriteTime;
    flush(connection);
}

void BoundedHttpServer::Reactor::flush(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    c.wakeAt.reset();
    for (std::size_t written = 0;;) {
        const auto now = SteadyClock::now();
        const std::string_view bytes = c.writer->ready(now);
        // A reply that has ended lets its bytes go before this thread reads
        // anything else, so a client that has read it never finds them held.
        if (bytes.empty()) {
            if (c.writer->ended()) {
                endWriting(connection);
                return;
            }
            // A trickle's pause: nothing to watch until its next byte is due.
            c.wakeAt = c.writer->pausedUntil();
            c.deadline = *c.wakeAt + kWriteTime;
            watch(c.fd, 0, EPOLL_CTL_MOD);
            return;
        }
        if (written >= kWritePiece)
            break;
        const ssize_t sent = ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            c.writer->wrote(static_cast<std::size_t>(sent));
            written += static_cast<std::size_t>(sent);
            c.deadline = now + kWriteTime;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        close(connection);
        return;
    }
    // The socket is full, or this connection has had its turn.
    watch(c.fd, EPOLLOUT, EPOLL_CTL_MOD);
}

void BoundedHttpServer::Reactor::endWriting(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    const ReplyWriter::End end = c.writer->end();
    c.writer.reset();
    budget_.give(c.replyCounted);
    c.replyCounted = 0;
    switch (end) {
    case ReplyWriter::End::KeptAlive:
        readNext(connection);
        return;
    case ReplyWriter::End::Closes:
        // Closed after its reply: what the client sent after it is no request.
        linger(connection);
        return;
    case ReplyWriter::End::Drops:
        ::shutdown(c.fd, SHUT_RDWR);
        close(connection);
        return;
    }
}

void BoundedHttpServer::Reactor::readNext(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    ++c.served;
    c.request = {};
    c.phase = Connection::Phase::Idle;
    c.deadline = SteadyClock::now() + kKeptAliveTime;
    watch(c.fd, EPOLLIN, EPOLL_CTL_MOD);
    // A request sent before the last was answered is read at once.
    if (!c.pending.empty()) {
        try {
            consume(connection);
        } catch (const std::bad_alloc&) {
            refuse(connection, {503, "the server is out of memory"});
        }
    }
}

WireReply BoundedHttpServer::Reactor::replyOf(const std::function<WireReply()>& make)
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return WireReply::refusal(503, "the server is out of memory");
    } catch (const std::exception& error) {
        return WireReply::refusal(500, std::string("the server failed to answer: ") + error.what());
    } catch (...) {
        return WireReply::refusal(500, "the server failed to answer");
    }
}

void BoundedHttpServer::Reactor::answer(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    c.request.peerPort = c.peerPort;
    c.reply = replyOf([&] { return handler_(c.request); });
    // The body has been read and answered: its memory and its share go.
    std::string().swap(c.request.body);
    c.memory.release();
    handBack(connection);
}

void BoundedHttpServer::Reactor::answerAfterHold(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    const auto then = std::move(c.reply.then);
    c.reply = replyOf(then);
    handBack(connection);
}

void BoundedHttpServer::Reactor::handBack(const ConnectionPtr& connection)
{
    // Taken back by the reading thread; after stop(), closed there unanswered.
    {
        std::lock_guard lock(mutex_);
        returned_.push_back(connection);
    }
    wake();
}

BoundedHttpServer::BoundedHttpServer(std::size_t maxBodyBytes, Handler handler, ThreadStarter starter)
    : reactor_(std::make_unique<Reactor>(maxBodyBytes, std::move(handler), std::move(starter)))
{
}

BoundedHttpServer::~BoundedHttpServer() = default;

int BoundedHttpServer::start(const std::string& address, int port)
{
    return reactor_->start(address, port);
}

void BoundedHttpServer::stop()
{
    reactor_->stop();
}

std::size_t BoundedHttpServer::bytesInFlight() const
{
    return reactor_->bytesInFlight();
}

std::size_t BoundedHttpServer::maxConnections() const
{
    return reactor_->maxConnections();
}

} // namespace devserver
