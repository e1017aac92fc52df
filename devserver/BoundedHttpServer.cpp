#include "devserver/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "devserver/ByteBudget.h"
#include "devserver/ReplyFraming.h"

namespace devserver {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What the reading thread takes from one socket at once.
constexpr std::size_t kReadPiece = 64 * 1024;
// How much of what a client still sends after a refusal is taken in and dropped.
constexpr std::size_t kLingerBytes = 1024 * 1024;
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

std::string refusalBytes(const Refusal& refusal)
{
    std::vector<std::pair<std::string, std::string>> headers{
        {"Content-Type", "text/plain; charset=utf-8"},
        {"Content-Length", std::to_string(refusal.text.size())},
        {"Connection", "close"},
    };
    if (refusal.status == 405)
        headers.emplace_back("Allow", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
    return replyHead(refusal.status, headers) + refusal.text;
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

// Threads for the requests being answered, started as requests need them
// rather than all at once, up to a limit; the runner, which asks a few
// things at a time, starts a few.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t limit)
        : limit_(limit)
    {
    }
    ~WorkerPool() { shutdown(); }

    void enqueue(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (idle_ < jobs_.size() && threads_.size() < limit_ && !shutdown_)
                threads_.emplace_back([this] { work(); });
        }
        wake_.notify_one();
    }

    // Runs the jobs already queued, then ends every thread.
    void shutdown()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            shutdown_ = true;
            threads.swap(threads_);
        }
        wake_.notify_all();
        for (auto& thread : threads)
            thread.join();
    }

private:
    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
            --idle_;
            if (jobs_.empty())
                return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool shutdown_ = false;
};

namespace {

// One client's connection. The reading thread owns it while it reads a head
// or a body, or waits; a worker while it answers a request.
struct Connection {
    enum class Phase { Idle, Head, Body, Answering, Lingering };

    int fd = -1;
    int peerPort = 0;
    Phase phase = Phase::Head;
    // When the phase's time is up (a body's is its own, below).
    SteadyClock::time_point deadline;
    SteadyClock::time_point bodyStart;
    std::size_t bodyTaken = 0;
    std::size_t served = 0;
    // Bytes read and not yet taken: the rest of a piece, a request sent
    // before the last was answered.
    std::string pending;
    std::optional<HeadReader> head;
    std::optional<ChunkedBody> chunked;
    std::uint64_t bodyLeft = 0;
    WireRequest request;
    // The budget held for the request's body.
    std::size_t reserved = 0;
    std::size_t lingered = 0;

    SteadyClock::time_point bodyDeadline() const
    {
        return bodyStart + BoundedHttpServer::kBodyGrace
               + std::chrono::milliseconds(bodyTaken * 1000 / BoundedHttpServer::kLeastBodyRate);
    }
};

} // namespace

class BoundedHttpServer::Reactor {
public:
    Reactor(std::size_t maxBodyBytes, Handler handler)
        : maxBodyBytes_(maxBodyBytes)
        , handler_(std::move(handler))
        , pool_(kMaxThreads)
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

private:
    using ConnectionPtr = std::shared_ptr<Connection>;

    void run();
    void acceptAll();
    void read(const ConnectionPtr& connection);
    // Whether the reading thread still reads the connection: not once it is
    // handed to a worker, whose it is from then on, nor once it is closed.
    bool consume(const ConnectionPtr& connection);
    bool beginBody(const ConnectionPtr& connection);
    void dispatch(const ConnectionPtr& connection);
    void refuse(const ConnectionPtr& connection, const Refusal& refusal);
    void linger(Connection& connection);
    void close(const ConnectionPtr& connection);
    void sweep();
    void takeBack();
    void watch(int fd, std::uint32_t events, int operation);
    void wake();

    // On a worker.
    void answer(const ConnectionPtr& connection);
    bool send(Connection& connection, WireReply& reply, bool& keepAlive);
    bool write(int fd, std::string_view bytes);
    bool pause(double seconds);
    void release(Connection& connection);
    void endAnswering(const ConnectionPtr& connection, bool keepAlive, bool dropped);

