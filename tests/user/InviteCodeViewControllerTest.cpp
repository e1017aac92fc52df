/*
 * Tests the invitation-code screen that a reader reaches after registering. The fixture first sets
 * the shared session flags and token. It then builds a stack of the login screen, the registration
 * form and the invite screen. In login-first mode that stack becomes the window's new root;
 * otherwise the three screens are pushed onto the selected tab's stack. Each test leaves the
 * screen by skipping, going back or sending a code to the harness server, and checks which root
 * and top screen remain. The tag given to the screen decides whether a skip button exists and
 * where a good code leads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "core/RegistViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "user/InviteCodeViewController.h"

namespace {

// Endpoint the screen sends codes to; tests set its reply on the harness server and read the
// requests recorded against it.
constexpr const char* kApplyPath = "/api/User/ApplyInviteCode";

// A reader just registered and signed in: the invitation-code screen over the
// registration form and the login screen, in login-first mode on the stack
// that is the window's root, otherwise on the news tab's stack.
class InviteCodeTest : public ::testing::Test {
protected:
    void SetUp() override { app.launch(); }

    // Shared state is set before any screen is built, so the invite screen finds a logged-in
    // session with token TK-1. The default tag "注 册" is the registration path and "填写邀请码" is the
    // user-centre path.
    std::shared_ptr<InviteCodeViewController> open(bool loginFirst, const std::string& tag = "注 册")
    {
        auto& common = CommonInstance::instance();
        // The login-first flag is kept as the text "1" or "0", not as a bool.
        common.isLoginFirst = loginFirst ? "1" : "0";
        common.isLogin = true;
        common.userBean.loginToken = "TK-1";
        std::shared_ptr<platform::NavigationController> stack;
        if (loginFirst) {
            // A fresh stack with the login screen at its bottom replaces the root, so the oldRoot
            // a test captures afterwards is this stack.
            stack = std::make_shared<platform::NavigationController>(std::make_shared<LoginViewController>());
            app.window()->setRootViewController(stack);
        } else {
            // After launch the root is a tab frame. The login screen goes above the selected tab's
            // own root, which the tests expect to be MainClassViewController.
            auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
            stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
            stack->pushViewController(std::make_shared<LoginViewController>(), false);
        }
        auto form = std::make_shared<RegistViewController>();
        form->strTag = "Regist";
        stack->pushViewController(form, false);
        auto invite = std::make_shared<InviteCodeViewController>();
        invite->setStrTag(tag);
        stack->pushViewController(invite, false);
        // Every push is unanimated, but one transition's wait still lets the screens settle before
        // the test reads or taps them.
        app.ui().wait(platform::Transition::kDuration);
        return invite;
    }

    // Types the code, taps the confirm button and waits until the harness has answered every
    // outstanding request. The following wait lets any navigation started by the reply finish.
    void send(InviteCodeViewController& invite, const std::string& code)
    {
        invite.inviteTextFiled()->setText(code);
        ASSERT_TRUE(app.ui().tap(invite.determineButton()));
        ASSERT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(platform::Transition::kDuration);
    }

    AppHarness app;
};

} // namespace

// In normal mode a good code keeps the window root and pops the news stack to
// MainClassViewController, while skip and back build a new BaseTabBarController. In login-first
// mode all three exits build a new tab frame whose top screen is MainClassViewController.
TEST_F(InviteCodeTest, AfterARegistrationEveryWayOutLeadsIntoTheApp)
{
    enum class Exit { Skip, Back, GoodCode };
    struct Case {
        const char* name;
        bool loginFirst;
        Exit exit;
        bool newTabFrame; // else: back to the root of the stack that held the screens
    };
    const Case cases[] = {
        {"skip", false, Exit::Skip, true},
        {"back", false, Exit::Back, true},
        {"good code", false, Exit::GoodCode, false},
        {"skip, login first", true, Exit::Skip, true},
        {"back, login first", true, Exit::Back, true},
        {"good code, login first", true, Exit::GoodCode, true},
    };
    // One success reply with Code 0 serves every good-code case of the loop.
    app.server().setReply(kApplyPath, 200, R"({"Code":0,"Message":"ok"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto invite = open(c.loginFirst);
        // Captured after open, so comparing it with the later root shows whether the exit replaced
        // the window root.
        auto oldRoot = app.window()->rootViewController();
        ASSERT_TRUE(invite->skipButton());
        EXPECT_EQ(invite->skipButton()->currentTitle(), "跳过>>");
        switch (c.exit) {
        case Exit::Skip:
            ASSERT_TRUE(app.ui().tap("跳过>>"));
            break;
        case Exit::Back:
            // Here the navigation back leads into the app, not back to the registration form.
            ASSERT_TRUE(app.ui().back());
            break;
        case Exit::GoodCode:
            send(*invite, "ABC123");
            break;
        }
        // An exit can start a second transition, such as swapping the root, so the test waits
        // again before reading the root.
        app.ui().wait(platform::Transition::kDuration);

        auto root = app.window()->rootViewController();
        if (c.newTabFrame) {
            EXPECT_TRUE(std::dynamic_pointer_cast<BaseTabBarController>(root));
            EXPECT_NE(root, oldRoot);
            EXPECT_EQ(app.ui().topScreen()->className(), "MainClassViewController");
        } else {
            EXPECT_EQ(root, oldRoot);
            EXPECT_EQ(app.ui().navigationStack(), std::vector<std::string>{"MainClassViewController"});
        }
    }
}

// A nonzero numeric Code shows its Message as a toast. A non-numeric Code or a body that is not
// JSON shows nothing. In every case the screen stays on top and keeps the typed text. The code
// holds a space, an ampersand and "Token=x", yet it must arrive as one InviteCode value after
// Token TK-1.
TEST_F(InviteCodeTest, TheCodeGoesAsTypedWithTheTokenAndARefusalKeepsTheScreen)
{
    struct Case {
        const char* body;
        const char* toast;
    };
    const Case cases[] = {
        {R"({"Code":10001,"Message":"邀请码无效"})", "邀请码无效"},
        {R"({"Code":"OK","Message":"邀请码无效"})", ""},
        {"<html>busy</html>", ""},
    };
    auto invite = open(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Lets the previous case's toast time out, so overlayText reads only what this case shows.
        app.ui().wait(2);
        // Cleared so that sent holds exactly this case's one request.
        app.server().clearRequests();
        app.server().setReply(kApplyPath, 200, c.body);
        send(*invite, "邀 请&Token=x");
        EXPECT_EQ(app.ui().overlayText(), c.toast);
        EXPECT_EQ(app.ui().topScreen(), invite);
        EXPECT_EQ(invite->inviteTextFiled()->text(), "邀 请&Token=x");
        auto sent = app.server().requestsTo(kApplyPath);
        ASSERT_EQ(sent.size(), 1u);
        // The pairs are compared in order, so one extra Token pair, or an InviteCode cut at the
        // '&', fails the check.
        EXPECT_EQ(sent[0].queryParams,
                  (devserver::RecordedRequest::Pairs{{"Token", "TK-1"}, {"InviteCode", "邀 请&Token=x"}}));
    }
}

// With the user-centre tag there is no skip button: the pointer is null and no view carries the
// title. Back pops only this screen and leaves the three beneath it.
TEST_F(InviteCodeTest, FromTheUserCentreThereIsNoSkipAndBackReturns)
{
    auto invite = open(false, "填写邀请码");
    auto root = app.window()->rootViewController();
    EXPECT_FALSE(invite->skipButton());
    EXPECT_FALSE(app.ui().find("跳过>>"));
    ASSERT_TRUE(app.ui().back());
    app.ui().wait(platform::Transition::kDuration);
    EXPECT_EQ(app.window()->rootViewController(), root);
    EXPECT_EQ(app.ui().navigationStack(),
              (std::vector<std::string>{"MainClassViewController", "LoginViewController", "RegistViewController"}));
}

// A good code sent from the user centre pops to the stack's root in normal mode. In login-first
// mode it replaces the window root with a new tab frame.
TEST_F(InviteCodeTest, FromTheUserCentreAGoodCodeReturnsToTheRootOrInLoginFirstModeToANewTabFrame)
{
    app.server().setReply(kApplyPath, 200, R"({"Code":0,"Message":"ok"})");
    for (bool loginFirst : {false, true}) {
        SCOPED_TRACE(loginFirst ? "login first" : "normal");
        auto invite = open(loginFirst, "填写邀请码");
        auto oldRoot = app.window()->rootViewController();
        send(*invite, "JC42");
        // The reply can start a further transition after send has returned, so the test waits once
        // more.
        app.ui().wait(platform::Transition::kDuration);
        auto root = app.window()->rootViewController();
        if (loginFirst) {
            EXPECT_TRUE(std::dynamic_pointer_cast<BaseTabBarController>(root));
            EXPECT_NE(root, oldRoot);
        } else {
            EXPECT_EQ(root, oldRoot);
            EXPECT_EQ(app.ui().navigationStack(), std::vector<std::string>{"MainClassViewController"});
        }
    }
}
