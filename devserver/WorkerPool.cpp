#include "devserver/WorkerPool.h"

#include <system_error>

namespace devserver {

WorkerPool::WorkerPool(std::size_t limit, ThreadStarter starter)
    : limit_(limit)
    , starter_(starter ? std::move(starter) : [](std::function<void()> work) { return std::thread(std::move(work)); })
{
    // Reserved whole, so that a thread once started is always kept.
    threads_.reserve(limit_);
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

bool WorkerPool::enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        if (shutdown_)
            return false;
        if (idle_ <= jobs_.size() && threads_.size() < limit_) {
            try {
                threads_.push_back(starter_([this] { work(); }));
            } catch (const std::system_error&) {
                // Out of threads for now: a running one takes it when it is free.
                if (threads_.empty())
                    return false;
            }
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        shutdown_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& thread : threads)
        thread.join();
}

std::size_t WorkerPool::threads() const
{
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void WorkerPool::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
        --idle_;
        if (jobs_.empty())
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace devserver
