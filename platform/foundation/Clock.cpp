/*
 * Keeps the app's current time as either the system clock or a virtual time held in atomics.
 * advance() only checks the mode and hands a target time to the main run loop, while
 * detail::setVirtualNow() lets other platform code write the stored virtual time.
 */
#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {
std::atomic<bool> virtualMode{false};
std::atomic<double> virtualNow{0.0};
} // namespace

double Clock::now()
{
    if (virtualMode.load())
        return virtualNow.load();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool Clock::isVirtual() { return virtualMode.load(); }

void Clock::useVirtual(double start)
{
    // The start is stored before the flag, so a thread that sees virtual mode already reads the
    // new start.
    virtualNow.store(start);
    virtualMode.store(true);
}

void Clock::useReal() { virtualMode.store(false); }

void Clock::advance(double seconds)
{
    if (!virtualMode.load())
        throw std::logic_error("Clock::advance needs the virtual clock");
    // A negative or zero step gives the current virtual time as the target, so time never moves
    // back.
    RunLoop::main().advanceVirtual(virtualNow.load() + (seconds > 0 ? seconds : 0));
}

double Clock::monotonic()
{
    using namespace std::chrono;
    // Unaffected by virtual mode and by changes to the wall clock.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace detail {
void setVirtualNow(double t) { virtualNow.store(t); }
} // namespace detail

} // namespace platform
