#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver {

// Threads for the requests being answered, started as requests need them
// rather than all at once, up to a limit; the runner, which asks a few
// things at a time, starts a few. A thread the process cannot start (out of
// threads or address space) is not an error: the job waits for a thread
// already running, and only when there is none is it refused, so that its
// one request fails and nothing else does.
class WorkerPool {
public:
    // Starts a thread running its work; throws std::system_error when the
    // process cannot (a test hands one that runs out).
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;

    explicit WorkerPool(std::size_t limit, ThreadStarter starter = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the job; false, queueing nothing, when no thread runs to take it
    // and none could be started.
    bool enqueue(std::function<void()> job);
    bool enqueue(std::function<void()> job, std::function<void()>) { return enqueue(std::move(job)); }
    // Runs the jobs already queued, then ends every thread.
    void shutdown();
    std::size_t threads() const;

private:
    void work();

    const std::size_t limit_;
    const ThreadStarter starter_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool shutdown_ = false;
};

} // namespace devserver
