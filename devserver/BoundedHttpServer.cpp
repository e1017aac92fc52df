#include "devserver/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <list>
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

#include "devserver/AcceptPolicy.h"
#include "devserver/ByteBudget.h"
#include "devserver/DoorConnection.h"
#include "devserver/ReplyFraming.h"
#include "devserver/TimerSet.h"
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
// A made reply up to this size counts nothing, as the first part of a body:
// every reply the app asks for is answered whatever others hold, and since a
// connection holds one reply at a time, what replies hold uncounted is at
// most this much a connection.
constexpr std::size_t kFreeReplyBytes = 128 * 1024;
// Allocations from this size on are mapped apart and go back to the system
// when freed, rather than stay in the allocator's heaps for good.
constexpr int kMappedFrom = 128 * 1024;
// How long the loop's own thread answers a request before another takes the loop on.
constexpr std::chrono::milliseconds kTakeOver{20};
// How many requests a turn of the loop answers itself; the others go to the pool's threads.
constexpr std::size_t kAnsweredOnLoop = 16;
// How long after memory was let go the allocator's heaps are trimmed.
constexpr std::chrono::seconds kTrimAfter{1};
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
using Connection = DoorConnection;
using Phase = DoorConnection::Phase;
using Owner = DoorConnection::Owner;

// How many descriptors the table of connections has room for: any the
// process may open, within reason.
std::size_t descriptorTableSize()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 65536;
    return std::min<std::size_t>(static_cast<std::size_t>(limit.rlim_cur), 65536);
}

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

