/*
 * Checks two spare widgets. LoadFootView shows its loading text only once loading starts and keeps
 * that text after loading stops. BPActivityIndicator::currentIndicator hands out a shared overlay
 * that sits in the key window: an activity message appears on the next turn of the main run loop,
 * a completed message appears at once and hides itself after kHideDelay, and a hidden overlay is
 * replaced by a new one. Clock::advance and RunLoop::main().drain() drive time and deferred work
 * without waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BPActivityIndicator.h"
#include "core/LoadFootView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/ui/LabelDrawing.h"

using namespace platform;

TEST(LoadFootViewTest, SpinsWhileLoadingAndKeepsItsText)
{
    LoadFootView footer({0, 0, 375, 45});
    EXPECT_FALSE(footer.isLoading());
    EXPECT_EQ(footer.tipView()->text(), "");
    footer.startLoading();
    EXPECT_TRUE(footer.isLoading());
    EXPECT_EQ(footer.tipView()->text(), "   正在加载...");
    footer.stopLoading();
    EXPECT_FALSE(footer.isLoading());
    // The text set by startLoading stays in place after stopLoading; only the spinning state
    // changes.
    EXPECT_EQ(footer.tipView()->text(), "   正在加载...");
}

// Shows a window of 375 by 667 points as the key window so the overlay has somewhere to attach.
class BPActivityIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override { window->makeKeyAndVisible(); }
    void TearDown() override
    {
        // Hides any overlay left by a test so the next test gets a fresh one from
        // currentIndicator.
        if (auto overlay = BPActivityIndicator::currentIndicator())
            overlay->hide();
    }
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
};

TEST_F(BPActivityIndicatorTest, DisplaysOnTheNextTurnUnlessHiddenFirst)
{
    auto overlay = BPActivityIndicator::currentIndicator();
    // A 120-point square centred in 375 by 667 would start at 127.5 and 273.5; the expected frame
    // shows both rounded up to 128 and 274.
    EXPECT_EQ(overlay->frame(), (Rect{128, 274, 120, 120}));
    EXPECT_EQ(overlay->alpha(), 0);

    overlay->displayActivity("上传中");
    EXPECT_FALSE(overlay->superview()) << "the display waits for the next turn of the run loop";
    RunLoop::main().drain();
    EXPECT_EQ(overlay->superview(), window);
    EXPECT_EQ(overlay->subMessageLabel()->text(), "上传中");
    // An activity display uses only the lower label and creates no centre label.
    EXPECT_FALSE(overlay->centerMessageLabel());
    EXPECT_EQ(overlay->alpha(), 1);

    overlay->hide();
    EXPECT_FALSE(overlay->superview());
    // After hide, currentIndicator builds a new overlay instead of returning the hidden one.
    EXPECT_NE(BPActivityIndicator::currentIndicator(), overlay) << "a hidden overlay is dropped";

    auto next = BPActivityIndicator::currentIndicator();
    next->displayActivity("again");
    next->hide();
    RunLoop::main().drain();
    // hide runs before the run loop is drained, so the deferred display never attaches the
    // overlay.
    EXPECT_FALSE(next->superview()) << "a hide before the display cancels it";
}

TEST_F(BPActivityIndicatorTest, CompletedShowsATickAndHidesAfterADelay)
{
    auto overlay = BPActivityIndicator::currentIndicator();
    overlay->displayCompleted("完成");
    // Unlike displayActivity, displayCompleted attaches the overlay at once, without draining the
    // run loop.
    EXPECT_EQ(overlay->superview(), window);
    EXPECT_EQ(overlay->centerMessageLabel()->text(), "✓");
    EXPECT_EQ(overlay->subMessageLabel()->text(), "完成");
    // Half a second is shorter than the automatic hide delay, so the overlay is still shown.
    Clock::advance(0.5);
    EXPECT_EQ(overlay->superview(), window);
    overlay->show();
    // The clock now stands 1.5 seconds after the completed message; the overlay stays because show
    // cancelled the hide that was pending.
    Clock::advance(1.0);
    EXPECT_EQ(overlay->superview(), window) << "showing again cancels the pending hide";
    overlay->hideAfterDelay();
    // Advancing by exactly kHideDelay is enough for the hide to fire.
    Clock::advance(BPActivityIndicator::kHideDelay);
    EXPECT_FALSE(overlay->superview());
}

TEST_F(BPActivityIndicatorTest, ALongCentreMessageShrinksUntilItIsDrawnWhole)
{
    auto overlay = BPActivityIndicator::currentIndicator();
    // Texts of differing length and script, from a single tick to a text of seven characters, each
    // of which must fit the centre label after it shrinks.
    for (const char* text : {"✓", "上传成功", "努力加载中...", "Loading...", "Sending", "12/36"}) {
        SCOPED_TRACE(text);
        overlay->setCenterMessage(std::string(text));
        EXPECT_TRUE(label_drawing::drawsItsWholeText(*overlay->centerMessageLabel()));
    }
}