    const std::size_t maxBodyBytes_;
    const Handler handler_;
    int listen_ = -1;
    int epoll_ = -1;
    int wake_ = -1;
    std::thread thread_;
    WorkerPool pool_;
    ByteBudget budget_;
    std::atomic<std::size_t> open_{0};
    bool listening_ = true;
    // When accepting again after the process ran out of descriptors.
    SteadyClock::time_point listenAgainAt_;
    std::array<char, kReadPiece> buffer_;
    // The reading thread's own.
    std::unordered_map<int, ConnectionPtr> connections_;

    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    // Connections a worker has answered, for the reading thread to take back.
    std::vector<ConnectionPtr> returned_;
    // The sockets of the connections being answered.
    std::set<int> answering_;
};

int BoundedHttpServer::Reactor::start(const std::string& address, int port)
{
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
    thread_ = std::thread([this] { run(); });
    return ntohs(where.sin_port);
}

void BoundedHttpServer::Reactor::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopped_)
            return;
        stopped_ = true;
        // A worker writing or reading wakes to a failure.
        for (int fd : answering_)
            ::shutdown(fd, SHUT_RDWR);
    }
    stopping_.notify_all();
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
                read(connection);
            }
        }
        takeBack();
        if (!listening_ && open_ < kMaxConnections && SteadyClock::now() >= listenAgainAt_) {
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

void BoundedHttpServer::Reactor::acceptAll()
{
    for (;;) {
        if (open_ >= kMaxConnections) {
            // An idle kept-alive connection gives way to a new one; with none
            // idle, the new one waits in the backlog.
            ConnectionPtr oldest;
            for (auto& [fd, connection] : connections_)
                if (connection->phase == Connection::Phase::Idle && (!oldest || connection->deadline < oldest->deadline))
                    oldest = connection;
            if (!oldest) {
                listening_ = false;
                watch(listen_, 0, EPOLL_CTL_MOD);
                return;
            }
            close(oldest);
        }
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: the new ones wait in the backlog
            // a moment rather than wake this thread again and again.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                listening_ = false;
                listenAgainAt_ = SteadyClock::now() + kOutOfDescriptorsPause;
                watch(listen_, 0, EPOLL_CTL_MOD);
            }
            return;
        }
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->peerPort = peerPortOf(peer);
        // The first request's head is timed from the connection's start: a
        // client that connects and says nothing is held no longer than a slow one.
        connection->phase = Connection::Phase::Head;
        connection->head.emplace();
        connection->deadline = SteadyClock::now() + kHeadTime;
        connections_[fd] = connection;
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
            if (c.chunked) {
                const std::size_t used = c.chunked->take(c.pending.data(), c.pending.size(), c.request.body);
                c.pending.erase(0, used);
                c.bodyTaken = c.chunked->taken();
                if (c.chunked->state() == ChunkedBody::State::Refused) {
                    refuse(connection, c.chunked->refusal());
                    return true;
                }
                if (c.chunked->state() == ChunkedBody::State::Ended) {
                    dispatch(connection);
                    return false;
                }
            } else {
                const auto used = static_cast<std::size_t>(std::min<std::uint64_t>(c.pending.size(), c.bodyLeft));
                c.request.body.append(c.pending, 0, used);
                c.pending.erase(0, used);
                c.bodyLeft -= used;
                c.bodyTaken += used;
                if (c.bodyLeft == 0) {
                    dispatch(connection);
                    return false;
                }
            }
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
        dispatch(connection);
        return false;
    }
    if (head.chunked) {
        c.chunked.emplace(maxBodyBytes_, [this, &c](std::size_t bytes) {
            if (!budget_.take(bytes))
                return false;
            c.reserved += bytes;
            return true;
        });
    } else {
        // Refused before the client sends it, rather than grown past the budget.
        if (!budget_.take(head.contentLength)) {
            refuse(connection, {503, "the server is busy; try again"});
            return true;
        }
        c.reserved = head.contentLength;
        c.bodyLeft = head.contentLength;
        c.request.body.reserve(head.contentLength);
    }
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

void BoundedHttpServer::Reactor::dispatch(const ConnectionPtr& connection)
{
    connection->phase = Connection::Phase::Answering;
    connection->chunked.reset();
    watch(connection->fd, 0, EPOLL_CTL_DEL);
    connections_.erase(connection->fd);
    {
        std::lock_guard lock(mutex_);
        answering_.insert(connection->fd);
    }
    pool_.enqueue([this, connection] { answer(connection); });
}