SteadyClock::duration secondsOf(double seconds)
{
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

// The door's event loop. One thread reads every connection and holds, times
// and writes what a thread does not: a connection is the loop's but while a
// thread answers its request (DoorConnection::Owner). Its jobs have a place
// each: a connection's phases (DoorConnection.h, changed only by enter()),
// its deadlines (one TimerSet, which sets the loop's wait), what it writes
// (its ConnectionWriter), which connections are taken (AcceptPolicy), and
// the threads (WorkerPool).
class BoundedHttpServer::Reactor {
public:
    Reactor(std::size_t maxBodyBytes, Handler handler, WorkerPool::ThreadStarter starter)
        : maxBodyBytes_(maxBodyBytes)
        , handler_(std::move(handler))
        , starter_(starter)
        , pool_(kMaxThreads, std::move(starter), WorkerPool::Limits{.hardLimit = kMaxConnections})
        , budget_(kBytesInFlight)
        , disk_(std::make_shared<ByteBudget>(kBodyBytesOnDisk))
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
    std::size_t bodyBytesOnDisk() const { return disk_->used(); }
    std::size_t maxConnections() const { return policy_ ? policy_->bound() : kMaxConnections; }

private:
    using ConnectionPtr = std::shared_ptr<Connection>;
    using Work = void (Reactor::*)(const ConnectionPtr&);

    // The loop, run by the thread that holds its turn.
    void loopThread();
    void run(std::unique_lock<std::mutex>& turn);
    // Answers the requests put aside for the loop's own thread; false when
    // another thread took the loop over meanwhile (it answers the rest).
    bool answerOnLoop(std::unique_lock<std::mutex>& turn);
    // Starts a thread to take the loop over from one whose request runs long.
    void watchLoop();
    void joinEndedLoops(std::unique_lock<std::mutex>& lock);
    int waitTime(SteadyTime now) const;
    void onEvent(int fd, std::uint32_t events);
    void onTimer(TimerEntry* entry, SteadyTime now);
    void runPosted();
    void acceptSome();
    void updateListening(SteadyTime now);
    void post(const ConnectionPtr& connection);
    // Runs one step of a connection's work; a failure to allocate ends the
    // connection, never the loop.
    template <typename Step>
    void guarded(const ConnectionPtr& connection, Step step);

    // A connection's phases.
    void enter(Connection& c, Phase phase, SteadyTime due = {});
    void rearm(Connection& c);
    void progress(const ConnectionPtr& connection);
    void read(const ConnectionPtr& connection);
    enum class Taken { More, Request, Left };
    Taken consume(const ConnectionPtr& connection, const char* bytes, std::size_t count, std::size_t& used);
    Taken beginBody(const ConnectionPtr& connection);
    Taken takeBody(const ConnectionPtr& connection, const char* bytes, std::size_t count, std::size_t& used);
    Taken endBody(const ConnectionPtr& connection);
    bool reading(const Connection& c) const;
    void dispatch(const ConnectionPtr& connection, Work work);
    void startReply(const ConnectionPtr& connection);
    void beginWriting(const ConnectionPtr& connection);
    // What the writer holds begins to go: the connection writes until it has.
    void send(const ConnectionPtr& connection);
    void write(const ConnectionPtr& connection);
    void written(const ConnectionPtr& connection);
    void readNext(const ConnectionPtr& connection);
    void refuse(const ConnectionPtr& connection, const Refusal& refusal);
    // Lets the request's body go, and its share of the budget (either side).
    void releaseBody(Connection& c);
    void dropRequest(Connection& c);
    void linger(const ConnectionPtr& connection);
    void close(ConnectionPtr connection);
    Owner ownerOf(const Connection& c);
    void takeBack();
    void resume(const ConnectionPtr& connection, std::uint32_t missed);
    void wake();

    // Either side: made ready to write, framed by the rule every reply is.
    void prepareWriter(Connection& c);

    // On a thread.
    void answer(const ConnectionPtr& connection);
    void answerAfterHold(const ConnectionPtr& connection);
    void deliver(const ConnectionPtr& connection, std::optional<WireReply> reply);
    std::optional<WireReply> replyOf(const std::function<WireReply()>& make) noexcept;
    void handBack(const ConnectionPtr& connection, bool wakeLoop);

    const std::size_t maxBodyBytes_;
    const Handler handler_;
    int listen_ = -1;
    int epoll_ = -1;
    int wake_ = -1;
    // Starts the threads that take the loop over, as the pool's threads are started.
    const WorkerPool::ThreadStarter starter_;
    WorkerPool pool_;
    // Replies' memory in flight, and the disk bodies' files take (shared
    // with the bodies, which may outlive the server in a kept request).
    ByteBudget budget_;
    const std::shared_ptr<ByteBudget> disk_;

    // The loop's own.
    std::optional<AcceptPolicy> policy_;
    std::optional<TimerSet> timers_;
    // The connections by descriptor.
    std::vector<ConnectionPtr> connections_;
    // Connections to handle again in the next turn (a fast one had its share).
    std::vector<ConnectionPtr> posted_;
    std::vector<ConnectionPtr> running_;
    TimerEntry listenTimer_;
    TimerEntry trimTimer_;
    bool listening_ = true;
    std::array<char, kReadPiece> buffer_;

    // Held by the thread that runs the loop. The loop answers one request a
    // turn itself, its turn let go meanwhile, so that a request answered at
    // once costs no hand-over to another thread; should it run longer than
    // kTakeOver (a handler that waits), the watcher starts another thread
    // that takes the loop on, and the first ends once its request is done.
    std::mutex turn_;
    std::vector<std::pair<ConnectionPtr, Work>> onLoop_;
    std::thread watcher_;
    std::atomic<bool> watching_{false};
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    // Guarded by watchMutex_.
    bool watchStop_ = false;
    bool watcherIdle_ = true;
    bool onLoopActive_ = false;
    std::uint64_t onLoopRun_ = 0;
    SteadyTime onLoopSince_;
    std::list<std::thread> loopThreads_;
    std::vector<std::thread::id> endedLoops_;

    // Memory was let go since the heaps were last trimmed.
    std::atomic<bool> trimWanted_{false};
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;
    bool stopped_ = false;
    // Whether the loop reads the listener (a copy for threads handing back).
    bool loopListens_ = true;
    // Connections a thread has answered, for the loop to take back, as a
    // list through the connections themselves: handing one back allocates
    // nothing, so it cannot fail.
    ConnectionPtr returnedFirst_;
    Connection* returnedLast_ = nullptr;
};

int BoundedHttpServer::Reactor::start(const std::string& address, int port)
{
    policy_.emplace(connectionBound());
    timers_.emplace(policy_->bound() + 8);
    connections_.resize(descriptorTableSize());
    posted_.reserve(policy_->bound() + 8);
    running_.reserve(policy_->bound() + 8);
    onLoop_.reserve(kAnsweredOnLoop);
    // Memory a burst of bodies took goes back when they end: the allocator
    // would otherwise raise its threshold for mapping apart to the largest
    // block freed, and keep every later body of that size in its heaps.
    static std::once_flag mapped;
    std::call_once(mapped, [] { ::mallopt(M_MMAP_THRESHOLD, kMappedFrom); });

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
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listen_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &event);
    event.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    try {
        watcher_ = std::thread([this] { watchLoop(); });
        watching_ = true;
    } catch (const std::system_error&) {
        // Without a watcher, every request goes to a thread of the pool.
    }
    try {
        std::lock_guard lock(watchMutex_);
        loopThreads_.emplace_back([this] { loopThread(); });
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
    stopping_ = true;
    if (wake_ >= 0)
        wake();
    {
        std::lock_guard lock(watchMutex_);
        watchStop_ = true;
    }
    watchWake_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
    // Every thread that ran the loop, one still answering a request it took too.
    std::list<std::thread> loops;
    {
        std::lock_guard lock(watchMutex_);
        loops.swap(loopThreads_);
    }
    for (auto& thread : loops)
        if (thread.joinable())
            thread.join();
    // The threads end, answering what they have; what they hand back
    // meanwhile is closed here, once none is left to hand back more.
    pool_.shutdown();
    takeBack();
}

void BoundedHttpServer::Reactor::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
}

