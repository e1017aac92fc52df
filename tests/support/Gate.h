#pragma once

#include <atomic>
#include <future>
#include <mutex>

// A reply held at the stand-in server until the test lets it go: the server's
// handler calls pass(), which waits (at most 10 s) for open().
class Gate {
public:
    ~Gate();
    void open();
    void pass();
    // Whether a request is being held.
    bool reached() const { return reached_; }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
    std::once_flag opened_;
    std::atomic<bool> reached_{false};
};
