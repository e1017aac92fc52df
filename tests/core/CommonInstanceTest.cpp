/*
 * Checks the CommonInstance singleton: the values of a fresh state, and the shared HUD overlay it
 * shows on the key window and removes. A new progress overlay replaces the old one, and a network
 * failure turns progress into a warning that closes itself after two seconds. MessageTool toasts
 * live apart from the overlay, and a dialog asked for while a second window is key is placed on
 * that window. SetUp makes a key window for each test, and TearDown resets both singletons so no
 * overlay or toast carries over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CommonInstance.h"
#include "core/MessageTool.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Window.h"

namespace {

class CommonInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<platform::Window>(platform::Device::screenBounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        CommonInstance::reset();
        MessageTool::reset();
    }

    std::shared_ptr<platform::Window> window;
    platform::testing::UiDriver ui;
};

// The text of the network-failure warning: two lines split by a newline.
const char* const kWarning = "网络异常\n请确保网络连接通畅";

} // namespace

TEST_F(CommonInstanceTest, FreshStateHoldsTheDocumentedValues)
{
    auto& common = CommonInstance::instance();
    EXPECT_EQ(&common, &CommonInstance::instance());
    EXPECT_FALSE(common.isLogin);
    EXPECT_EQ(common.isLoginFirst, "0");
    EXPECT_EQ(common.isSendRegistSMS, "1");
    EXPECT_EQ(common.cityCode, "101210101");
    EXPECT_EQ(common.regionID, "0");
    EXPECT_EQ(common.systemFont, 13);
    EXPECT_EQ(common.recordSelectRow, 120);
    EXPECT_TRUE(common.canTouch);
    EXPECT_TRUE(common.newsPaperInfoBean);
    EXPECT_FALSE(common.advListVO);
    EXPECT_EQ(common.userBean.loginToken, "");
    // No overlay exists until one is shown.
    EXPECT_FALSE(CommonInstance::sharedHUD());
}

TEST_F(CommonInstanceTest, ProgressReplacesTheOverlayAndSuccessRemovesIt)
{
    CommonInstance::removeHUDForSuccess();
    EXPECT_FALSE(CommonInstance::sharedHUD());

    CommonInstance::showHUD("上传中");
    auto first = CommonInstance::sharedHUD();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tag(), CommonInstance::kProgressTag);
    EXPECT_EQ(first->mode(), platform::HudMode::Indeterminate);
    EXPECT_EQ(first->superview(), window);
    EXPECT_EQ(ui.overlayText(), "上传中");

    CommonInstance::showHUD("再次上传");
    auto second = CommonInstance::sharedHUD();
    ui.wait(platform::Hud::kFadeDuration);
    // showHUD makes a new overlay rather than relabelling the old one, and the old one leaves the
    // window after the fade.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(ui.overlayText(), "再次上传");

    CommonInstance::removeHUDForSuccess();
    ui.wait(platform::Hud::kFadeDuration);
    EXPECT_FALSE(CommonInstance::sharedHUD());
    EXPECT_FALSE(second->superview());
}

TEST_F(CommonInstanceTest, NetworkFailureTurnsProgressIntoAWarningThatClosesAfterTwoSeconds)
{
    // Without an overlay there is nothing to turn.
    CommonInstance::removeHUDForNetWorkDisable();
    EXPECT_FALSE(CommonInstance::sharedHUD());

    CommonInstance::showHUD("上传中");
    CommonInstance::removeHUDForNetWorkDisable();
    auto warning = CommonInstance::sharedHUD();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->tag(), CommonInstance::kWarningTag);
    EXPECT_EQ(warning->labelText(), kWarning);
    EXPECT_TRUE(warning->customView());

    // A second failure while the warning shows changes nothing, not even its time.
    ui.wait(1.0);
    CommonInstance::removeHUDForNetWorkDisable();
    // Two seconds after the first failure the warning is gone, because the second call did not
    // restart its timer.
    ui.wait(1.0 + platform::Hud::kFadeDuration);
    EXPECT_FALSE(CommonInstance::sharedHUD());
    EXPECT_FALSE(warning->superview());

    // The warning's timer closes that warning only, never progress shown since.
    CommonInstance::showHUD("上传中");
    CommonInstance::removeHUDForNetWorkDisable();
    ui.wait(1.0);
    CommonInstance::showHUD("再次上传");
    // At two seconds the warning's timer fires, yet the newer progress overlay survives.
    ui.wait(1.0 + platform::Hud::kFadeDuration);
    ASSERT_TRUE(CommonInstance::sharedHUD());
    EXPECT_EQ(ui.overlayText(), "再次上传");
}

TEST_F(CommonInstanceTest, ToastsAndTheSharedOverlayNeverTouchEachOther)
{
    CommonInstance::showHUD("上传中");
    MessageTool::showMessage("操作失败!", true);
    EXPECT_TRUE(CommonInstance::sharedHUD()->isShowing());
    EXPECT_EQ(ui.toastText(), "操作失败!");

    CommonInstance::removeHUDForSuccess();
    ui.wait(platform::Hud::kFadeDuration);
    // Removing the overlay leaves the toast in place.
    EXPECT_EQ(ui.toastText(), "操作失败!");
}

TEST_F(CommonInstanceTest, DialogsGoOnTheSecondWindowWhenThereIsOne)
{
    auto screen = std::make_shared<platform::View>(platform::Device::screenBounds());
    window->addSubview(screen);
    CommonInstance::showWarningCustomDialog(screen, "提示文字", 1.5);
    EXPECT_EQ(CommonInstance::sharedHUD()->superview(), screen);

    auto second = std::make_shared<platform::Window>(platform::Device::screenBounds());
    second->makeKeyAndVisible();
    // With a second key window the dialog goes there, not onto the given view, and the empty
    // message is replaced by the fixed network-failure text.
    CommonInstance::showCustomNetFaildDialog(screen, "");
    auto face = CommonInstance::sharedHUD();
    EXPECT_EQ(face->superview(), second);
    EXPECT_EQ(face->labelText(), "网络不给力,数据加载失败!");

    // The face goes after 1 s, the first dialog after its 1.5 s.
    ui.wait(1.0 + platform::Hud::kFadeDuration);
    EXPECT_FALSE(face->superview());
    // The face is gone while the earlier dialog, still on the first view, keeps showing.
    EXPECT_EQ(ui.overlayText(), "提示文字");
    ui.wait(0.5);
    EXPECT_EQ(ui.overlayText(), "");
}
