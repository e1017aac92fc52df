#pragma once

#include <functional>
#include <memory>

namespace platform {

// Where a timer may fire: Default timers wait while the run loop is in the
// tracking mode (the user drags a scroll view); Common timers fire in every mode.
enum class TimerMode { Default, Common };

// A one-shot or repeating timer on the main run loop. The run loop keeps a
// scheduled timer alive until it is invalidated or, for a one-shot timer, fired.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Action action,
                                            TimerMode mode = TimerMode::Default);

    Timer(double interval, bool repeats, Action action, TimerMode mode);

    void invalidate();
    bool isValid() const { return valid_; }
    bool repeats() const { return repeats_; }
    double interval() const { return interval_; }
    double fireDate() const { return fireDate_; }
    TimerMode mode() const { return mode_; }

    // Runs the action now; a one-shot timer is invalidated first, as on the phone.
    void fire();

private:
    friend class RunLoop;
    double interval_;
    bool repeats_;
    Action action_;
    TimerMode mode_;
    double fireDate_ = 0;
    bool valid_ = true;
    unsigned long long sequence_ = 0;
};

} // namespace platform
