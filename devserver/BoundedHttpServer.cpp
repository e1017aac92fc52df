#include "devserver/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "devserver/RequestFraming.h"

namespace devserver {

// The connection loop here replaces the library's and leans on how this
// version reads a request: the head a byte at a time through the stream, the
// expect and pre-routing handlers before the body, a body read only for the
// methods it routes with one. Another version is read again before it is used.
static_assert(std::string_view(CPPHTTPLIB_VERSION) == "0.11.4",
              "check BoundedHttpServer's connection loop against this cpp-httplib");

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

// How often a kept-alive connection looks whether a new one waits for its thread.
constexpr std::chrono::milliseconds kIdleLook{20};
// How long a connection whose request body was left unread still takes in
// what the client sends, so that the client reads the reply before the close
// (closing with unread bytes would reset the connection, the reply with it).
constexpr std::chrono::seconds kLinger{1};
// What the connection reads from the socket at once: a body comes in large
// pieces, the head and the requests sent after it wait here for the library.
constexpr std::size_t kReadBufferBytes = 64 * 1024;

bool waitFor(socket_t sock, short events, std::chrono::milliseconds timeout)
{
    pollfd entry{sock, events, 0};
    for (;;) {
        int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(timeout.count(), 0)));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

// Rounded up, so that a wait for it ends at the deadline or after.
std::chrono::milliseconds until(Clock::time_point deadline)
{
    return std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
}

std::chrono::milliseconds timeout(time_t seconds, time_t microseconds)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(seconds)
                                                                 + std::chrono::microseconds(microseconds));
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

bool sendAll(socket_t sock, const std::string& bytes, std::chrono::milliseconds writeTimeout)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        if (!waitFor(sock, POLLOUT, writeTimeout))
            return false;
        ssize_t written = ::send(sock, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// One accepted connection as the library reads and writes it, which follows
// each request's head and body as they pass and holds them to their deadline
// and size. When it refuses one, the library's read fails, whatever the
// library or a handler answers then is dropped, and the connection sends the
// refusal instead (sendRefusal) and ends.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout)
        : sock_(sock)
        , readTimeout_(readTimeout)
        , writeTimeout_(writeTimeout)
    {
    }

    // The next bytes begin a request whose head must be whole by `deadline`.
    void expectHead(Clock::time_point deadline)
    {
        inHead_ = true;
        head_ = HeadMeter();
        headDeadline_ = deadline;
        body_.reset();
    }

    // The body of the request whose head has just been read is held to
    // `limit` bytes as it is read.
    void meterBody(std::size_t limit, bool chunked) { body_.emplace(limit, chunked); }

    bool is_readable() const override { return buffered() || waitFor(sock_, POLLIN, readTimeout_); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (refusal_ != 0)
            return -1;
        if (!buffered()) {
            const auto deadline = inHead_ ? headDeadline_ : bodyDeadline();
            const std::chrono::milliseconds wait = std::min(readTimeout_, until(deadline));
            if (wait.count() <= 0 || !waitFor(sock_, POLLIN, wait)) {
                // A body that comes too slowly is refused; a head that does is cut.
                if (!inHead_ && Clock::now() >= deadline)
                    refusal_ = 408;
                return -1;
            }
            ssize_t got;
            do
                got = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return got;
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        std::size_t count = std::min(size, end_ - begin_);
        const char* bytes = buffer_.data() + begin_;
        if (inHead_) {
            count = takeHead(bytes, count);
        } else if (body_ && body_->take(bytes, count) == BodyMeter::State::TooLarge) {
            refusal_ = 413;
            return -1;
        } else {
            bodyBytes_ += count;
        }
        if (refusal_ != 0)
            return -1;
        std::copy(bytes, bytes + count, ptr);
        begin_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        // What the library or a handler answers a refused request is dropped:
        // the refusal goes out instead.
        if (refusal_ != 0)
            return static_cast<ssize_t>(size);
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

    // Bytes read from the socket that the library has not taken yet: the
    // start of a request sent before the last one was answered.
    bool buffered() const { return begin_ < end_; }

    // Whether the last request's head never ended: cut at its deadline, or
    // broken off, which the library answers 400 and would then read on.
    bool headUnfinished() const { return inHead_; }

    // The status the request was refused with, or 0.
    int refusal() const { return refusal_; }

    void sendRefusal() const
    {
        const char* reason = refusal_ == 431   ? "Request Header Fields Too Large"
                             : refusal_ == 413 ? "Payload Too Large"
                                               : "Request Timeout";
        const std::string text = refusal_ == 431   ? "request head too large"
                                 : refusal_ == 413 ? "request too large"
                                                   : "request body too slow";
        sendAll(sock_, "HTTP/1.1 " + std::to_string(refusal_) + " " + reason
                           + "\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                           + std::to_string(text.size()) + "\r\n\r\n" + text,
                writeTimeout_);
    }

private:
    // Takes head bytes up to the head's end; what follows is the body's.
    std::size_t takeHead(const char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const HeadMeter::State state = head_.take(bytes[i]);
            if (state == HeadMeter::State::TooLarge) {
                refusal_ = 431;
                return 0;
            }
            if (state == HeadMeter::State::Ended) {
                inHead_ = false;
                bodyStart_ = Clock::now();
                bodyBytes_ = 0;
                return i + 1;
            }
        }
        return count;
    }

    // The body must keep up the least rate once its grace is over.
    Clock::time_point bodyDeadline() const
    {
        const std::size_t taken = body_ ? body_->taken() : bodyBytes_;
        return bodyStart_ + BoundedHttpServer::kBodyGrace
               + std::chrono::milliseconds(taken * 1000 / BoundedHttpServer::kLeastBodyRate);
    }

    socket_t sock_;
    const std::chrono::milliseconds readTimeout_;
    const std::chrono::milliseconds writeTimeout_;
    // On the connection's own stack, as the connection lives there.
    std::array<char, kReadBufferBytes> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool inHead_ = false;
    HeadMeter head_;
    Clock::time_point headDeadline_;
    std::optional<BodyMeter> body_;
    Clock::time_point bodyStart_;
    std::size_t bodyBytes_ = 0;
    int refusal_ = 0;
};

namespace {

// Whether the request being answered on this thread left its body unread.
thread_local bool tEndAfterReply = false;
// The connection whose request is being answered on this thread.
thread_local ConnectionStream* tConnection = nullptr;

// Takes in and drops what the client still sends, for a while, then closes.
void lingerAndClose(socket_t sock)
{
    ::shutdown(sock, SHUT_WR);
    const auto deadline = Clock::now() + kLinger;
    char sink[4096];
    while (waitFor(sock, POLLIN, until(deadline)) && ::recv(sock, sink, sizeof sink, 0) > 0) {
    }
}

// The methods whose bodies the handlers read, through a content reader.
bool takesBody(const std::string& method)
{
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// The methods the library routes to handlers (HEAD goes to GET's). It reads
// the body of PRI too, whole into memory, before it answers it 400.
bool routedMethod(const std::string& method)
{
    return method == "GET" || method == "HEAD" || method == "OPTIONS" || takesBody(method);
}

// The length a request's head declares for its body, read as the library reads it.
std::uint64_t declaredLength(const httplib::Request& request)
{
    const std::string length = request.get_header_value("Content-Length");
    return length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10);
}

void refuse(httplib::Response& response, int status, const char* text)
{
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
    BoundedHttpServer::endConnectionAfterReply();
}

} // namespace

BoundedHttpServer::BoundedHttpServer(std::size_t maxBodyBytes)
    : maxBodyBytes_(maxBodyBytes)
{
    new_task_queue = [this] {
        auto* pool = new GrowingThreadPool(kMaxThreads);
        pool_ = pool;
        return pool;
    };
    set_keep_alive_timeout(kKeptAliveTime.count());
    set_keep_alive_max_count(kMaxRequestsPerConnection);
    // The library's own check of a declared length would read the whole
    // body to skip it; screenBody refuses first, this holds where it would not.
    set_payload_max_length(maxBodyBytes);
    // A client that waits for "100 Continue" (libcurl, for a large body) is
    // refused before it sends a body longer than the server takes.
    set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (screenBody(request, response) == HandlerResponse::Handled)
            return response.status;
        return 100;
    });
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return screenBody(request, response);
    });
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

