#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The picture threads: a small fixed number of threads that read and decode
// the web images, so that the main thread never waits on a file or a decoder.
// Jobs run in the order posted, a few at a time. The threads are stopped and
// joined as the process exits, before the statics made earlier (the image
// cache) go and before OpenSSL cleans up: a job running then finishes, the
// jobs still waiting are dropped, and a job posted after that is dropped
// unrun. Safe to use from any thread.
class ImageDecodeQueue {
public:
    // How many jobs run at once at most.
    static constexpr int kThreads = 2;

    static ImageDecodeQueue& shared();

    void post(std::function<void()> job);
    // Waits until no job is waiting or running.
    void waitUntilIdle();

private:
    ImageDecodeQueue() = default;
    ~ImageDecodeQueue() = delete;
    void stop();
    void work();

    std::mutex mutex_;
    std::condition_variable jobsWaiting_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace platform
