#include "devserver/WorkerPool.h"

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

namespace devserver {

WorkerPool::WorkerPool(std::size_t limit, ThreadStarter starter, Limits limits)
    : limit_(limit)
    , starter_(starter ? std::move(starter) : [](std::function<void()> work) { return std::thread(std::move(work)); })
    , limits_([&] {
        limits.hardLimit = std::max(limits.hardLimit, limit);
        return limits;
    }())
{
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

bool WorkerPool::enqueue(std::function<void()> run, std::function<void()> refuse)
{
    Threads ended;
    std::condition_variable* wake = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (shutdown_)
            return false;
        // The jobs before this one each have a free thread while free_ exceeds them.
        bool taken = free_ > jobs_.size();
        bool watched = supervising_;
        if (!taken) {
            // The supervisor before the thread, so that it runs beside the
            // pool's first threads, started while threads can still be had:
            // a job that later finds none free and none to start then waits
            // for a running one, its give-up timed.
            watched = startSupervisor();
            if (workers_.size() < limit_ && startWorker(false))
                taken = free_ > jobs_.size();
        }
        if (taken || watched) {
            jobs_.push_back({std::move(run), std::move(refuse), Clock::now()});
            wake = taken ? &jobQueued_ : &watch_;
        }
        // Threads that ended while no supervisor could be started to join them.
        if (!supervising_)
            ended.swap(ended_);
        joining_ += ended.size();
    }
    // Woken once the lock is let go, so that the thread woken finds it free
    // rather than waiting for it again.
    if (wake)
        wake->notify_one();
    join(ended);
    return wake != nullptr;
}

void WorkerPool::shutdown()
{
    std::thread supervisor;
    Threads ended;
    {
        std::unique_lock lock(mutex_);
        shutdown_ = true;
        jobQueued_.notify_all();
        workerEnded_.wait(lock, [this] { return workers_.empty() && jobs_.empty(); });
        // With no worker and no job left, the supervisor ends once it has
        // joined what it took from ended_; the last worker to end woke it.
        supervisor.swap(supervisor_);
        ended.swap(ended_);
        joining_ += ended.size();
    }
    join(ended);
    if (supervisor.joinable())
        supervisor.join();
}

std::size_t WorkerPool::threads() const
{
    std::lock_guard lock(mutex_);
    return workers_.size() + ended_.size() + joining_;
}

bool WorkerPool::startSupervisor()
{
    if (supervising_)
        return true;
    // One that ended its watch has nothing left to do but return.
    if (supervisor_.joinable())
        supervisor_.join();
    try {
        // The thread waits for the lock held here, so supervisor_ is set before it looks.
        supervisor_ = starter_([this] { supervise(); });
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    supervising_ = true;
    return true;
}

bool WorkerPool::startWorker(bool fresh)
{
    if (workers_.size() >= limits_.hardLimit)
        return false;
    try {
        auto self = workers_.emplace(workers_.end());
        try {
            // The thread waits for the lock held here, so *self is set before it can end.
            *self = starter_([this, self, fresh] { work(self, fresh); });
        } catch (...) {
            workers_.erase(self);
            throw;
        }
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++free_;
    if (fresh)
        ++fresh_;
    return true;
}

void WorkerPool::work(Threads::iterator self, bool fresh)
{
    std::unique_lock lock(mutex_);
    // It takes its job (the wait below looks before it waits) before the
    // supervisor, woken here, gets the lock again.
    if (fresh && --fresh_ == 0)
        watch_.notify_one();
    for (;;) {
        jobQueued_.wait_for(lock, limits_.idleTime, [this] { return !jobs_.empty() || shutdown_; });
        // Idle for idleTime, or shutting down with nothing left to run.
        if (jobs_.empty())
            break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        --free_;
        lock.unlock();
        job.run();
        // What the job holds goes before the lock is taken again.
        job = {};
        lock.lock();
        ++free_;
    }
    --free_;
    ended_.splice(ended_.end(), workers_, self);
    // Without a supervisor, this thread is joined at the next enqueue or at shutdown.
    if (startSupervisor())
        watch_.notify_one();
    if (workers_.empty())
        workerEnded_.notify_all();
}

void WorkerPool::join(Threads& threads)
{
    for (auto& thread : threads)
        thread.join();
    if (threads.empty())
        return;
    std::lock_guard lock(mutex_);
    joining_ -= threads.size();
}

void WorkerPool::supervise()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!ended_.empty()) {
            Threads ended;
            ended.swap(ended_);
            joining_ += ended.size();
            lock.unlock();
            join(ended);
            lock.lock();
            continue;
        }
        // Started again by the next job that waits without a thread, or the
        // next thread to end.
        if (workers_.empty() && jobs_.empty()) {
            supervising_ = false;
            return;
        }

        // The jobs no free thread will take, oldest first: each gets a thread
        // once it has waited starvedAfter, or, with none to be had, is refused
        // once it has waited giveUpAfter. A starter that fails is tried once a
        // round, so that a process out of threads is asked again only as waits
        // run out.
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> next;
        std::optional<Job> refused;
        bool mayStart = true;
        bool started = false;
        while (free_ < jobs_.size()) {
            const Job& job = jobs_[free_];
            if (now < job.queuedAt + limits_.starvedAfter) {
                next = job.queuedAt + limits_.starvedAfter;
                break;
            }
            if (mayStart && startWorker(true)) {
                started = true;
                break;
            }
            mayStart = false;
            if (now < job.queuedAt + limits_.giveUpAfter) {
                next = job.queuedAt + limits_.giveUpAfter;
                break;
            }
            refused = std::move(jobs_[free_]);
            jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(free_));
            break;
        }
        // The thread started takes this job before the next is judged, so
        // that jobs one thread finishes at once are left to it rather than
        // each given a thread of its own.
        if (started) {
            watch_.wait(lock, [this] { return fresh_ == 0; });
            continue;
        }
        if (refused) {
            lock.unlock();
            refused->refuse();
            refused.reset();
            lock.lock();
            // Refusing the last queued job may be what shutdown() waits for.
            if (jobs_.empty())
                workerEnded_.notify_all();
            continue;
        }
        if (next)
            watch_.wait_until(lock, *next);
        else
            watch_.wait(lock);
    }
}

} // namespace devserver