template <typename Step>
void BoundedHttpServer::Reactor::guarded(const ConnectionPtr& connection, Step step)
{
    try {
        step();
    } catch (const std::bad_alloc&) {
        // Out of memory ends this one connection's request.
        if (ownerOf(*connection) == Owner::Loop)
            close(connection);
    }
}

Owner BoundedHttpServer::Reactor::ownerOf(const Connection& c)
{
    std::lock_guard lock(mutex_);
    return c.owner;
}

int BoundedHttpServer::Reactor::waitTime(SteadyTime now) const
{
    if (!posted_.empty())
        return 0;
    const TimerEntry* first = timers_->earliest();
    if (!first)
        return -1;
    if (first->due <= now)
        return 0;
    // Rounded up: a wait that ends early only turns the loop for nothing.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first->due - now).count();
    return static_cast<int>(std::min<long long>(left, 24LL * 3600 * 1000));
}

void BoundedHttpServer::Reactor::loopThread()
{
    std::unique_lock turn(turn_);
    run(turn);
    if (turn.owns_lock())
        return;
    // Taken over: the watcher joins this thread once it has ended.
    try {
        std::lock_guard lock(watchMutex_);
        endedLoops_.push_back(std::this_thread::get_id());
    } catch (const std::bad_alloc&) {
        return;
    }
    watchWake_.notify_one();
}

void BoundedHttpServer::Reactor::run(std::unique_lock<std::mutex>& turn)
{
    std::array<epoll_event, 64> events;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopped_)
                break;
        }
        takeBack();
        const auto before = SteadyClock::now();
        timespec wait{};
        const TimerEntry* first = timers_->earliest();
        timespec* waitFor = nullptr;
        if (!posted_.empty() || !onLoop_.empty()) {
            waitFor = &wait;
        } else if (first) {
            // To the nanosecond, so that a trickle of a byte a millisecond
            // keeps its pace.
            const auto left = std::max(first->due - before, SteadyClock::duration::zero());
            const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            wait.tv_sec = nanos / 1000000000;
            wait.tv_nsec = nanos % 1000000000;
            waitFor = &wait;
        }
        int ready = ::epoll_pwait2(epoll_, events.data(), static_cast<int>(events.size()), waitFor, nullptr);
        if (ready < 0 && errno == ENOSYS)
            ready = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), waitTime(before));
        {
            std::lock_guard lock(mutex_);
            if (stopped_)
                break;
        }
        takeBack();
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listen_) {
                acceptSome();
            } else if (fd == wake_) {
                std::uint64_t count;
                [[maybe_unused]] auto got = ::read(wake_, &count, sizeof count);
            } else {
                onEvent(fd, events[i].events);
            }
        }
        runPosted();
        const auto now = SteadyClock::now();
        while (TimerEntry* due = timers_->takeDue(now))
            onTimer(due, now);
        if (trimWanted_.exchange(false) && !trimTimer_.scheduled()) {
            try {
                timers_->schedule(trimTimer_, now + kTrimAfter);
            } catch (const std::bad_alloc&) {
            }
        }
        updateListening(now);
        if (!onLoop_.empty() && !answerOnLoop(turn))
            return;
    }
    // Put aside for this thread and never begun: they end unanswered.
    for (auto& [connection, work] : onLoop_) {
        {
            std::lock_guard lock(mutex_);
            connection->owner = Owner::Loop;
        }
        close(connection);
    }
    onLoop_.clear();
    // What the threads hold comes back after they end (stop()).
    for (auto& connection : connections_) {
        if (!connection)
            continue;
        bool ours;
        {
            std::lock_guard lock(mutex_);
            ours = connection->owner == Owner::Loop;
        }
        if (ours)
            close(ConnectionPtr(connection));
    }
    takeBack();
    if (listen_ >= 0)
        ::close(listen_);
    listen_ = -1;
}

