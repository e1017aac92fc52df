/*
 * Drives MessageTool's toasts and progress indicator in a visible key window. A UI driver reads
 * the text on screen and advances time. A toast stays for one second and then fades over
 * Hud::kFadeDuration. A later toast replaces an earlier one, and each toast's timer hides only
 * that toast. A toast also takes away a showing progress indicator. The last test checks that
 * messages go to the window with the strictly highest level, and that the key window wins ties.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/MessageTool.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Window.h"

namespace {

class MessageToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<platform::Window>(platform::Device::screenBounds());
        window->makeKeyAndVisible();
    }
    // MessageTool is used only through static calls, so TearDown resets it to keep one test's
    // toasts and timers out of the next test.
    void TearDown() override { MessageTool::reset(); }

    // The fixture holds the window so that it stays alive and visible for the whole test.
    std::shared_ptr<platform::Window> window;
    platform::testing::UiDriver ui;
};

} // namespace

TEST_F(MessageToolTest, ToastShowsForOneSecondThenGoes)
{
    MessageTool::showMessage("保存成功", true);
    EXPECT_EQ(ui.toastText(), "保存成功");
    ui.wait(0.9);
    EXPECT_EQ(ui.toastText(), "保存成功");
    // 0.9 + 0.1 reaches the one-second mark, and the extra kFadeDuration lets the hide animation
    // finish before the toast is checked as gone.
    ui.wait(0.1 + platform::Hud::kFadeDuration);
    EXPECT_EQ(ui.toastText(), "");
    EXPECT_FALSE(platform::Hud::HUDForView(window));
}

TEST_F(MessageToolTest, EmptyToastShowsAnEmptyBox)
{
    MessageTool::showMessage("", true);
    auto hud = platform::Hud::HUDForView(window);
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->isShowing());
    // An empty message still puts up a text-only box rather than skipping the HUD.
    EXPECT_TRUE(hud->isTextOnly());
}

TEST_F(MessageToolTest, AToastsTimerHidesOnlyThatToast)
{
    MessageTool::showMessage("第一", true);
    ui.wait(0.5);
    MessageTool::showMessage("第二", true);
    EXPECT_EQ(ui.toastText(), "第二");
    // The second toast replaces the first rather than stacking on top of it, so the window still
    // has one subview.
    EXPECT_EQ(window->subviews().size(), 1u);
    // The first toast's hide comes at 1.0 s and leaves the second its own second.
    ui.wait(0.5 + platform::Hud::kFadeDuration);
    EXPECT_EQ(ui.toastText(), "第二");
    ui.wait(0.5);
    EXPECT_EQ(ui.toastText(), "");

    // A toast whose one-second hide is still pending must not hide a progress indicator that is
    // shown after it. The wait below passes that hide and its fade.
    MessageTool::showMessage("已保存", true);
    ui.wait(0.5);
    auto progress = MessageTool::showProcessMessage("努力加载中...");
    ui.wait(1.0 + platform::Hud::kFadeDuration);
    EXPECT_TRUE(progress->isShowing());
    EXPECT_EQ(ui.overlayText(), "努力加载中...");
}

TEST_F(MessageToolTest, ToastRemovesTheProgressIndicatorWhoseLaterHideChangesNothing)
{
    auto progress = MessageTool::showProcessMessage("努力加载中...");
    ASSERT_TRUE(progress);
    EXPECT_EQ(ui.overlayText(), "努力加载中...");
    EXPECT_EQ(progress->mode(), platform::HudMode::Indeterminate);

    MessageTool::showMessage("系统错误", true);
    // Showing a toast detaches the progress indicator from its view. Hiding the detached indicator
    // later must leave the toast on screen.
    EXPECT_FALSE(progress->superview());
    progress->hide(true);
    ui.wait(platform::Hud::kFadeDuration);
    EXPECT_EQ(ui.toastText(), "系统错误");
}

TEST_F(MessageToolTest, TopWindowIsTheStrictlyHighestWithTheKeyWindowFirstAmongEquals)
{
    struct Case {
        const char* name;
        double levels[2]; // two more windows shown after the key window (level 0)
        int expected;     // 0 the key window, 1 or 2 the others
    };
    const Case cases[] = {
        {"equal levels keep the key window", {0, 0}, 0},
        {"a higher window wins", {0, 1000}, 2},
        {"the earliest of equal higher windows wins", {2000, 2000}, 1},
        {"lower windows never win", {-1, -5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset application, so that windows from earlier cases can't
        // compete for top.
        platform::Application::shared().reset();
        std::shared_ptr<platform::Window> windows[3];
        for (int i = 0; i < 3; ++i) {
            windows[i] = std::make_shared<platform::Window>(platform::Device::screenBounds());
            if (i > 0)
                windows[i]->setWindowLevel(c.levels[i - 1]);
            windows[i]->makeKeyAndVisible();
        }
        // The first window is made key again after the others are shown, so it is the key window
        // whatever order they appeared in. For levels {2000, 2000}, window 1 wins because it was
        // shown first and window 2 is not strictly higher.
        windows[0]->makeKeyWindow();
        EXPECT_EQ(MessageTool::shareInstance().getTopWindow(), windows[c.expected]);

        MessageTool::showMessage("提示", true);
        EXPECT_TRUE(platform::Hud::HUDForView(windows[c.expected]));
        MessageTool::reset();
    }
}
