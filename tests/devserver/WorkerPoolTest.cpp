#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "devserver/WorkerPool.h"
#include "platform/testing/Wait.h"

using devserver::WorkerPool;
using platform::testing::waitFor;
using namespace std::chrono_literals;

namespace {

// Where jobs wait, as a handler holding its reply does, until the test opens it.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(mutex_);
        ++arrived_;
        opened_.wait(lock, [this] { return open_; });
    }

    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

    int arrived() const
    {
        std::lock_guard lock(mutex_);
        return arrived_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    int arrived_ = 0;
    bool open_ = false;
};

// Starts threads until `allowed` have started, and then fails as a process
// out of threads does. The pool's supervisor is one of them, started with
// its first thread.
WorkerPool::ThreadStarter startingAtMost(std::size_t allowed)
{
    auto started = std::make_shared<std::atomic<std::size_t>>(0);
    return [started, allowed](std::function<void()> work) {
        if (++*started > allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
}

// Waits far longer than any test runs: the rule it stands for never acts.
constexpr auto kNever = std::chrono::hours(1);

// What the jobs of a test did, counted.
struct Tally {
    std::atomic<int> ran{0};
    std::atomic<int> refused{0};

    std::function<void()> run() { return [this] { ++ran; }; }
    std::function<void()> refuse() { return [this] { ++refused; }; }
};

// A burst leaves no thread behind: each ends once idle, and is joined, and
// the pool starts threads again for the next job. Threads that each took
// their job at once end as those that took them from a queue do.
TEST(WorkerPoolTest, IdleThreadsEndAndAreJoined)
{
    constexpr std::size_t kLimit = 8;
    struct Case {
        const char* name;
        int jobs;
    };
    const Case cases[] = {
        {"a thread for each job", static_cast<int>(kLimit)},
        {"a burst queued behind them", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gate gate;
        Tally tally;
        WorkerPool pool(kLimit, {}, {.idleTime = 50ms, .starvedAfter = kNever, .giveUpAfter = kNever});
        for (int i = 0; i < c.jobs; ++i)
            ASSERT_TRUE(pool.enqueue([&] { gate.pass(); ++tally.ran; }, tally.refuse()));
        // Every thread is held, so none has been idle yet.
        ASSERT_TRUE(waitFor([&] { return gate.arrived() == static_cast<int>(kLimit); }));
        EXPECT_EQ(pool.threads(), kLimit);
        gate.open();
        EXPECT_TRUE(waitFor([&] { return tally.ran == c.jobs; }));
        EXPECT_TRUE(waitFor([&] { return pool.threads() == 0; }));

        ASSERT_TRUE(pool.enqueue(tally.run(), tally.refuse()));
        EXPECT_TRUE(waitFor([&] { return tally.ran == c.jobs + 1; }));
        pool.shutdown();
        EXPECT_EQ(tally.refused, 0);
        EXPECT_EQ(pool.threads(), 0u);
    }
}

// Jobs held for as long as the test likes, past the pool's limit, hold no
// other job: each one queued behind them gets a thread of its own, and those
// threads end in their turn once idle.
TEST(WorkerPoolTest, AJobQueuedBehindHeldOnesStillRuns)
{
    constexpr std::size_t kLimit = 2;
    constexpr int kHeld = 30;
    Gate gate;
    Tally tally;
    WorkerPool pool(kLimit, {}, {.hardLimit = 64, .idleTime = 50ms, .starvedAfter = 20ms, .giveUpAfter = kNever});
    for (int i = 0; i < kHeld; ++i)
        ASSERT_TRUE(pool.enqueue([&] { gate.pass(); }, tally.refuse()));
    EXPECT_TRUE(waitFor([&] { return gate.arrived() == kHeld; }));
    ASSERT_TRUE(pool.enqueue(tally.run(), tally.refuse()));
    EXPECT_TRUE(waitFor([&] { return tally.ran == 1; }));
    // A thread for each job at most (the last job's may have ended since).
    EXPECT_LE(pool.threads(), static_cast<std::size_t>(kHeld + 1));

    gate.open();
    EXPECT_TRUE(waitFor([&] { return pool.threads() == 0; }));
    EXPECT_EQ(tally.refused, 0);
}

// A job that can get no thread while the others are held is refused, rather
// than queued for ever; nothing else is, and the pool goes on once they are
// let go.
TEST(WorkerPoolTest, AJobThatGetsNoThreadIsRefused)
{
    struct Case {
        const char* name;
        std::size_t limit;
        std::size_t hardLimit;
        std::optional<std::size_t> threadsTheProcessHas;
    };
    const Case cases[] = {
        {"the process starts no more threads", 8, 64, 3},
        {"the hard limit is reached", 1, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gate gate;
        Tally held;
        Tally last;
        // Given up on late enough that a thread let go takes the next job first.
        WorkerPool pool(c.limit, c.threadsTheProcessHas ? startingAtMost(*c.threadsTheProcessHas) : nullptr,
                        {.hardLimit = c.hardLimit, .idleTime = kNever, .starvedAfter = 20ms, .giveUpAfter = 1s});
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(pool.enqueue([&] { gate.pass(); ++held.ran; }, held.refuse()));
        ASSERT_TRUE(waitFor([&] { return gate.arrived() == 2; }));

        ASSERT_TRUE(pool.enqueue(last.run(), last.refuse()));
        EXPECT_TRUE(waitFor([&] { return last.refused == 1; }));
        gate.open();
        ASSERT_TRUE(waitFor([&] { return held.ran == 2; }));
        ASSERT_TRUE(pool.enqueue(last.run(), last.refuse()));
        EXPECT_TRUE(waitFor([&] { return last.ran == 1; }));
        pool.shutdown();
        EXPECT_EQ(held.refused, 0);
        EXPECT_EQ(last.refused, 1);
        EXPECT_EQ(last.ran, 1);
    }
}

// A job that gets no thread waits its whole give-up time, counted from its
// own queueing, before it is refused: neither from when it was found
// starved, nor from an earlier job's time. The second is queued once the
// first has been found starved, well after it.
TEST(WorkerPoolTest, AJobWithoutAThreadWaitsItsWholeGiveUpTimeBeforeItIsRefused)
{
    constexpr auto kStarvedAfter = 200ms;
    constexpr auto kGiveUpAfter = 600ms;
    using Clock = std::chrono::steady_clock;
    // The two threads the process has (the supervisor and one worker), then
    // failures, each counted.
    auto attempts = std::make_shared<std::atomic<int>>(0);
    auto starter = [attempts](std::function<void()> work) {
        if (++*attempts > 2)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
    // When each job was queued (read before enqueue(), so no later than the
    // pool's own mark) and when it was refused (told by its refuse).
    struct Waiting {
        Clock::time_point queued;
        std::atomic<bool> ran{false};
        std::atomic<bool> refused{false};
        Clock::time_point refusedAt;
    };
    Waiting first;
    Waiting second;
    Gate gate;
    Tally held;
    WorkerPool pool(1, starter, {.idleTime = kNever, .starvedAfter = kStarvedAfter, .giveUpAfter = kGiveUpAfter});
    ASSERT_TRUE(pool.enqueue([&] { gate.pass(); ++held.ran; }, held.refuse()));
    ASSERT_TRUE(waitFor([&] { return gate.arrived() == 1; }));

    auto enqueue = [&](Waiting& job) {
        job.queued = Clock::now();
        return pool.enqueue([&job] { job.ran = true; }, [&job] {
            job.refusedAt = Clock::now();
            job.refused = true;
        });
    };
    ASSERT_TRUE(enqueue(first));
    // The pool has tried to start a thread for it, and could not.
    ASSERT_TRUE(waitFor([&] { return attempts->load() >= 3; }));
    ASSERT_TRUE(enqueue(second));
    EXPECT_TRUE(waitFor([&] { return first.refused && second.refused; }));
    for (Waiting* job : {&first, &second}) {
        SCOPED_TRACE(job == &first ? "the first" : "the second, queued later");
        if (!job->refused)
            continue;
        EXPECT_FALSE(job->ran);
        EXPECT_GE(job->refusedAt - job->queued, kGiveUpAfter)
            << "refused after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(job->refusedAt - job->queued).count() << " ms";
    }
    gate.open();
    pool.shutdown();
    EXPECT_EQ(held.ran, 1);
    EXPECT_EQ(held.refused, 0);
}

// A thread the process cannot start fails no job while a running thread can
// take it later; only with none running is the job turned away, at once.
TEST(WorkerPoolTest, AThreadThatCannotStartIsNoErrorWhileOneRuns)
{
    {
        Tally tally;
        WorkerPool pool(8, startingAtMost(0));
        EXPECT_FALSE(pool.enqueue(tally.run(), tally.refuse()));
        pool.shutdown();
        EXPECT_EQ(tally.ran, 0);
        EXPECT_EQ(tally.refused, 0);
    }
    Gate gate;
    Tally tally;
    WorkerPool pool(8, startingAtMost(2), {.idleTime = kNever, .starvedAfter = 20ms, .giveUpAfter = kNever});
    ASSERT_TRUE(pool.enqueue([&] { gate.pass(); }, tally.refuse()));
    ASSERT_TRUE(waitFor([&] { return gate.arrived() == 1; }));
    ASSERT_TRUE(pool.enqueue(tally.run(), tally.refuse()));
    gate.open();
    EXPECT_TRUE(waitFor([&] { return tally.ran == 1; }));
    pool.shutdown();
    EXPECT_EQ(tally.refused, 0);
    EXPECT_EQ(pool.threads(), 0u);
}

// At the process's limit of threads, jobs that find every thread busy wait
// for one to be free rather than being refused at once: the supervisor,
// started beside the first thread, times their give-up. Let go well within
// it, the held jobs leave every job answered.
TEST(WorkerPoolTest, JobsWaitForABusyThreadWhenNoneCanStart)
{
    constexpr std::size_t kThreads = 4;
    constexpr int kJobs = 40;
    Gate gate;
    Tally tally;
    WorkerPool pool(16, startingAtMost(kThreads), {.idleTime = kNever, .starvedAfter = 20ms, .giveUpAfter = 30s});
    int turnedAway = 0;
    for (int i = 0; i < kJobs; ++i)
        turnedAway += pool.enqueue([&] { gate.pass(); ++tally.ran; }, tally.refuse()) ? 0 : 1;
    EXPECT_EQ(turnedAway, 0);
    // Every worker the process could start holds a job; the rest wait.
    EXPECT_TRUE(waitFor([&] { return gate.arrived() >= static_cast<int>(kThreads) - 1; }));
    gate.open();
    EXPECT_TRUE(waitFor([&] { return tally.ran == kJobs - turnedAway; }));
    pool.shutdown();
    EXPECT_EQ(tally.refused, 0);
}

// shutdown() waits for the held jobs, runs every job it accepted before it,
// accepts none after, and leaves no thread unjoined.
TEST(WorkerPoolTest, ShutdownRunsWhatIsQueuedAndJoinsEveryThread)
{
    constexpr std::size_t kLimit = 2;
    Gate gate;
    Tally tally;
    WorkerPool pool(kLimit, {}, {.idleTime = kNever, .starvedAfter = kNever, .giveUpAfter = kNever});
    for (std::size_t i = 0; i < kLimit; ++i)
        ASSERT_TRUE(pool.enqueue([&] { gate.pass(); }, tally.refuse()));
    ASSERT_TRUE(waitFor([&] { return gate.arrived() == static_cast<int>(kLimit); }));

    std::atomic<bool> shutDown{false};
    std::thread closer([&] {
        pool.shutdown();
        shutDown = true;
    });
    // Jobs go on being accepted until shutdown() has begun; each accepted one runs.
    int accepted = 0;
    EXPECT_TRUE(waitFor([&] {
        if (!pool.enqueue(tally.run(), tally.refuse()))
            return true;
        ++accepted;
        return false;
    }));
    EXPECT_FALSE(shutDown);
    gate.open();
    closer.join();
    EXPECT_EQ(tally.ran, accepted);
    EXPECT_EQ(tally.refused, 0);
    EXPECT_EQ(pool.threads(), 0u);
}

} // namespace
