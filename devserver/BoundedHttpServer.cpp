#include "devserver/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <malloc.h>

#include <mutex>

#include "devserver/ByteBudget.h"
#include "devserver/ConnectionPhases.h"
#include "devserver/DescriptorBound.h"
#include "devserver/DoorLoop.h"
#include "devserver/HandOff.h"

namespace devserver {

namespace {

// Allocations from this size on are mapped apart and go back to the system
// when freed, rather than stay in the allocator's heaps for good.
constexpr int kMappedFrom = 128 * 1024;

// A socket bound to `address` and `port` (a free one for 0), listening; -1
// when it cannot be.
int listenOn(const std::string& address, int port)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The port is this server's alone: SO_REUSEADDR binds a port again whose
    // last connections are still closing (a runner's next run on its kept
    // port), never one another server listens on.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0
        || ::listen(fd, BoundedHttpServer::kBacklog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int portOf(int fd)
{
    sockaddr_in where{};
    socklen_t length = sizeof where;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0)
        return -1;
    return ntohs(where.sin_port);
}

} // namespace

// The door's parts, made in this order and unmade in the other: the budgets
// outlive the connections that count against them.
struct BoundedHttpServer::Parts {
    Parts(std::size_t maxBodyBytes, Handler handler, ThreadStarter starter, std::size_t bodyBytesOnDisk)
        : disk(std::make_shared<ByteBudget>(bodyBytesOnDisk))
        , handOff(kMaxThreads, kMaxConnections, std::move(starter), [this] { loop.wake(); })
        , phases(maxBodyBytes, std::move(handler), loop, handOff, budget, disk)
    {
    }

    // Replies' memory in flight, and the disk bodies' files take (shared with
    // the bodies, which may outlive the server in a kept request).
    ByteBudget budget{kBytesInFlight};
    const std::shared_ptr<ByteBudget> disk;
    DoorLoop loop;
    HandOff handOff;
    ConnectionPhases phases;
    std::mutex stopMutex;
    bool stopped = false;
};

BoundedHttpServer::BoundedHttpServer(std::size_t maxBodyBytes, Handler handler, ThreadStarter starter,
                                     std::size_t bodyBytesOnDisk)
    : parts_(std::make_unique<Parts>(maxBodyBytes, std::move(handler), std::move(starter), bodyBytesOnDisk))
{
}

BoundedHttpServer::~BoundedHttpServer()
{
    stop();
}

int BoundedHttpServer::start(const std::string& address, int port)
{
    // Memory a burst of bodies took goes back when they end: the allocator
    // would otherwise raise its threshold for mapping apart to the largest
    // block freed, and keep every later body of that size in its heaps.
    static std::once_flag mapped;
    std::call_once(mapped, [] { ::mallopt(M_MMAP_THRESHOLD, kMappedFrom); });
    const std::size_t bound = connectionBound(kMaxConnections);
    const int listener = listenOn(address, port);
    if (listener < 0)
        return -1;
    const int listening = portOf(listener);
    if (listening < 0 || !parts_->loop.start(listener, bound, parts_->phases))
        return -1;
    return listening;
}

void BoundedHttpServer::stop()
{
    {
        std::lock_guard lock(parts_->stopMutex);
        if (std::exchange(parts_->stopped, true))
            return;
    }
    // The loop ends first, closing the connections it holds; the threads
    // then end, answering what they have, and what they give back meanwhile
    // is closed once none is left to give back more.
    parts_->phases.stopping();
    parts_->loop.stop();
    parts_->handOff.stop();
    parts_->phases.woken();
}

std::size_t BoundedHttpServer::bytesInFlight() const
{
    return parts_->budget.used();
}

std::size_t BoundedHttpServer::bodyBytesOnDisk() const
{
    return parts_->disk->used();
}

std::size_t BoundedHttpServer::maxConnections() const
{
    const std::size_t bound = parts_->loop.bound();
    return bound > 0 ? bound : kMaxConnections;
}

} // namespace devserver