void BoundedHttpServer::Reactor::refuse(const ConnectionPtr& connection, const Refusal& refusal)
{
    // A refusal is small and the socket has sent nothing else since the last
    // reply went out whole: it goes out at once.
    const std::string bytes = refusalBytes(refusal);
    [[maybe_unused]] auto sent = ::send(connection->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    linger(*connection);
}

void BoundedHttpServer::Reactor::linger(Connection& connection)
{
    // What the client still sends is taken in and dropped for a while, so
    // that the client reads the reply before the close: a close with bytes
    // unread would reset the connection, the reply with it.
    ::shutdown(connection.fd, SHUT_WR);
    release(connection);
    connection.phase = Connection::Phase::Lingering;
    connection.deadline = SteadyClock::now() + kLinger;
    connection.pending.clear();
    connection.pending.shrink_to_fit();
    connection.head.reset();
    connection.chunked.reset();
    connection.request = {};
}

void BoundedHttpServer::Reactor::release(Connection& connection)
{
    budget_.give(connection.reserved);
    connection.reserved = 0;
}

void BoundedHttpServer::Reactor::close(const ConnectionPtr& connection)
{
    if (connection->fd < 0)
        return;
    watch(connection->fd, 0, EPOLL_CTL_DEL);
    connections_.erase(connection->fd);
    release(*connection);
    ::close(connection->fd);
    connection->fd = -1;
    --open_;
}

void BoundedHttpServer::Reactor::sweep()
{
    const auto now = SteadyClock::now();
    std::vector<ConnectionPtr> due;
    for (auto& [fd, connection] : connections_) {
        const bool late = connection->phase == Connection::Phase::Body ? now >= connection->bodyDeadline()
                                                                       : now >= connection->deadline;
        if (late)
            due.push_back(connection);
    }
    for (auto& connection : due) {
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
            --open_;
            continue;
        }
        connections_[connection->fd] = connection;
        watch(connection->fd, EPOLLIN, EPOLL_CTL_ADD);
        // A request sent before the last was answered is read at once.
        if (connection->phase == Connection::Phase::Idle && !connection->pending.empty()) {
            try {
                consume(connection);
            } catch (const std::bad_alloc&) {
                refuse(connection, {503, "the server is out of memory"});
            }
        }
    }
}

void BoundedHttpServer::Reactor::answer(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    c.request.peerPort = c.peerPort;
    WireReply reply;
    try {
        reply = handler_(c.request);
    } catch (const std::bad_alloc&) {
        reply = WireReply::refusal(503, "the server is out of memory");
    }
    // The body has been read and answered: its memory and its share go.
    std::string().swap(c.request.body);
    release(c);
    bool keepAlive = false;
    bool sent = false;
    try {
        sent = send(c, reply, keepAlive);
    } catch (const std::bad_alloc&) {
        sent = false;
    }
    endAnswering(connection, sent && keepAlive, !sent);
}

void BoundedHttpServer::Reactor::endAnswering(const ConnectionPtr& connection, bool keepAlive, bool dropped)
{
    Connection& c = *connection;
    std::unique_lock lock(mutex_);
    answering_.erase(c.fd);
    if (stopped_ || dropped) {
        lock.unlock();
        ::shutdown(c.fd, SHUT_RDWR);
        ::close(c.fd);
        c.fd = -1;
        --open_;
        return;
    }
    c.request = {};
    if (keepAlive) {
        ++c.served;
        c.phase = Connection::Phase::Idle;
        c.deadline = SteadyClock::now() + kKeptAliveTime;
    } else {
        // Closed after its reply: what the client sent after it is no request.
        ::shutdown(c.fd, SHUT_WR);
        c.phase = Connection::Phase::Lingering;
        c.deadline = SteadyClock::now() + kLinger;
        c.pending.clear();
    }
    returned_.push_back(connection);
    lock.unlock();
    wake();
}

