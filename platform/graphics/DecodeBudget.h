#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>

namespace platform {

// One budget for what every decode in flight holds for a whole picture
// before its rows come out: the coefficients of a JPEG of several scans
// (progressive, or a scan per component) and the sums of an interlaced PNG
// reduced for a view. Each decoder's own limit
// (RgbaBitmap::kMaxDecoderBytes) bounds one picture; this bounds them
// together, so two picture threads never each hold one. A decode takes its
// share before it allocates, and waits, in the order asked, until the share
// fits beside those taken; a share larger than the whole budget waits until
// none is taken and then runs alone. A decode takes one share at most and
// waits for nothing while holding it, so no two wait on each other. (That
// the memory one decode frees serves the next, rather than waiting in its
// own thread's arena, is the allocator's part: platform/foundation/Allocator.h.)
class DecodeBudget {
public:
    // The budget of the process's decoders: RgbaBitmap::kMaxDecoderBytes.
    static DecodeBudget& shared();

    explicit DecodeBudget(std::size_t total);
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // What one decode holds of the budget, given back when it goes, after
    // the memory it stands for is freed.
    class Share {
    public:
        Share() = default;
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();
        std::size_t bytes() const { return bytes_; }

    private:
        friend class DecodeBudget;
        Share(DecodeBudget* budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
        void giveBack() noexcept;
        DecodeBudget* budget_ = nullptr;
        std::size_t bytes_ = 0;
    };

    // Waits until `bytes` fit (or until nothing is taken, for a share larger
    // than the whole) and no earlier decode is still waiting.
    Share take(std::size_t bytes);

    // While a Wanted lives on a thread, a take() of that thread that finds its
    // flag false, or sees it turn false while waiting, gives its place up and
    // throws NotWanted: a decode whose picture no view wants any more does not
    // wait for its share. Whoever clears a flag calls wakeWaiting() after.
    class Wanted {
    public:
        explicit Wanted(const std::atomic<bool>& wanted);
        ~Wanted();
        Wanted(const Wanted&) = delete;
        Wanted& operator=(const Wanted&) = delete;

    private:
        const std::atomic<bool>* outer_;
    };
    struct NotWanted : std::exception {
        const char* what() const noexcept override { return "the decode is no longer wanted"; }
    };
    void wakeWaiting();

    std::size_t total() const { return total_; }
    std::size_t taken() const;
    // The decodes waiting for their share now.
    int waiting() const;
    // The most taken at once as a share was given, since the last reset. A
    // reset forgets what is taken now: a test that holds the budget resets it
    // before letting go, so the mark reads what the shares given after took,
    // however soon they came and went.
    std::size_t highWater() const;
    void resetHighWater();

private:
    void giveBack(std::size_t bytes) noexcept;

    const std::size_t total_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::uint64_t> queue_;  // tickets of the waiting decodes, oldest first
    std::uint64_t nextTicket_ = 0;
    std::size_t taken_ = 0;
    std::size_t highWater_ = 0;
};

} // namespace platform
