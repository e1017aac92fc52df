/*
 * Drives alerts, action sheets and HUDs over a window whose root is an Answering screen, and
 * checks through a UiDriver what shows and what the screen records. Each test builds overlays,
 * lets the platform show them, answers them by title or index through the driver, and compares the
 * screen's answers log. Tests that depend on time move the shared Clock by hand. SetUp installs
 * the screen as root and makes the window key before any overlay is shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;
using platform::testing::UiDriver;

namespace {

// A screen that answers alerts and sheets, recording "tag:index".
class Answering : public ViewController, public AlertViewDelegate, public ActionSheetDelegate {
public:
    // Holds one entry per callback, in arrival order, each a kind word followed by tag:index, so a
    // single comparison checks both order and content across several overlays.
    std::vector<std::string> answers;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override
    {
        answers.push_back("alert " + std::to_string(alert.tag()) + ":" + std::to_string(index));
    }
    // The expectations put this entry right after the matching click entry for the same alert, so
    // click comes before dismiss.
    void alertViewDidDismiss(AlertView& alert, int index) override
    {
        answers.push_back("dismissed " + std::to_string(alert.tag()) + ":" + std::to_string(index));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) override
    {
        answers.push_back("sheet " + std::to_string(sheet.tag()) + ":" + std::to_string(index));
    }
};

class OverlayTest : public ::testing::Test {
protected:
    // The screen becomes root before the window is made key, so every test starts with a visible
    // key window under its overlays.
    void SetUp() override
    {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    // Member initialisers run before SetUp, so window and screen already exist when SetUp wires
    // them; ui gets no arguments and is handed neither of them here.
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<Answering> screen = std::make_shared<Answering>();
    UiDriver ui;
};

} // namespace

TEST_F(OverlayTest, AnswersReachTheDelegateWithTheTagOfTheirAlert)
{
    // The lone title before the vector is index 0 and the vector's titles follow from 1, which is
    // why the later answers log 7:1 for the update alert and 40000:0 for the relogin alert.
    auto relogin = std::make_shared<AlertView>("提示", "请重新登陆", screen->sharedAs<AlertViewDelegate>(), "取消",
                                               std::vector<std::string>{"确认"});
    relogin->setTag(40000);
    relogin->show();
    auto update = std::make_shared<AlertView>("发现新版本", "", screen->sharedAs<AlertViewDelegate>(), "以后再说",
                                              std::vector<std::string>{"立即更新"});
    update->setTag(7);
    update->show();
    // Only the test's own references go away here, so both alerts must stay alive while shown in
    // order to be answered below.
    relogin.reset();
    update.reset();

    EXPECT_EQ(ui.alert()->title(), "发现新版本"); // the newest shows on top
    EXPECT_FALSE(ui.tap("任何")); // the alert takes every touch
    EXPECT_FALSE(ui.answerAlert("确认")); // not a button of the top alert
    EXPECT_TRUE(ui.answerAlert("立即更新"));
    // Once the top alert is answered, the earlier alert is on top, and index 0 answers its first
    // button.
    EXPECT_TRUE(ui.answerAlert(0));
    EXPECT_FALSE(ui.alert());
    EXPECT_EQ(screen->answers, (std::vector<std::string>{"alert 7:1", "dismissed 7:1", "alert 40000:0",
                                                         "dismissed 40000:0"}));
}

// The sheet numbers the destructive title 0, the two vector titles 1 and 2, and the cancel title
// 3. So the second vector title gives 2, and both the block and the delegate receive it.
TEST_F(OverlayTest, SheetIndicesPutDestructiveFirstAndCancelLastAndTheBlockRuns)
{
    auto sheet = std::make_shared<ActionSheet>("选择", screen->sharedAs<ActionSheetDelegate>(), "取消", "删除",
                                               std::vector<std::string>{"拍照", "相册"});
    sheet->setTag(3);
    int fromBlock = -1;
    // The block captures fromBlock by reference, and the sheet is answered within this test while
    // fromBlock is still in scope.
    sheet->onClick = [&](ActionSheet&, int index) { fromBlock = index; };
    sheet->showInView(screen->view());
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_TRUE(ui.answerSheet("相册"));
    EXPECT_EQ(fromBlock, 2);
    EXPECT_EQ(screen->answers, std::vector<std::string>{"sheet 3:2"});
    EXPECT_FALSE(ui.sheet());
}

// The delegate's only owner is a scoped shared_ptr. The final expired() check shows that the alert
// did not keep it alive, and dismissing from code must then go ahead with no one to tell.
TEST_F(OverlayTest, AlertWithoutButtonsStaysUntilCodeDismissesItAndGoneDelegatesAreSkipped)
{
    std::weak_ptr<Answering> gone;
    auto alert = std::make_shared<AlertView>("正在提交", "");
    {
        auto temporary = std::make_shared<Answering>();
        gone = temporary;
        alert->setDelegate(temporary->sharedAs<AlertViewDelegate>());
    }
    alert->show();
    // Ten seconds on the clock show that an alert without buttons stays up with no timeout.
    Clock::advance(10);
    EXPECT_TRUE(ui.alert());
    // With no buttons there is no index 0 for the driver to press.
    EXPECT_FALSE(ui.answerAlert(0));
    alert->dismissWithClickedButtonIndex(0, true); // the delegate is gone: nothing to tell
    EXPECT_FALSE(ui.alert());
    EXPECT_TRUE(gone.expired());
}

TEST_F(OverlayTest, HudShowsProgressAndAToastHidesAfterItsDelayOnTheClock)
{
    // The driver reports the progress HUD's label as overlay text and not as toast text, so
    // toastText reads empty at this point.
    auto progress = Hud::showHUDAddedTo(window, true);
    progress->setLabelText("努力加载中...");
    EXPECT_EQ(ui.overlayText(), "努力加载中...");
    EXPECT_EQ(ui.toastText(), "");

    // The toast is built by hand: CustomView mode, removal from its superview on hide, and an
    // onHidden callback. It is then added to the window and shown before the delayed hide is set.
    auto toast = std::make_shared<Hud>(window);
    toast->setMode(HudMode::CustomView);
    toast->setLabelText("分享成功");
    toast->setRemoveFromSuperViewOnHide(true);
    bool hidden = false;
    toast->onHidden = [&](Hud&) { hidden = true; };
    window->addSubview(toast);
    toast->show(true);
    // The hide waits one second and then fades over Hud::kFadeDuration. At 0.99 s the text still
    // shows; at 1.0 s plus the fade, onHidden has run and the toast has left the window.
    toast->hide(true, 1.0);
    EXPECT_EQ(ui.toastText(), "分享成功");

    Clock::advance(0.99);
    EXPECT_EQ(ui.toastText(), "分享成功");
    Clock::advance(0.01 + Hud::kFadeDuration);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(ui.toastText(), "");
    EXPECT_EQ(toast->superview(), nullptr);

    // A delayed hide waits while the user drags (a default-mode timer).
    progress->hide(false, 0.5);
    // In Tracking mode the default-mode timer waits, so a full second passes without the 0.5 s
    // hide. Switching back to Default and advancing by zero lets the overdue hide run.
    RunLoop::main().setMode(RunLoopMode::Tracking);
    Clock::advance(1);
    EXPECT_TRUE(progress->isShowing());
    RunLoop::main().setMode(RunLoopMode::Default);
    Clock::advance(0);
    EXPECT_FALSE(progress->isShowing());
    EXPECT_EQ(ui.overlayText(), "");
}