bool BoundedHttpServer::Reactor::answerOnLoop(std::unique_lock<std::mutex>& turn)
{
    while (!onLoop_.empty()) {
        // The oldest first; the list is the loop's, so whoever holds the turn
        // answers what is left of it.
        const ConnectionPtr connection = std::move(onLoop_.front().first);
        const Work work = onLoop_.front().second;
        onLoop_.erase(onLoop_.begin());
        std::uint64_t run;
        bool idle;
        {
            std::lock_guard lock(watchMutex_);
            run = ++onLoopRun_;
            onLoopActive_ = true;
            onLoopSince_ = SteadyClock::now();
            idle = watcherIdle_;
        }
        if (idle)
            watchWake_.notify_one();
        turn.unlock();
        (this->*work)(connection);
        {
            std::lock_guard lock(watchMutex_);
            if (onLoopRun_ == run)
                onLoopActive_ = false;
        }
        if (!turn.try_lock())
            return false;
    }
    return true;
}

void BoundedHttpServer::Reactor::watchLoop()
{
    std::unique_lock lock(watchMutex_);
    std::uint64_t takenOver = 0;
    while (!watchStop_) {
        joinEndedLoops(lock);
        if (!onLoopActive_ || onLoopRun_ == takenOver) {
            watcherIdle_ = true;
            watchWake_.wait(lock, [&] {
                return watchStop_ || (onLoopActive_ && onLoopRun_ != takenOver) || !endedLoops_.empty();
            });
            watcherIdle_ = false;
            continue;
        }
        const auto due = onLoopSince_ + kTakeOver;
        if (SteadyClock::now() < due) {
            watchWake_.wait_until(lock, due);
            continue;
        }
        // The loop's thread has run a request too long: another takes the
        // loop on (it waits for the turn the first let go).
        takenOver = onLoopRun_;
        try {
            auto work = [this] { loopThread(); };
            loopThreads_.push_back(starter_ ? starter_(work) : std::thread(work));
        } catch (const std::exception&) {
            // No thread now: the loop goes on once the request is done.
        }
    }
}

void BoundedHttpServer::Reactor::joinEndedLoops(std::unique_lock<std::mutex>& lock)
{
    while (!endedLoops_.empty()) {
        const std::thread::id ended = endedLoops_.back();
        endedLoops_.pop_back();
        for (auto thread = loopThreads_.begin(); thread != loopThreads_.end(); ++thread) {
            if (thread->get_id() != ended)
                continue;
            std::thread done = std::move(*thread);
            loopThreads_.erase(thread);
            lock.unlock();
            done.join();
            lock.lock();
            break;
        }
    }
}

void BoundedHttpServer::Reactor::updateListening(SteadyTime now)
{
    const bool wanted = policy_->accepts(now);
    if (!wanted && policy_->pausedUntil() > now && !listenTimer_.scheduled()) {
        try {
            timers_->schedule(listenTimer_, policy_->pausedUntil());
        } catch (const std::bad_alloc&) {
        }
    }
    if (wanted == listening_)
        return;
    listening_ = wanted;
    {
        std::lock_guard lock(mutex_);
        loopListens_ = wanted;
    }
    epoll_event event{};
    event.events = wanted ? static_cast<std::uint32_t>(EPOLLIN) : 0U;
    event.data.fd = listen_;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listen_, &event);
}

void BoundedHttpServer::Reactor::post(const ConnectionPtr& connection)
{
    if (connection->posted)
        return;
    connection->posted = true;
    posted_.push_back(connection);
}

void BoundedHttpServer::Reactor::runPosted()
{
    // Two lists with their room made at the start, swapped: a turn allocates nothing.
    running_.swap(posted_);
    for (auto& connection : running_) {
        connection->posted = false;
        if (connection->fd >= 0 && ownerOf(*connection) == Owner::Loop)
            guarded(connection, [&] { progress(connection); });
    }
    running_.clear();
}

void BoundedHttpServer::Reactor::onEvent(int fd, std::uint32_t events)
{
    if (fd < 0 || static_cast<std::size_t>(fd) >= connections_.size() || !connections_[fd])
        return;
    // Held by value: closing it takes it out of the table.
    const ConnectionPtr connection = connections_[fd];
    Connection& c = *connection;
    Owner owner;
    {
        std::lock_guard lock(mutex_);
        owner = c.owner;
        if (owner == Owner::Thread) {
            // Edge-triggered: an event a thread's connection cannot take now
            // is kept for when it comes back, or it would be lost.
            c.missedEvents |= events;
            return;
        }
    }
    if (owner == Owner::Returned)
        takeBack();
    if (c.fd < 0)
        return;
    guarded(connection, [&] { resume(connection, events); });
}

