/*
 * Exercises the main run loop against a virtual clock. Clock::advance steps time and fires the
 * timers and delayed posts that fall due, by deadline first and scheduling order second. Other
 * tests cover repeating and invalidated timers, and the Tracking mode that holds back Default
 * timers while Common ones keep firing. They also cover posting to main from a detached thread,
 * runUntil's timeout and nextTimerDate. One test switches to wall-clock time with Clock::useReal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

using namespace platform;

TEST(RunLoopTest, TimersFireInOrderOfDateThenScheduling)
{
    std::vector<std::string> fired;
    // b and c share the deadline 2.0, so they must fire in the order they were scheduled, both
    // after a at 1.0.
    Timer::scheduled(2.0, false, [&] { fired.push_back("b"); });
    Timer::scheduled(1.0, false, [&] { fired.push_back("a"); });
    Timer::scheduled(2.0, false, [&] { fired.push_back("c"); });
    Timer::scheduled(5.0, false, [&] { fired.push_back("late"); });

    // At 1.5 only a is due. The next step, to 2.5, covers both 2.0 timers, and late at 5.0 still
    // waits, hence a count of 1.
    Clock::advance(1.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    Clock::advance(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(RunLoop::main().timerCount(), 1u);
}

// One step of the clock past many deadlines is what every screen test does
// (`wait(3)`): what falls due in it must still fire as the time passes, not
// as the timers were made, and a timer scheduled from a firing one takes its
// place among those still waiting.
TEST(RunLoopTest, TimersDueInOneStepFireByDeadlineThenScheduling)
{
    const double start = Clock::now();
    std::vector<std::string> fired;
    std::vector<double> seen;
    // note returns a closure that records its name and the virtual time since start, so both order
    // and fire time are checked. name is captured by copy because note's parameter is gone when
    // the closure runs.
    auto note = [&](std::string name) {
        return [&, name] {
            fired.push_back(name);
            seen.push_back(Clock::now() - start);
        };
    };
    Timer::scheduled(3.0, false, note("c1"));
    // At 1.0 this timer posts a+0.5, due at 1.5. That post was made after b was scheduled yet must
    // fire before b at 2.0, so work added while the clock advances joins the queue by its
    // deadline.
    Timer::scheduled(1.0, false, [&, a = note("a")] {
        a();
        MainQueue::postAfter(0.5, note("a+0.5"));
    });
    // c1, c2 and c3 fall due together at 3.0, across both Timer and postAfter, and fire in
    // scheduling order.
    MainQueue::postAfter(3.0, note("c2"));
    // A Common timer fires in the default mode like any other.
    Timer::scheduled(2.0, false, note("b"), TimerMode::Common);
    Timer::scheduled(3.0, false, note("c3"));
    MainQueue::postAfter(0.25, note("first"));
    Timer::scheduled(4.0, false, note("last"));

    // One step of 10 fires everything at 0.25, 1.0, 1.5, 2.0, three times at 3.0, then 4.0. The
    // clock stands at each deadline as its timer fires, which seen records.
    Clock::advance(10.0);

    EXPECT_EQ(fired, (std::vector<std::string>{"first", "a", "a+0.5", "b", "c1", "c2", "c3", "last"}));
    EXPECT_EQ(seen, (std::vector<double>{0.25, 1.0, 1.5, 2.0, 3.0, 3.0, 3.0, 4.0}));
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

TEST(RunLoopTest, TimerSeesTheClockAtItsFireDate)
{
    double start = Clock::now();
    double seen = 0;
    // The clock jumps 10, but the callback reads it at exactly the fire date, 3.0 after start; the
    // clock itself still ends 10 later.
    Timer::scheduled(3.0, false, [&] { seen = Clock::now(); });
    Clock::advance(10.0);
    EXPECT_DOUBLE_EQ(seen - start, 3.0);
    EXPECT_DOUBLE_EQ(Clock::now() - start, 10.0);
}

TEST(RunLoopTest, RepeatingTimerRepeatsUntilInvalidated)
{
    int ticks = 0;
    std::shared_ptr<Timer> timer;
    // timer is assigned before any tick runs, so the callback can reach it. Invalidating on the
    // third tick stops the 10-second advance from ticking seven more times and removes the timer
    // from the loop.
    timer = Timer::scheduled(1.0, true, [&] {
        if (++ticks == 3)
            timer->invalidate();
    });
    Clock::advance(10.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

TEST(RunLoopTest, InvalidatedTimerNeverFires)
{
    bool fired = false;
    auto timer = Timer::scheduled(1.0, false, [&] { fired = true; });
    timer->invalidate();
    Clock::advance(2.0);
    EXPECT_FALSE(fired);
}

TEST(RunLoopTest, DefaultTimersWaitWhileTrackingCommonOnesDoNot)
{
    int plain = 0, common = 0;
    Timer::scheduled(1.0, true, [&] { ++plain; });
    Timer::scheduled(1.0, true, [&] { ++common; }, TimerMode::Common);
    // While Tracking, three steps of 1.0 fire the Common timer three times and the default one not
    // at all. Back in Default, one more step lets it fire at least once; how many missed ticks it
    // catches up on is left open.
    RunLoop::main().setMode(RunLoopMode::Tracking);
    Clock::advance(3.0);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(common, 3);
    RunLoop::main().setMode(RunLoopMode::Default);
    Clock::advance(1.0);
    EXPECT_GE(plain, 1);
}

TEST(RunLoopTest, PostFromAnotherThreadRunsOnMain)
{
    std::atomic<bool> ran{false};
    bool onMain = false;
    // ran is atomic because the worker and the main thread both touch it. runUntil pumps the main
    // loop until the post has run or 5 seconds pass.
    Thread::detach([&] {
        MainQueue::post([&] {
            onMain = RunLoop::main().isMainThread();
            ran = true;
        });
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ran.load(); }, 5.0));
    EXPECT_TRUE(onMain);
}

TEST(RunLoopTest, RunAndWaitRunsAtOnceOnMainAndWaitsElsewhere)
{
    bool direct = false;
    // On the main thread runAndWait runs the block at once, so direct is set before it returns. A
    // worker's call must instead wait until the main loop, driven here by runUntil, runs its
    // block.
    MainQueue::runAndWait([&] { direct = true; });
    EXPECT_TRUE(direct);

    std::atomic<int> value{0};
    std::atomic<bool> workerDone{false};
    Thread::detach([&] {
        MainQueue::runAndWait([&] { value = 42; });
        workerDone = (value.load() == 42);
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return workerDone.load(); }, 5.0));
}

TEST(RunLoopTest, PostAfterRunsOnTheVirtualClock)
{
    bool ran = false;
    MainQueue::postAfter(0.5, [&] { ran = true; });
    // drain runs only what is ready now; a post due 0.5 later must wait for the clock to reach it.
    RunLoop::main().drain();
    EXPECT_FALSE(ran);
    Clock::advance(0.5);
    EXPECT_TRUE(ran);
}

TEST(RunLoopTest, RealClockFiresTimersWhileRunning)
{
    // From here the loop follows real time, so runUntil must actually wait about 0.02 seconds for
    // the timer to fire.
    Clock::useReal();
    bool fired = false;
    Timer::scheduled(0.02, false, [&] { fired = true; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return fired; }, 5.0));
}

TEST(RunLoopTest, WaitingGivesUpAtItsTimeOut)
{
    // The elapsed time is taken from Clock::monotonic; runUntil must not give up before the full
    // 0.1 has passed.
    double start = Clock::monotonic();
    EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.1));
    EXPECT_GE(Clock::monotonic() - start, 0.1);
}

// The earliest timer the mode lets fire, a postAfter among them; none, and
// none but the waiting ones while tracking, is infinity.
TEST(RunLoopTest, NextTimerDateIsTheEarliestTheModeLetsFire)
{
    auto& loop = RunLoop::main();
    const double start = Clock::now();
    EXPECT_EQ(loop.nextTimerDate(), std::numeric_limits<double>::infinity());
    auto later = Timer::scheduled(3.0, false, [] {});
    MainQueue::postAfter(2.0, [] {});
    auto soon = Timer::scheduled(1.0, true, [] {});
    // soon, at 1.0, is earliest. Invalidating it exposes the post at 2.0, and advancing past that
    // leaves later at 3.0, which Tracking hides because it is a default timer.
    EXPECT_EQ(loop.nextTimerDate(), start + 1.0);
    soon->invalidate();
    EXPECT_EQ(loop.nextTimerDate(), start + 2.0);
    Clock::advance(2.0);
    EXPECT_EQ(loop.nextTimerDate(), start + 3.0);
    loop.setMode(RunLoopMode::Tracking);
    EXPECT_EQ(loop.nextTimerDate(), std::numeric_limits<double>::infinity()) << "a default timer waits while tracking";
    loop.setMode(RunLoopMode::Default);
    later->invalidate();
    EXPECT_EQ(loop.nextTimerDate(), std::numeric_limits<double>::infinity());
}
