#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Timer.h"

namespace platform {

// The run loop's mode: Tracking while the user drags a scroll view, when
// default-mode timers wait.
enum class RunLoopMode { Default, Tracking };

// The main thread's run loop: work posted from any thread and timers, run one
// at a time on the main thread.
class RunLoop {
public:
    static RunLoop& main();

    // Makes the calling thread the main thread (the runner and the test harness do this first).
    void bindToCurrentThread();
    bool isMainThread() const;

    // Thread-safe: queues `task` to run on the main thread.
    void post(std::function<void()> task);

    void addTimer(const std::shared_ptr<Timer>& timer);

    // Runs queued work and due timers until `done` answers true or `timeoutSeconds`
    // of real time pass; answers whether `done` was met. On the virtual clock no
    // time passes here: timers fire only when the clock is advanced.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

    // Runs the loop for `seconds`: real time on the real clock; on the virtual
    // clock the clock is advanced by that much instead.
    void runFor(double seconds);

    // Runs until stop() is called.
    void run();
    void stop();

    // Runs the work queued so far and the timers already due, without waiting.
    void drain();

    RunLoopMode mode() const { return mode_; }
    void setMode(RunLoopMode mode) { mode_ = mode; }

    // Drops all queued work and timers (between tests).
    void reset();
    std::size_t timerCount() const;
    // The fire date of the earliest valid timer the current mode lets fire
    // (a MainQueue::postAfter's too), on the clock's time; infinity when there
    // is none. A test that lets the app's own time run steps to it.
    double nextTimerDate() const;

private:
    friend class Clock;
    RunLoop() = default;

    bool runOneTask();
    // Fires the earliest timer due at or before `limit` that the mode allows; answers whether one fired.
    bool fireOneDueTimer(double limit);
    void advanceVirtual(double target);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    RunLoopMode mode_ = RunLoopMode::Default;
    unsigned long long nextSequence_ = 0;
    bool stopped_ = false;
};

// The main dispatch queue.
class MainQueue {
public:
    static void post(std::function<void()> task);
    // Runs `task` on the main thread after `seconds` on the app's clock, in every run-loop mode.
    static void postAfter(double seconds, std::function<void()> task);
    // Runs `task` on the main thread and waits for it; runs it at once when already on main.
    static void runAndWait(const std::function<void()>& task);
};

class Thread {
public:
    static void detach(std::function<void()> task);
    // Detached threads that have not finished their task yet, so that a test
    // can wait for the work they start.
    static int runningCount();
};

} // namespace platform