void BoundedHttpServer::Reactor::resume(const ConnectionPtr& connection, std::uint32_t events)
{
    Connection& c = *connection;
    if (events & EPOLLERR) {
        close(connection);
        return;
    }
    if (events & (EPOLLIN | EPOLLHUP | EPOLLRDHUP))
        c.readable = true;
    if (events & EPOLLOUT)
        c.writable = true;
    // A client gone for good takes its reply with it.
    if ((events & EPOLLHUP) && (c.phase == Phase::Writing || c.phase == Phase::Holding)) {
        close(connection);
        return;
    }
    progress(connection);
}

void BoundedHttpServer::Reactor::progress(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (c.writer.pending() && c.writable && c.phase != Phase::Holding)
        write(connection);
    if (c.fd >= 0 && c.owner == Owner::Loop && reading(c) && (c.readable || !c.pending.empty()))
        read(connection);
}

bool BoundedHttpServer::Reactor::reading(const Connection& c) const
{
    return c.phase == Phase::Waiting || c.phase == Phase::Head || c.phase == Phase::Body
           || c.phase == Phase::Lingering;
}

void BoundedHttpServer::Reactor::enter(Connection& c, Phase phase, SteadyTime due)
{
    if (c.phase == Phase::Waiting && phase != Phase::Waiting)
        policy_->notWaiting(c);
    c.phase = phase;
    c.phaseDue = due;
    if (phase == Phase::Waiting)
        policy_->waiting(c);
    rearm(c);
}

void BoundedHttpServer::Reactor::rearm(Connection& c)
{
    std::optional<SteadyTime> due;
    switch (c.phase) {
    case Phase::Body: due = c.pace.due(); break;
    case Phase::Writing: break;
    default: due = c.phaseDue; break;
    }
    // What waits to go is timed but while the reply is held or made.
    if (c.writer.pending() && c.phase != Phase::Holding && c.phase != Phase::Answering) {
        SteadyTime writeDue = c.writeDue;
        if (auto paused = c.writer.pausedUntil())
            writeDue = std::min(writeDue, *paused);
        due = due ? std::min(*due, writeDue) : writeDue;
    }
    if (due)
        timers_->schedule(c, *due);
    else
        timers_->cancel(c);
}

void BoundedHttpServer::Reactor::onTimer(TimerEntry* entry, SteadyTime now)
{
    if (entry == &listenTimer_)
        return;
    if (entry == &trimTimer_) {
        // Memory let go by bodies and replies goes back to the system.
        ::malloc_trim(0);
        return;
    }
    Connection& timed = *static_cast<Connection*>(entry);
    if (timed.fd < 0 || !connections_[timed.fd])
        return;
    const ConnectionPtr connection = connections_[timed.fd];
    Connection& c = *connection;
    Owner owner;
    {
        std::lock_guard lock(mutex_);
        owner = c.owner;
    }
    if (owner == Owner::Thread) {
        // Its next deadline is no earlier than a kept-alive wait from now.
        guarded(connection, [&] { timers_->schedule(c, now + kKeptAliveTime); });
        return;
    }
    if (owner == Owner::Returned) {
        takeBack();
        return;
    }
    guarded(connection, [&] {
        if (c.writer.pending() && c.phase != Phase::Holding && c.phase != Phase::Answering) {
            if (auto paused = c.writer.pausedUntil(); paused && now >= *paused) {
                write(connection);
                return;
            }
            if (now >= c.writeDue) {
                // The client has taken nothing of what goes out for kWriteTime.
                close(connection);
                return;
            }
        }
        // The phase's own time: a body's is its pace's; a reply being
        // written or made has none.
        const bool phaseOver = c.phase == Phase::Body ? now >= c.pace.due()
                               : c.phase != Phase::Writing && c.phase != Phase::Answering && now >= c.phaseDue;
        if (!phaseOver) {
            rearm(c);
            return;
        }
        switch (c.phase) {
        case Phase::Head:
            refuse(connection, {408, "request head too slow"});
            return;
        case Phase::Body:
            refuse(connection, {408, "request body too slow"});
            return;
        case Phase::Holding:
            startReply(connection);
            return;
        default: // Waiting: a connection that said nothing just ends; Lingering
            close(connection);
            return;
        }
    });
}