bool BoundedHttpServer::Reactor::send(Connection& c, WireReply& reply, bool& keepAlive)
{
    if (reply.send == WireReply::Send::Drop)
        return false;
    // A reply counts against the budget for as long as it is being sent.
    std::size_t held = reply.send == WireReply::Send::Flood ? 0 : reply.body.size();
    if (!budget_.take(held)) {
        reply = WireReply::refusal(503, "the server is busy; try again");
        held = 0;
    }
    struct Held {
        ByteBudget& budget;
        std::size_t bytes;
        ~Held() { budget.give(bytes); }
    } hold{budget_, held};

    const bool flood = reply.send == WireReply::Send::Flood;
    const ReplyFraming framing = ReplyFraming::of(
        c.request.head, reply.status,
        flood && !reply.floodDeclared ? std::nullopt
                                      : std::optional<std::uint64_t>(flood ? reply.floodBytes : reply.body.size()),
        reply.closes || reply.send == WireReply::Send::Half || c.served + 1 >= kMaxRequestsPerConnection);
    keepAlive = framing.keepAlive;
    std::vector<std::pair<std::string, std::string>> headers;
    if (!reply.contentType.empty())
        headers.emplace_back("Content-Type", reply.contentType);
    for (const auto& header : reply.headers)
        headers.push_back(header);
    const bool chunked = framing.body == ReplyFraming::Body::Chunked;
    if (chunked)
        headers.emplace_back("Transfer-Encoding", "chunked");
    if (framing.contentLength)
        headers.emplace_back("Content-Length", std::to_string(*framing.contentLength));
    if (!keepAlive)
        headers.emplace_back("Connection", "close");
    const std::string head = replyHead(reply.status, headers);
    const bool withBody = framing.sendsBody();

    switch (reply.send) {
    case WireReply::Send::Whole:
        if (!withBody)
            return write(c.fd, head);
        if (reply.body.size() < 64 * 1024)
            return write(c.fd, head + reply.body);
        return write(c.fd, head) && write(c.fd, reply.body);
    case WireReply::Send::Half:
        // The length announces the whole body; the connection ends after half.
        write(c.fd, head) && withBody && write(c.fd, std::string_view(reply.body).substr(0, reply.body.size() / 2));
        return false;
    case WireReply::Send::Trickle:
        // Each byte goes out on its own, a pause before the next, so the reply
        // always makes progress and never ends soon.
        if (!write(c.fd, head))
            return false;
        for (std::size_t i = 0; withBody && i < reply.body.size(); ++i)
            if (!write(c.fd, std::string_view(reply.body).substr(i, 1)) || !pause(reply.trickleSeconds))
                return false;
        return true;
    case WireReply::Send::Flood: {
        if (!write(c.fd, head))
            return false;
        static const std::string piece(64 * 1024, 'x');
        for (std::size_t left = reply.floodBytes; withBody && left > 0;) {
            const std::size_t size = std::min(left, piece.size());
            std::string_view bytes(piece.data(), size);
            if (chunked) {
                char line[32];
                const int length = std::snprintf(line, sizeof line, "%zx\r\n", size);
                if (!write(c.fd, std::string_view(line, static_cast<std::size_t>(length))) || !write(c.fd, bytes)
                    || !write(c.fd, "\r\n"))
                    return false;
            } else if (!write(c.fd, bytes)) {
                return false;
            }
            left -= size;
        }
        return !chunked || write(c.fd, "0\r\n\r\n");
    }
    case WireReply::Send::Drop:
        break;
    }
    return false;
}

bool BoundedHttpServer::Reactor::write(int fd, std::string_view bytes)
{
    const auto writeTime = std::chrono::duration_cast<std::chrono::milliseconds>(kWriteTime);
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t written = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd entry{fd, POLLOUT, 0};
            int ready;
            do
                ready = ::poll(&entry, 1, static_cast<int>(writeTime.count()));
            while (ready < 0 && errno == EINTR);
            if (ready > 0 && !(entry.revents & (POLLERR | POLLHUP | POLLNVAL)))
                continue;
        }
        return false;
    }
    return true;
}

bool BoundedHttpServer::Reactor::pause(double seconds)
{
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopped_; });
}

BoundedHttpServer::BoundedHttpServer(std::size_t maxBodyBytes, Handler handler)
    : reactor_(std::make_unique<Reactor>(maxBodyBytes, std::move(handler)))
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

} // namespace devserver
