#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

Timer::Timer(double interval, bool repeats, Action action, TimerMode mode)
    : interval_(interval < 0 ? 0 : interval), repeats_(repeats), action_(std::move(action)), mode_(mode)
{
    fireDate_ = Clock::now() + interval_;
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Action action, TimerMode mode)
{
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(action), mode);
    RunLoop::main().addTimer(timer);
    return timer;
}

void Timer::invalidate()
{
    valid_ = false;
}

void Timer::fire()
{
    if (!valid_)
        return;
    if (!repeats_)
        valid_ = false;
    // Keep the action alive while it runs, even if it drops the last reference to this timer.
    auto self = shared_from_this();
    Action action = action_;
    if (action)
        action();
}

} // namespace platform