void BoundedHttpServer::Reactor::acceptSome()
{
    // A few at a time, so that clients that connect again as fast as they are
    // closed never keep this thread from reading the connections it has.
    const auto now = SteadyClock::now();
    for (int accepted = 0; accepted < kAcceptsAtOnce; ++accepted) {
        if (!policy_->accepts(now))
            return;
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM)
                return;
            // Out of descriptors or memory before the bound (the rest of the
            // process holds more than its share): one that waits gives way,
            // as at the bound; with none, the new ones wait in the backlog a
            // moment rather than wake this thread again and again.
            if (DoorConnection* waiting = policy_->givesWay()) {
                close(connections_[waiting->fd]);
                continue;
            }
            policy_->pauseUntil(now + kOutOfDescriptorsPause);
            return;
        }
        // At the bound, the connection that has waited longest for a byte
        // gives way, now that a new one has come.
        if (policy_->full()) {
            if (DoorConnection* waiting = policy_->givesWay())
                close(connections_[waiting->fd]);
        }
        if (static_cast<std::size_t>(fd) >= connections_.size()) {
            ::close(fd);
            continue;
        }
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ConnectionPtr connection;
        try {
            connection = std::make_shared<Connection>();
        } catch (const std::bad_alloc&) {
            ::close(fd);
            return;
        }
        // Edge-triggered, once for its life: what it can do is kept on the
        // connection (readable, writable), and no request costs a change here.
        epoll_event event{};
        event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        event.data.fd = fd;
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        connection->fd = fd;
        connection->peerPort = peerPortOf(peer);
        connection->acceptedAt = now;
        connections_[fd] = connection;
        policy_->opened();
        // The first request's head is timed from the connection's start: a
        // client that connects and says nothing is held no longer than a slow
        // one. What it sent is read at once, so that one whose request came
        // with it is never taken for one that waits (and gives way).
        connection->readable = true;
        guarded(connection, [&] {
            enter(*connection, Phase::Waiting, now + kHeadTime);
            progress(connection);
        });
    }
}

void BoundedHttpServer::Reactor::read(const ConnectionPtr& connection)
{
    Connection& c = *connection;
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
            dispatch(connection, &Reactor::answer);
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
            dispatch(connection, &Reactor::answer);
            return;
        }
    }
    if (c.readable)
        post(connection);
}

