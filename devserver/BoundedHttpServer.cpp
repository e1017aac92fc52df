#include "devserver/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver {

// The server's threads, started as connections need them rather than all at
// once: a connection holds a thread while it is kept alive, so a new thread
// starts whenever a connection arrives and none is idle, up to `limit`. The
// runner, which asks a few things at a time, starts a few.
class GrowingThreadPool : public httplib::TaskQueue {
public:
    explicit GrowingThreadPool(std::size_t limit)
        : limit_(limit)
    {
    }

    void enqueue(std::function<void()> job) override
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
    void shutdown() override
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

    // Whether a connection waits with every thread taken and no more to start.
    bool starved()
    {
        std::lock_guard lock(mutex_);
        return threads_.size() >= limit_ && jobs_.size() > idle_;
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

using Clock = std::chrono::steady_clock;

// The library's per-read and per-write time-outs, as its own sockets use them.
constexpr std::chrono::seconds kReadTimeout{CPPHTTPLIB_READ_TIMEOUT_SECOND};
constexpr std::chrono::seconds kWriteTimeout{CPPHTTPLIB_WRITE_TIMEOUT_SECOND};
// How often a kept-alive connection looks whether a new one waits for its thread.
constexpr std::chrono::milliseconds kIdleLook{20};
// How long a connection whose request body was left unread still takes in
// what the client sends, so that the client reads the reply before the close
// (closing with unread bytes would reset the connection, the reply with it).
constexpr std::chrono::seconds kLinger{1};

bool waitFor(socket_t sock, short events, std::chrono::milliseconds timeout)
{
    pollfd entry{sock, events, 0};
    for (;;) {
        int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(timeout.count(), 0)));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

std::chrono::milliseconds until(Clock::time_point deadline)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// One accepted connection as the library reads and writes it, which knows
// where a request's head ends and holds the head to its deadline.
class ConnectionStream final : public httplib::Stream {
public:
    explicit ConnectionStream(socket_t sock)
        : sock_(sock)
    {
    }

    // The next bytes begin a request whose head must be whole by `deadline`.
    void expectHead(Clock::time_point deadline)
    {
        inHead_ = true;
        headDeadline_ = deadline;
        headEndMatched_ = 0;
    }

    bool is_readable() const override { return begin_ < end_ || waitFor(sock_, POLLIN, kReadTimeout); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, kWriteTimeout); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (begin_ == end_) {
            std::chrono::milliseconds wait = kReadTimeout;
            if (inHead_)
                wait = std::min(wait, until(headDeadline_));
            if (wait.count() <= 0 || !waitFor(sock_, POLLIN, wait))
                return -1;
            ssize_t got;
            do
                got = ::recv(sock_, buffer_, sizeof buffer_, 0);
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return got;
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const std::size_t count = std::min(size, end_ - begin_);
        std::copy(buffer_ + begin_, buffer_ + begin_ + count, ptr);
        begin_ += count;
        if (inHead_)
            noteHead(ptr, count);
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t sent;
        do
            sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    socket_t socket() const override { return sock_; }

    // Whether the last request's head never ended: cut at its deadline, or
    // broken off, which the library answers 400 and would then read on.
    bool headUnfinished() const { return inHead_; }

private:
    // The head ends at its first empty line; the library reads the head a
    // byte at a time, so no byte of a body passes here as head.
    void noteHead(const char* bytes, std::size_t count)
    {
        static constexpr char kHeadEnd[] = "\r\n\r\n";
        for (std::size_t i = 0; i < count && inHead_; ++i) {
            if (bytes[i] == kHeadEnd[headEndMatched_])
                ++headEndMatched_;
            else
                headEndMatched_ = bytes[i] == '\r' ? 1 : 0;
            if (headEndMatched_ == 4)
                inHead_ = false;
        }
    }

    socket_t sock_;
    char buffer_[CPPHTTPLIB_RECV_BUFSIZ];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool inHead_ = false;
    Clock::time_point headDeadline_;
    std::size_t headEndMatched_ = 0;
};

// Whether the request being answered on this thread left its body unread.
thread_local bool tEndAfterReply = false;

// Takes in and drops what the client still sends, for a while, then closes.
void lingerAndClose(socket_t sock)
{
    ::shutdown(sock, SHUT_WR);
    const auto deadline = Clock::now() + kLinger;
    char sink[4096];
    while (waitFor(sock, POLLIN, until(deadline)) && ::recv(sock, sink, sizeof sink, 0) > 0) {
    }
}

} // namespace

BoundedHttpServer::BoundedHttpServer()
{
    new_task_queue = [this] {
        auto* pool = new GrowingThreadPool(kMaxThreads);
        pool_ = pool;
        return pool;
    };
    set_keep_alive_timeout(kKeptAliveTime.count());
    set_keep_alive_max_count(kMaxRequestsPerConnection);
}

int BoundedHttpServer::bindAndListen(const std::string& address, int port)
{
    if (port > 0)
        port = bind_to_port(address, port) ? port : -1;
    else
        port = bind_to_any_port(address);
    if (port > 0)
        ::listen(svr_sock_, kBacklog);
    return port;
}

void BoundedHttpServer::endConnectionAfterReply()
{
    tEndAfterReply = true;
}

bool BoundedHttpServer::awaitNextRequest(socket_t sock) const
{
    const auto deadline = Clock::now() + kKeptAliveTime;
    while (Clock::now() < deadline) {
        if (waitFor(sock, POLLIN, std::min(kIdleLook, until(deadline))))
            return true;
        if (GrowingThreadPool* pool = pool_; pool && pool->starved())
            return false;
    }
    return false;
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock)
{
    ConnectionStream stream(sock);
    tEndAfterReply = false;
    bool served = false;
    // The first request's head is timed from the connection's start: a client
    // that connects and says nothing holds its thread no longer than a slow one.
    auto headDeadline = Clock::now() + kHeadTime;
    for (std::size_t left = kMaxRequestsPerConnection; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (served) {
            if (!awaitNextRequest(sock))
                break;
            headDeadline = Clock::now() + kHeadTime;
        }
        stream.expectHead(headDeadline);
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed || tEndAfterReply || stream.headUnfinished())
            break;
    }
    if (tEndAfterReply)
        lingerAndClose(sock);
    tEndAfterReply = false;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

} // namespace devserver
