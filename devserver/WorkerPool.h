#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace devserver {

// The bounds of a WorkerPool besides its usual limit (defined out of the
// class so that its defaults serve as a default argument there).
struct WorkerPoolLimits {
    // As many threads as connections the door serves at once (its
    // kMaxConnections): a connection has at most one request being answered,
    // so more threads would never be used. Each reserves its stack's address
    // space (8 MiB) but commits only what it touches.
    std::size_t hardLimit = 1024;
    std::chrono::steady_clock::duration idleTime = std::chrono::seconds(5);
    std::chrono::steady_clock::duration starvedAfter = std::chrono::milliseconds(250);
    std::chrono::steady_clock::duration giveUpAfter = std::chrono::seconds(2);
};

// Threads for the jobs handed to them (the stand-in's door hands each request
// read whole), started as jobs need them and ended when idle, so that a burst
// leaves no threads behind and a job queued behind blocked ones still starts,
// or is refused, within a bounded time:
//
// - A job queued with no free thread to take it starts one, up to `limit`.
//   A thread the process cannot start (out of threads or address space) is
//   not an error while the supervisor (below) runs: the job waits for a
//   running thread to be free, or for one to start, and is refused only
//   after `giveUpAfter`. enqueue() is false, queueing nothing, only when no
//   free thread takes the job and neither a supervisor nor a thread for it
//   can start.
// - A thread idle for `idleTime` ends, and the supervisor (below) joins it at
//   once; threads() counts the threads not yet joined, which a burst leaves
//   none of once they have been idle that long.
// - A job may block for long (a handler holding its reply, or waiting for a
//   later request). A queued job that no free thread will take and that has
//   waited `starvedAfter` gets a thread of its own, past `limit` up to
//   `hardLimit`, whatever the others hold; such a thread ends when idle as
//   any other does.
// - A queued job that gets no thread within `giveUpAfter` (the hard limit is
//   reached, or the starter throws) is taken out of the queue and its
//   `refuse` runs instead, on the supervisor: a job is never queued for ever.
//
// The supervisor is a thread of the pool's own, started (by the starter, as
// every thread of the pool) whenever a job finds no free thread, before the
// thread for it, and so beside the pool's first thread, while threads can
// still be had: at the process's limit of threads it runs already. A thread
// that ends starts it too, to be joined. It ends once no thread and no job
// is left, so an idle pool runs none. It sleeps on a condition variable
// while every queued job has a free thread, and otherwise until the next
// job's wait runs out: nothing polls. Should it fail to start, a job no free
// thread would take is turned away (enqueue() false), since nothing would
// bound its wait, and a thread that ends is joined at the next enqueue.
//
// Jobs start in the order queued. A job and a refuse must not throw, and
// must not call shutdown(); they may enqueue. Thread-safe.
class WorkerPool {
public:
    // Starts a thread running its work, a worker's or the supervisor's;
    // throws std::system_error when the process cannot (a test hands one
    // that runs out). Called with the pool's lock held, so it must not call
    // back into the pool.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;
    using Limits = WorkerPoolLimits;

    explicit WorkerPool(std::size_t limit, ThreadStarter starter = {}, Limits limits = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `run`; `refuse` runs instead, on the supervisor and never within
    // enqueue(), should it get no thread in time. False, queueing nothing and
    // running neither, after shutdown(), and when no free thread takes the
    // job and neither a supervisor nor a thread for it can start.
    bool enqueue(std::function<void()> run, std::function<void()> refuse);
    // Runs the jobs already queued (by the rules above, so one that gets no
    // thread within giveUpAfter is still refused), waits for the running ones
    // to end, and joins every thread. Queues nothing after.
    void shutdown();
    // The threads that run jobs, started and not yet joined; the supervisor
    // is not counted.
    std::size_t threads() const;

private:
    using Clock = std::chrono::steady_clock;
    using Threads = std::list<std::thread>;
    struct Job {
        std::function<void()> run;
        std::function<void()> refuse;
        Clock::time_point queuedAt;
    };

    // With `fresh`, the supervisor waits for the thread to take its job.
    bool startWorker(bool fresh);
    bool startSupervisor();
    void work(Threads::iterator self, bool fresh);
    void supervise();
    // Joins threads taken from ended_ (and counted in joining_), without the lock.
    void join(Threads& threads);

    const std::size_t limit_;
    const ThreadStarter starter_;
    const Limits limits_;
    mutable std::mutex mutex_;
    // Free workers wait here for a job.
    std::condition_variable jobQueued_;
    // The supervisor waits here for a job without a thread, a thread that
    // ended, or the thread it started to take its job.
    std::condition_variable watch_;
    // shutdown() waits here for the last worker to end.
    std::condition_variable workerEnded_;
    // Oldest first. The first free_ of them are taken by the free threads;
    // the rest have none yet.
    std::deque<Job> jobs_;
    // A thread moves itself from workers_ to ended_ as it ends.
    Threads workers_;
    Threads ended_;
    // Taken from ended_ and being joined.
    std::size_t joining_ = 0;
    // Workers waiting for a job, or started and not yet looking for one.
    std::size_t free_ = 0;
    // Threads the supervisor started that have not yet taken their job.
    std::size_t fresh_ = 0;
    std::thread supervisor_;
    // Whether supervisor_ watches still; once not, it has ended or is ending.
    bool supervising_ = false;
    bool shutdown_ = false;
};

} // namespace devserver
