#pragma once

#include <cstddef>
#include <mutex>

namespace devserver {

// Bytes shared by everything in flight at once: take() reserves bytes only
// while the total stays within the budget, so a caller refuses its work
// rather than grow past it; give() returns them. Thread-safe.
class ByteBudget {
public:
    explicit ByteBudget(std::size_t total)
        : total_(total)
    {
    }

    bool take(std::size_t bytes)
    {
        std::lock_guard lock(mutex_);
        if (bytes > total_ - used_)
            return false;
        used_ += bytes;
        return true;
    }

    void give(std::size_t bytes)
    {
        std::lock_guard lock(mutex_);
        used_ -= bytes < used_ ? bytes : used_;
    }

    std::size_t used() const
    {
        std::lock_guard lock(mutex_);
        return used_;
    }

private:
    const std::size_t total_;
    mutable std::mutex mutex_;
    std::size_t used_ = 0;
};

} // namespace devserver
