#include "platform/net/ImageDecodeQueue.h"

#include <openssl/crypto.h>

namespace platform {

ImageDecodeQueue& ImageDecodeQueue::shared()
{
    // Never destroyed, so a thread that posts while the process exits still
    // finds it; its threads stop with the other statics.
    static ImageDecodeQueue* const queue = new ImageDecodeQueue;
    // The jobs use OpenSSL (the disk cache names its files by a digest), which
    // cleans up at exit from a handler it registers as it starts, and exit runs
    // handlers last registered first. Left to start on a picture thread, it
    // would clean up before the stopper below joins the threads: a job still
    // under way would use it after its cleanup, and the error queue its start
    // made for that thread, which the thread's end frees only while OpenSSL is
    // up, would be left behind. Started here, before the stopper, it cleans up
    // after the threads have gone.
    static const int openSslStarted = OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    (void)openSslStarted;
    static const struct Stopper {
        ~Stopper() { queue->stop(); }
    } stopper;
    return *queue;
}

void ImageDecodeQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        jobs_.push_back(std::move(job));
        // The threads start with the first pictures, not with the process.
        if (static_cast<int>(threads_.size()) < kThreads
            && static_cast<int>(threads_.size()) < static_cast<int>(jobs_.size()) + running_)
            threads_.emplace_back([this] { work(); });
    }
    jobsWaiting_.notify_one();
}

void ImageDecodeQueue::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void ImageDecodeQueue::stop()
{
    std::deque<std::function<void()>> dropped;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
        threads.swap(threads_);
    }
    jobsWaiting_.notify_all();
    idle_.notify_all();
    for (auto& thread : threads)
        thread.join();
}

void ImageDecodeQueue::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        jobsWaiting_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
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