httplib::Server::HandlerResponse BoundedHttpServer::screenBody(const httplib::Request& request,
                                                               httplib::Response& response) const
{
    const bool chunked = ::strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
    const std::uint64_t length = declaredLength(request);
    const bool hasBody = chunked || length > 0 || request.has_header("Transfer-Encoding");
    if (length > maxBodyBytes_) {
        refuse(response, 413, "request too large");
        return HandlerResponse::Handled;
    }
    if (!routedMethod(request.method)) {
        // Answered before its body is read, which the library would read whole.
        refuse(response, 405, "no route takes this method");
        return HandlerResponse::Handled;
    }
    // The library reads no body of these (nor of a DELETE without a length):
    // what follows the head is no request.
    if (!takesBody(request.method) || (request.method == "DELETE" && !request.has_header("Content-Length"))) {
        if (hasBody)
            endConnectionAfterReply();
        return HandlerResponse::Unhandled;
    }
    // A body without a length or chunks is read until the client closes.
    if (tConnection)
        tConnection->meterBody(maxBodyBytes_, chunked);
    return HandlerResponse::Unhandled;
}

bool BoundedHttpServer::awaitNextRequest(const ConnectionStream& stream) const
{
    if (stream.buffered())
        return true;
    const auto deadline = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (Clock::now() < deadline) {
        if (waitFor(stream.socket(), POLLIN, std::min(kIdleLook, until(deadline))))
            return true;
        if (GrowingThreadPool* pool = pool_; pool && pool->starved())
            return false;
    }
    return false;
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock)
{
    ConnectionStream stream(sock, timeout(read_timeout_sec_, read_timeout_usec_),
                            timeout(write_timeout_sec_, write_timeout_usec_));
    tConnection = &stream;
    tEndAfterReply = false;
    bool served = false;
    // The first request's head is timed from the connection's start: a client
    // that connects and says nothing holds its thread no longer than a slow one.
    auto headDeadline = Clock::now() + kHeadTime;
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (served) {
            if (!awaitNextRequest(stream))
                break;
            headDeadline = Clock::now() + kHeadTime;
        }
        stream.expectHead(headDeadline);
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed || tEndAfterReply || stream.refusal() != 0 || stream.headUnfinished())
            break;
    }
    if (stream.refusal() != 0) {
        stream.sendRefusal();
        tEndAfterReply = true;
    }
    if (tEndAfterReply)
        lingerAndClose(sock);
    tEndAfterReply = false;
    tConnection = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

} // namespace devserver
