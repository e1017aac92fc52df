/*
 * Implements the main thread's run loop. Any thread queues tasks under one mutex and wakes the
 * condition variable. The main thread runs the queued tasks, then fires due timers one at a time,
 * running whatever each timer posts before it picks the next. Timers are ordered by fire date,
 * then by a sequence number handed out at each add or reschedule. On the virtual clock, firing a
 * timer moves the clock to its date, and runUntil never waits for a timer's date. MainQueue posts
 * to or schedules on this loop, and Thread counts the detached workers still running.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <limits>

#include "platform/foundation/Clock.h"

namespace platform {

namespace detail {
void setVirtualNow(double t);
}

RunLoop& RunLoop::main()
{
    // Never destroyed: threads that outlive main() (the network thread, a
    // detached worker, the runner's input reader) may still post to it while
    // the process exits, and their work is then simply never run.
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

void RunLoop::bindToCurrentThread()
{
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

bool RunLoop::isMainThread() const
{
    std::lock_guard lock(mutex_);
    return std::this_thread::get_id() == mainThread_;
}

void RunLoop::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer)
{
    {
        std::lock_guard lock(mutex_);
        // On equal fire dates the lower sequence fires first, so timers added for the same moment
        // fire in the order they were added.
        timer->sequence_ = nextSequence_++;
        timers_.push_back(timer);
    }
    wake_.notify_all();
}

bool RunLoop::runOneTask()
{
    std::function<void()> task;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty())
            return false;
        // The task runs outside the lock: it may post or add timers itself, which would deadlock
        // on the non-recursive mutex if the lock were still held.
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    task();
    return true;
}

double RunLoop::nextTimerDate() const
{
    std::lock_guard lock(mutex_);
    // Invalid timers are skipped here but not removed. In Tracking mode only Common timers count:
    // a Default timer at 5 and a Common one at 8 give 5 in Default mode and 8 in Tracking.
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_)
        if (t->valid_ && (mode_ == RunLoopMode::Default || t->mode_ == TimerMode::Common))
            next = std::min(next, t->fireDate_);
    return next;
}

bool RunLoop::fireOneDueTimer(double limit)
{
    std::shared_ptr<Timer> due;
    {
        std::lock_guard lock(mutex_);
        // Invalidated timers are pruned before the scan, so the earliest date chosen below always
        // belongs to a live timer.
        std::erase_if(timers_, [](const auto& t) { return !t->valid_; });
        for (const auto& t : timers_) {
            if (t->fireDate_ > limit)
                continue;
            if (mode_ == RunLoopMode::Tracking && t->mode_ != TimerMode::Common)
                continue;
            if (!due || t->fireDate_ < due->fireDate_
                || (t->fireDate_ == due->fireDate_ && t->sequence_ < due->sequence_))
                due = t;
        }
    }
    if (!due)
        return false;
    // The clock only moves forward to the timer's date, never back, so the timer's work reads its
    // own fire time.
    if (Clock::isVirtual() && due->fireDate_ > Clock::now())
        detail::setVirtualNow(due->fireDate_);
    if (due->repeats_) {
        // The next fire date follows the schedule, not the moment it fired; a late
        // timer skips the ticks it missed instead of firing them all at once.
        double next = due->fireDate_ + std::max(due->interval_, 1e-3);
        double now = Clock::now();
        while (next <= now && !Clock::isVirtual())
            next += std::max(due->interval_, 1e-3);
        std::lock_guard lock(mutex_);
        due->fireDate_ = next;
        // The fresh sequence puts the rescheduled timer behind timers already waiting for the same
        // date.
        due->sequence_ = nextSequence_++;
    }
    // The timer is rescheduled first and fired outside the lock, so its callback can add timers or
    // post without deadlocking.
    due->fire();
    return true;
}

void RunLoop::drain()
{
    // Tasks queued before the call run first. After that, each due timer fires and everything it
    // posted runs before the next timer is chosen. The limit is read once, so a timer that
    // reschedules itself fires again here only if its next date is still at or before that moment.
    while (runOneTask()) {
    }
    double now = Clock::now();
    while (fireOneDueTimer(now)) {
        while (runOneTask()) {
        }
    }
}

void RunLoop::advanceVirtual(double target)
{
    while (runOneTask()) {
    }
    while (fireOneDueTimer(target)) {
        while (runOneTask()) {
        }
    }
    // If no timer moved the clock as far as the target, it is set there now, and the tasks posted
    // by the last timer run below.
    if (Clock::now() < target)
        detail::setVirtualNow(target);
    while (runOneTask()) {
    }
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    // The deadline is on the monotonic clock, so the timeout counts real time even while
    // Clock::now is virtual.
    const double deadline = Clock::monotonic() + timeoutSeconds;
    for (;;) {
        drain();
        if (done && done())
            return true;
        double remaining = deadline - Clock::monotonic();
        // On timeout, done is asked once more instead of answering false outright.
        if (remaining <= 0)
            return done ? done() : false;
        double wait = remaining;
        if (!Clock::isVirtual()) {
            double untilTimer = nextTimerDate() - Clock::now();
            // The wait ends at the next timer's date, and a timer already past due gives zero. The
            // 50 ms cap below means a condition that another thread changes without posting is
            // noticed within that time.
            wait = std::min(wait, std::max(untilTimer, 0.0));
        }
        std::unique_lock lock(mutex_);
        // The queue is checked under the same lock that post takes, so a task posted after the
        // drain skips the wait rather than being slept through.
        if (tasks_.empty() && !stopped_)
            wake_.wait_for(lock, std::chrono::duration<double>(std::min(wait, 0.05)));
        if (stopped_)
            return done ? done() : false;
    }
}

void RunLoop::runFor(double seconds)
{
    if (Clock::isVirtual()) {
        Clock::advance(seconds);
        return;
    }
    runUntil(nullptr, seconds);
}

void RunLoop::run()
{
    {
        std::lock_guard lock(mutex_);
        // stopped_ is cleared both before and after the run, so a stop that ended an earlier run
        // does not end this one at once.
        stopped_ = false;
    }
    runUntil([this] {
        std::lock_guard lock(mutex_);
        return stopped_;
    }, std::numeric_limits<double>::infinity());
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

void RunLoop::reset()
{
    std::deque<std::function<void()>> tasks;
    std::vector<std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        mode_ = RunLoopMode::Default;
        stopped_ = false;
    }
    // The dropped timers are marked invalid as well as removed, since a caller may still hold one.
    for (auto& t : timers)
        t->invalidate();
    // The dropped tasks and timers are destroyed here, outside the lock, since
    // their captures may post again.
}

std::size_t RunLoop::timerCount() const
{
    std::lock_guard lock(mutex_);
    return std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->valid_; });
}

void MainQueue::post(std::function<void()> task)
{
    RunLoop::main().post(std::move(task));
}

void MainQueue::postAfter(double seconds, std::function<void()> task)
{
    // From another thread, making the timer is itself posted, so the delay counts from when the
    // main thread runs that task, not from this call.
    if (RunLoop::main().isMainThread()) {
        Timer::scheduled(seconds, false, std::move(task), TimerMode::Common);
        return;
    }
    // Timers are made on the main thread so that their fire date reads the clock there.
    RunLoop::main().post([seconds, task = std::move(task)]() mutable {
        Timer::scheduled(seconds, false, std::move(task), TimerMode::Common);
    });
}

void MainQueue::runAndWait(const std::function<void()>& task)
{
    if (RunLoop::main().isMainThread()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    // Capturing the task and the promise by reference holds only because the caller blocks on the
    // future until set_value has run.
    RunLoop::main().post([&] {
        task();
        done.set_value();
    });
    finished.wait();
}

namespace {
std::atomic<int> runningThreads{0};
} // namespace

void Thread::detach(std::function<void()> task)
{
    // The count rises before the thread starts, so runningCount never misses a thread that was
    // just detached.
    ++runningThreads;
    std::thread([task = std::move(task)] {
        task();
        --runningThreads;
    }).detach();
}

int Thread::runningCount()
{
    return runningThreads.load();
}

} // namespace platform
