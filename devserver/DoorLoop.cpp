#include "devserver/DoorLoop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <malloc.h>

#include <array>
#include <cerrno>
#include <new>
#include <system_error>

#include "devserver/DescriptorBound.h"

namespace devserver {

namespace {

// How many connections are accepted before the others are read again.
constexpr int kAcceptsAtOnce = 64;
// How long after memory was let go the allocator's heaps are trimmed.
constexpr std::chrono::seconds kTrimAfter{1};
// How long new connections wait in the backlog when the process has no
// descriptor (or memory) for one more.
constexpr std::chrono::milliseconds kOutOfDescriptorsPause{100};

int peerPortOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

} // namespace

DoorLoop::~DoorLoop()
{
    stop();
    for (int fd : {listen_, epoll_, wake_})
        if (fd >= 0)
            ::close(fd);
}

bool DoorLoop::start(int listener, std::size_t bound, Handler& handler)
{
    handler_ = &handler;
    listen_ = listener;
    policy_.emplace(bound);
    timers_.emplace(bound + 8);
    connections_.resize(descriptorTableSize());
    posted_.reserve(bound + 8);
    running_.reserve(bound + 8);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0)
        return false;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listen_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &event);
    // Edge-triggered, the wake is never read: each write is an event of its
    // own, and its count (one a turn at most) would take centuries to fill.
    event.events = EPOLLIN | EPOLLET;
    event.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void DoorLoop::stop()
{
    stopping_ = true;
    if (wake_ >= 0)
        wake();
    if (thread_.joinable())
        thread_.join();
}

void DoorLoop::wake()
{
    // A wake written and not yet taken by a turn wakes the loop for this one
    // too.
    if (wakePending_.exchange(true))
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
}

void DoorLoop::run()
{
    std::array<epoll_event, 64> events;
    while (!stopping_) {
        // To the nanosecond, so that a trickle of a byte a millisecond keeps
        // its pace; none while nothing is timed, none at all with connections
        // posted for this turn.
        std::optional<Clock::duration> left;
        if (!posted_.empty())
            left = Clock::duration::zero();
        else if (const TimerEntry* first = timers_->earliest())
            left = std::max(first->due - Clock::now(), Clock::duration::zero());
        const int ready = waitForEvents(events, left);
        if (stopping_)
            break;
        // The wake is taken before what threads gave back is: a thread that
        // gives one back after the take writes the next turn's.
        wakePending_ = false;
        handler_->woken();
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listen_) {
                acceptSome(Clock::now());
            } else if (fd != wake_ && fd >= 0 && static_cast<std::size_t>(fd) < connections_.size()
                       && connections_[fd]) {
                // Held by value: closing it takes it out of the table.
                handler_->ready(ConnectionPtr(connections_[fd]), events[i].events);
            }
        }
        const auto now = Clock::now();
        runPosted(now);
        runDue(now);
        if (trimWanted_.exchange(false) && !trimTimer_.scheduled()) {
            try {
                [[maybe_unused]] const bool set = timers_->schedule(trimTimer_, now + kTrimAfter, now);
            } catch (const std::bad_alloc&) {
            }
        }
        updateListening(now);
    }
    handler_->ended();
    if (listen_ >= 0)
        ::close(listen_);
    listen_ = -1;
}

int DoorLoop::waitForEvents(std::array<epoll_event, 64>& events, std::optional<Clock::duration> left)
{
    const int most = static_cast<int>(events.size());
    timespec wait{};
    if (left) {
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(*left).count();
        wait.tv_sec = nanos / 1000000000;
        wait.tv_nsec = nanos % 1000000000;
    }
    const int ready = ::epoll_pwait2(epoll_, events.data(), most, left ? &wait : nullptr, nullptr);
    if (ready >= 0 || errno != ENOSYS)
        return ready;
    // Rounded up: a wait that ends early only turns the loop for nothing.
    const auto millis = left ? std::chrono::ceil<std::chrono::milliseconds>(*left).count() : -1;
    return ::epoll_wait(epoll_, events.data(), most, static_cast<int>(std::min<long long>(millis, 24LL * 3600 * 1000)));
}

void DoorLoop::runPosted(Clock::time_point now)
{
    running_.swap(posted_);
    for (auto& connection : running_) {
        connection->posted = false;
        if (connection->fd >= 0 && std::exchange(connection->timeUp, false))
            handler_->due(connection, now);
        if (connection->fd >= 0)
            handler_->again(connection);
    }
    running_.clear();
}

void DoorLoop::runDue(Clock::time_point now)
{
    // Each entry taken is set again only later than now, so this ends.
    while (TimerEntry* entry = timers_->takeDue(now)) {
        if (entry == &listenTimer_)
            continue;
        if (entry == &trimTimer_) {
            // Memory let go by bodies and replies goes back to the system.
            ::malloc_trim(0);
            continue;
        }
        const auto& timed = *static_cast<DoorConnection*>(entry);
        if (timed.fd >= 0 && connections_[timed.fd])
            handler_->due(ConnectionPtr(connections_[timed.fd]), now);
    }
}

void DoorLoop::time(DoorConnection& connection, std::optional<Clock::time_point> due, Clock::time_point now)
{
    if (!due) {
        timers_->cancel(connection);
        return;
    }
    if (timers_->schedule(connection, *due, now))
        return;
    connection.timeUp = true;
    if (connection.fd >= 0 && connections_[connection.fd])
        post(connections_[connection.fd]);
}

void DoorLoop::post(const ConnectionPtr& connection)
{
    if (connection->posted)
        return;
    connection->posted = true;
    posted_.push_back(connection);
}

void DoorLoop::forget(DoorConnection& connection)
{
    const int fd = connection.fd;
    connection.fd = -1;
    timers_->cancel(connection);
    policy_->notWaiting(connection);
    policy_->closed();
    trimSoon();
    ::close(fd);
    // Last: the table may hold the last reference to the connection.
    if (static_cast<std::size_t>(fd) < connections_.size())
        connections_[fd].reset();
}

void DoorLoop::updateListening(Clock::time_point now)
{
    const bool wanted = policy_->accepts(now);
    if (!wanted && policy_->pausedUntil() > now && !listenTimer_.scheduled()) {
        try {
            [[maybe_unused]] const bool set = timers_->schedule(listenTimer_, policy_->pausedUntil(), now);
        } catch (const std::bad_alloc&) {
        }
    }
    if (wanted == listening_)
        return;
    listening_ = wanted;
    epoll_event event{};
    event.events = wanted ? static_cast<std::uint32_t>(EPOLLIN) : 0U;
    event.data.fd = listen_;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listen_, &event);
}

void DoorLoop::acceptSome(Clock::time_point now)
{
    // A few at a time, so that clients that connect again as fast as they are
    // closed never keep this thread from reading the connections it has.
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
                handler_->close(connections_[waiting->fd]);
                continue;
            }
            policy_->pauseUntil(now + kOutOfDescriptorsPause);
            return;
        }
        // At the bound, the connection that has waited longest for a byte
        // gives way, now that a new one has come.
        if (policy_->full()) {
            if (DoorConnection* waiting = policy_->givesWay())
                handler_->close(connections_[waiting->fd]);
        }
        if (static_cast<std::size_t>(fd) >= connections_.size()) {
            ::close(fd);
            continue;
        }
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ConnectionPtr connection;
        try {
            connection = handler_->make();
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
        connections_[fd] = connection;
        policy_->opened();
        handler_->opened(connection, now);
    }
}

} // namespace devserver