BoundedHttpServer::Reactor::Taken BoundedHttpServer::Reactor::consume(const ConnectionPtr& connection,
                                                                        const char* bytes, std::size_t count,
                                                                        std::size_t& used)
{
    Connection& c = *connection;
    while (used < count) {
        switch (c.phase) {
        case Phase::Waiting: {
            // The first byte of a head: a kept-alive connection's next head
            // is timed from it, a new one's from the connection's start.
            const auto now = SteadyClock::now();
            c.head.emplace();
            enter(c, Phase::Head, c.fresh ? c.acceptedAt + kHeadTime : now + kHeadTime);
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

BoundedHttpServer::Reactor::Taken BoundedHttpServer::Reactor::beginBody(const ConnectionPtr& connection)
{
    Connection& c = *connection;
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
    const auto now = SteadyClock::now();
    c.pace.start(now);
    enter(c, Phase::Body);
    // Goes out through the connection's writer, as everything does: whole,
    // and before the reply, however full the socket is.
    if (ReplyFraming::sendsContinue(head)) {
        c.writer.say("HTTP/1.1 100 Continue\r\n\r\n");
        c.writeDue = now + kWriteTime;
        if (c.writable)
            write(connection);
        else
            rearm(c);
        if (c.fd < 0)
            return Taken::Left;
    }
    return Taken::More;
}

// Takes what has come of the body.
BoundedHttpServer::Reactor::Taken BoundedHttpServer::Reactor::takeBody(const ConnectionPtr& connection,
                                                                         const char* bytes, std::size_t count,
                                                                         std::size_t& used)
{
    Connection& c = *connection;
    const auto now = SteadyClock::now();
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
        rearm(c);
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
    rearm(c);
    return Taken::More;
}

// The body is whole: mapped, if it went to a file, for the handler to read.
BoundedHttpServer::Reactor::Taken BoundedHttpServer::Reactor::endBody(const ConnectionPtr& connection)
{
    if (connection->request.body.seal())
        return Taken::Request;
    refuse(connection, {503, "the server is busy; try again"});
    return Taken::Left;
}

void BoundedHttpServer::Reactor::dispatch(const ConnectionPtr& connection, Work work)
{
    Connection& c = *connection;
    c.chunked.reset();
    // While a thread has it, its timer only checks, no earlier than its next
    // kept-alive wait could end, that it has come back: a thread that has
    // written its reply hands it back without waking the loop.
    enter(c, Phase::Answering, SteadyClock::now() + kKeptAliveTime);
    {
        std::lock_guard lock(mutex_);
        c.owner = Owner::Thread;
    }
    if (onLoop_.size() < kAnsweredOnLoop && watching_) {
        // Answered by the loop's own thread at the end of this turn (room
        // for them was made at the start).
        onLoop_.emplace_back(connection, work);
        return;
    }
    bool queued = false;
    try {
        queued = pool_.enqueue([this, connection, work] { (this->*work)(connection); },
                               [this, connection] {
                                   deliver(connection, refusalOf(503, "the server holds too many requests to "
                                                                      "answer this one now; try again"));
                               });
    } catch (const std::bad_alloc&) {
        queued = false;
    }
    if (queued)
        return;
    {
        std::lock_guard lock(mutex_);
        c.owner = Owner::Loop;
    }
    // No thread runs, and none can start: this one request is refused.
    refuse(connection, {503, "the server has no thread to answer now; try again"});
}

void BoundedHttpServer::Reactor::startReply(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (c.reply.holdSeconds > 0) {
        // Held on this thread's clock: its timer takes it up when it is due.
        const auto until = SteadyClock::now() + secondsOf(c.reply.holdSeconds);
        c.reply.holdSeconds = 0;
        enter(c, Phase::Holding, until);
        return;
    }
    if (c.reply.then) {
        dispatch(connection, &Reactor::answerAfterHold);
        return;
    }
    beginWriting(connection);
}

void BoundedHttpServer::Reactor::prepareWriter(Connection& c)
{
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
    c.writer.reply(std::move(head), std::move(c.reply), framing.sendsBody(),
                   framing.body == ReplyFraming::Body::Chunked, end);
    letGo(c.reply);
}

void BoundedHttpServer::Reactor::beginWriting(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (c.reply.send == WireReply::Send::Drop) {
        close(connection);
        return;
    }
    prepareWriter(c);
    send(connection);
}

void BoundedHttpServer::Reactor::write(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    std::size_t sent = 0;
    const auto now = SteadyClock::now();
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
        post(connection);
        break;
    case ConnectionWriter::Result::Failed:
        close(connection);
        return;
    }
    rearm(c);
}

void BoundedHttpServer::Reactor::written(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    if (!c.writer.hasReply()) {
        // What the door said itself has gone: after a refusal the connection
        // ends; after a "100 Continue" the body is read on.
        if (c.phase == Phase::Writing)
            linger(connection);
        else
            rearm(c);
        return;
    }
    const ReplyWriter::End end = c.writer.takeEnd();
    budget_.give(c.replyCounted);
    if (c.replyCounted > 0)
        trimWanted_ = true;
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
    c.fresh = false;
    // Nothing of the last request frames the next, nor its refusal.
    c.request = {};
    enter(c, Phase::Waiting, SteadyClock::now() + kKeptAliveTime);
    if (c.readable || !c.pending.empty())
        read(connection);
}

void BoundedHttpServer::Reactor::releaseBody(Connection& c)
{
    // The door's hold on it: a kept request may hold it on.
    c.request.body = RequestBody();
}

void BoundedHttpServer::Reactor::dropRequest(Connection& c)
{
    releaseBody(c);
    std::string().swap(c.pending);
    c.head.reset();
    c.chunked.reset();
}

void BoundedHttpServer::Reactor::refuse(const ConnectionPtr& connection, const Refusal& refusal)
{
    Connection& c = *connection;
    // Framed by the head it refuses, as far as it was read (a HEAD refused is
    // sent no text), and written as every reply is: whole, after whatever
    // went before it, as the socket takes it.
    const std::string bytes = refusalBytes(refusal, c.request.head);
    dropRequest(c);
    c.writer.say(bytes);
    send(connection);
}

void BoundedHttpServer::Reactor::send(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    c.writeDue = SteadyClock::now() + kWriteTime;
    enter(c, Phase::Writing);
    if (c.writable)
        write(connection);
}

void BoundedHttpServer::Reactor::linger(const ConnectionPtr& connection)
{
    // The end goes to the client at once; what it still sends is taken in
    // and dropped for a while, so that it reads the reply before the close:
    // a close with bytes unread would reset the connection, the reply with it.
    Connection& c = *connection;
    ::shutdown(c.fd, SHUT_WR);
    dropRequest(c);
    c.request = {};
    enter(c, Phase::Lingering, SteadyClock::now() + kLinger);
    if (c.readable)
        read(connection);
}

void BoundedHttpServer::Reactor::close(ConnectionPtr connection)
{
    // Allocates nothing, so that it always ends what it ends.
    if (!connection)
        return;
    Connection& c = *connection;
    if (c.fd < 0)
        return;
    const int fd = c.fd;
    c.fd = -1;
    if (timers_)
        timers_->cancel(c);
    if (policy_) {
        policy_->notWaiting(c);
        policy_->closed();
    }
    dropRequest(c);
    c.writer.clear();
    letGo(c.reply);
    budget_.give(c.replyCounted);
    c.replyCounted = 0;
    trimWanted_ = true;
    ::close(fd);
    if (static_cast<std::size_t>(fd) < connections_.size() && connections_[fd] == connection)
        connections_[fd].reset();
}

void BoundedHttpServer::Reactor::takeBack()
{
    ConnectionPtr next;
    bool stopped;
    {
        std::lock_guard lock(mutex_);
        next = std::move(returnedFirst_);
        returnedLast_ = nullptr;
        stopped = stopped_;
        for (Connection* c = next.get(); c; c = c->nextReturned.get())
            c->owner = Owner::Loop;
    }
    while (next) {
        ConnectionPtr connection = std::move(next);
        next = std::move(connection->nextReturned);
        std::uint32_t missed = connection->missedEvents;
        connection->missedEvents = 0;
        if (stopped) {
            close(connection);
            continue;
        }
        guarded(connection, [&] {
            Connection& c = *connection;
            if ((missed & EPOLLERR) || c.dropReply) {
                close(connection);
                return;
            }
            if (missed & (EPOLLIN | EPOLLHUP | EPOLLRDHUP))
                c.readable = true;
            if (missed & EPOLLOUT)
                c.writable = true;
            if (!c.writer.hasReply()) {
                startReply(connection);
                return;
            }
            // The thread that answered began writing the reply; the loop
            // writes what is left, or reads the next request.
            enter(c, Phase::Writing);
            if (!c.writer.pending())
                written(connection);
            else if (c.writable)
                write(connection);
        });
    }
}

void BoundedHttpServer::Reactor::handBack(const ConnectionPtr& connection, bool wakeLoop)
{
    Connection& c = *connection;
    {
        std::lock_guard lock(mutex_);
        c.owner = Owner::Returned;
        if (returnedLast_)
            returnedLast_->nextReturned = connection;
        else
            returnedFirst_ = connection;
        returnedLast_ = &c;
        // The loop must act at once when the connection missed an event, or
        // when the loop has stopped listening for want of one that waits.
        wakeLoop = wakeLoop || c.missedEvents != 0 || !loopListens_ || stopped_;
    }
    if (wakeLoop)
        wake();
}

std::optional<WireReply> BoundedHttpServer::Reactor::replyOf(const std::function<WireReply()>& make) noexcept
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

void BoundedHttpServer::Reactor::answer(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    c.request.peerPort = c.peerPort;
    deliver(connection, replyOf([&] { return handler_(c.request); }));
}

void BoundedHttpServer::Reactor::answerAfterHold(const ConnectionPtr& connection)
{
    Connection& c = *connection;
    const auto then = std::move(c.reply.then);
    letGo(c.reply);
    deliver(connection, replyOf(then));
}

void BoundedHttpServer::Reactor::deliver(const ConnectionPtr& connection, std::optional<WireReply> reply)
{
    Connection& c = *connection;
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
        handBack(connection, true);
        return;
    }
    c.reply = std::move(*reply);
    bool quietly = false;
    if (goesAtOnce(c.reply) && !stopping_) {
        try {
            // Written here, through the connection's one writer, as far as
            // the socket takes it now: a reply the client reads at once costs
            // the loop nothing.
            prepareWriter(c);
            std::size_t sent = 0;
            const auto result = c.writer.flush(c.fd, SteadyClock::now(), SIZE_MAX, sent);
            c.writeDue = SteadyClock::now() + kWriteTime;
            if (result == ConnectionWriter::Result::Blocked)
                c.writable = false;
            quietly = result == ConnectionWriter::Result::Done && c.pending.empty() && !c.readable
                      && c.writer.replyEnd() == ReplyWriter::End::KeptAlive;
        } catch (const std::bad_alloc&) {
            // Out of memory ends this one request: the loop drops the connection.
            c.writer.clear();
            c.dropReply = true;
        }
    }
    handBack(connection, !quietly);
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

std::size_t BoundedHttpServer::bodyBytesOnDisk() const
{
    return reactor_->bodyBytesOnDisk();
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
