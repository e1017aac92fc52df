/*
 * Exercises a horizontal paging ScrollView, three 375-point pages wide, by sending synthetic
 * touches to its window and moving the shared Clock by hand. A Recorder delegate logs each
 * callback by name, so tests can check the order of events. The drag helper spaces its moves one
 * sixtieth of a second apart, so the step count sets the finger's speed. The tests also check that
 * the main run loop stays in Tracking mode while a drag or settle runs, which holds default-mode
 * timers until the content rests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

struct Recorder : ScrollViewDelegate {
    std::vector<std::string> events;
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        // The decelerate flag is folded into the name, so one string comparison checks both the
        // callback and its argument.
        events.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        // The frame spans y 100 to 300, so touches at y 200 land on the pager; with 375-point
        // pages, page n rests at offset 375 × n.
        pager = std::make_shared<ScrollView>(Rect{0, 100, 375, 200});
        pager->setPagingEnabled(true);
        pager->setContentSize({375 * 3, 200});
        pager->setDelegate(recorder);
        window->addSubview(pager);
    }

    // Drags from one window point to another in steps of 1/60 s.
    void drag(Point from, Point to, int steps = 10, bool lift = true)
    {
        window->sendTouch({TouchPhase::Began, from});
        for (int i = 1; i <= steps; ++i) {
            Clock::advance(1.0 / 60);
            // f runs from 1/steps up to 1, so the last move lands exactly on `to` and the start
            // point is never sent again as a move.
            double f = double(i) / steps;
            window->sendTouch({TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
        }
        // Without lift the finger stays down, leaving the pager dragging for the test to inspect.
        if (lift)
            window->sendTouch({TouchPhase::Ended, to});
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> pager;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

TEST_F(ScrollViewTest, DragTracksAndDefaultModeTimersWaitUntilTheContentSettles)
{
    int ticks = 0;
    auto timer = Timer::scheduled(0.05, true, [&] { ++ticks; });

    // A 200-point leftward drag with the finger still down moves the content offset by the same
    // 200 points.
    drag({300, 200}, {100, 200}, 10, false);
    EXPECT_EQ(RunLoop::main().mode(), RunLoopMode::Tracking);
    EXPECT_TRUE(pager->isDragging());
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 200);
    int ticksWhileDragging = ticks;
    // Holding the finger for a second gives no ticks, because the timer runs in the default mode
    // and the run loop is in Tracking.
    Clock::advance(1.0);
    EXPECT_EQ(ticks, ticksWhileDragging);

    window->sendTouch({TouchPhase::Ended, {100, 200}});
    EXPECT_TRUE(pager->isDecelerating());
    EXPECT_EQ(RunLoop::main().mode(), RunLoopMode::Tracking);
    // Lifting starts deceleration while still in Tracking. After kSettleDuration the pager rests
    // on page 1, at 375, because 200 is more than half of 375, and the run loop is back in
    // Default.
    Clock::advance(ScrollView::kSettleDuration);
    EXPECT_EQ(RunLoop::main().mode(), RunLoopMode::Default);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 375); // more than half a page: the next page
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"willBeginDragging", "didEndDragging(decelerate)",
                                                          "willBeginDecelerating", "didEndDecelerating"}));
    // Back in Default, 0.1 s spans two of the timer's 0.05 s intervals, so ticks rises again.
    Clock::advance(0.1);
    EXPECT_GT(ticks, ticksWhileDragging);
    timer->invalidate();
}

TEST_F(ScrollViewTest, PagingSettlesOnTheNearestPageWithinOneOfTheStart)
{
    struct Case {
        double fromX, toX;
        int steps;
        double expected;
    } cases[] = {
        {300, 250, 10, 0},    // a little, slowly: back to the first page
        {300, 100, 10, 375},  // past half: next page
        {300, 250, 1, 375},   // a quick flick turns the page
        {370, 10, 30, 375},   // never more than one page per drag
    };
    // Each case restarts at page 0 and advances a whole second before reading the resting offset.
    for (const auto& c : cases) {
        pager->setContentOffset({0, 0});
        drag({c.fromX, 200}, {c.toX, 200}, c.steps);
        Clock::advance(1);
        EXPECT_DOUBLE_EQ(pager->contentOffset().x, c.expected) << c.fromX << "->" << c.toX;
    }
}

TEST_F(ScrollViewTest, VerticalDragInAHorizontalPagerDoesNotScroll)
{
    // A 130-point upward drag cannot scroll a pager whose content height equals its own 200
    // points, and no drag callback may fire.
    drag({200, 250}, {200, 120});
    EXPECT_EQ(pager->contentOffset(), (Point{0, 0}));
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScrollViewTest, AnimatedOffsetReportsItsEndAfterTheDuration)
{
    bool done = false;
    // The animation targets 750, which is page 2. Halfway through it the offset lies strictly
    // between 0 and 750. After a further full duration, the completion has run, the offset is
    // exactly 750, and only the animation-end callback was logged.
    pager->setContentOffset({750, 0}, true, [&] { done = true; });
    Clock::advance(ScrollView::kAnimationDuration / 2);
    EXPECT_FALSE(done);
    EXPECT_GT(pager->contentOffset().x, 0);
    EXPECT_LT(pager->contentOffset().x, 750);
    Clock::advance(ScrollView::kAnimationDuration);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 750);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"didEndScrollingAnimation"});
}
