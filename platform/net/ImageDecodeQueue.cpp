#include "platform/net/ImageDecodeQueue.h"

#include <thread>

namespace platform {

ImageDecodeQueue& ImageDecodeQueue::shared()
{
    // Never destroyed: its threads may still be at work while the process exits.
    static ImageDecodeQueue* const queue = new ImageDecodeQueue;
    return *queue;
}

void ImageDecodeQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The threads start with the first pictures, not with the process.
        if (threads_ < kThreads && threads_ < static_cast<int>(jobs_.size()) + running_) {
            ++threads_;
            std::thread([this] { work(); }).detach();
        }
    }
    jobsWaiting_.notify_one();
}

void ImageDecodeQueue::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void ImageDecodeQueue::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        jobsWaiting_.wait(lock, [this] { return !jobs_.empty(); });
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        lock.unlock();
        job();
        // The job's captures go before the queue counts as idle.
        job = nullptr;
        lock.lock();
        --running_;
        if (jobs_.empty() && running_ == 0)
            idle_.notify_all();
    }
}

} // namespace platform
