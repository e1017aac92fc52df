/*
 * Drives ShareSettingViewController through a launched app and checks its two status labels, one
 * for sina and one for tencent. Each case writes the authorized and expired flags into the shared
 * share client, then open() pushes a new screen onto the user tab. Tapping a row either revokes
 * that account or posts an empty share to that platform alone. After a post, client().answer
 * supplies the response, and the main run loop is drained so the screen's handlers run before the
 * labels are read. Cases go back and wait out the transition so the next open() starts again from
 * the tab's root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clients/ClientEvents.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "user/ShareSettingViewController.h"

namespace {

// A label reads bound only when authorized is true and expired is false.
struct ShareAccount {
    bool authorized;
    bool expired;
};

class ShareSettingViewControllerTest : public ::testing::Test {
protected:
    // Each TEST_F builds a new fixture, so every test starts from a freshly launched app.
    void SetUp() override
    {
        app.stopServer();
        app.launch();
    }

    // The client is a shared instance, so flags stay set until rewritten; each case sets every
    // platform it relies on.
    void account(const std::string& platform, ShareAccount state)
    {
        client().setAuthorized(platform, state.authorized);
        client().setTokenExpired(platform, state.expired);
    }

    // Each call replaces `screen`, so labels() always reads the screen pushed last.
    void open()
    {
        screen = std::make_shared<ShareSettingViewController>();
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        ASSERT_TRUE(tabs);
        // Index 4 is the user tab, whose selected controller must be a navigation controller for
        // the push to work.
        tabs->setSelectedIndex(4);
        // The user tab asks for the profile and the weather as it first shows.
        platform::testing::waitForRequests();
        std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController())
            ->pushViewController(screen, false);
        app.ui().wait(platform::Transition::kDuration);
    }

    // The order is (sina, tencent), matching the columns of each Case.
    std::pair<std::string, std::string> labels() const
    {
        return {screen->xinlangStatue->text(), screen->tengxunState->text()};
    }

    static platform::ShareClient& client() { return platform::ShareClient::shared(); }

    AppHarness app;
    std::shared_ptr<ShareSettingViewController> screen;
};

} // namespace

TEST_F(ShareSettingViewControllerTest, EachAccountShowsBoundOnlyWithATokenThatHasNotRunOut)
{
    struct Case {
        ShareAccount sina, tencent;
        const char *sinaText, *tencentText;
    };
    // The last row shows that an expired token reads unbound even though the account is
    // authorized.
    const Case cases[] = {
        {{false, false}, {false, false}, "未绑定", "未绑定"},
        {{true, false}, {false, false}, "已绑定", "未绑定"},
        {{false, false}, {true, false}, "未绑定", "已绑定"},
        {{true, true}, {true, false}, "未绑定", "已绑定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sinaText) + c.tencentText);
        account("sina", c.sina);
        account("tencent", c.tencent);
        open();
        EXPECT_EQ(labels(), std::make_pair(std::string(c.sinaText), std::string(c.tencentText)));
        // back() must report a pop; otherwise the next open() would push over a stale screen.
        EXPECT_TRUE(app.ui().back());
        app.ui().wait(platform::Transition::kDuration);
    }
}

TEST_F(ShareSettingViewControllerTest, ABoundAccountIsRevokedAndBothLabelsAreReadAgain)
{
    // The labels are filled when the screen opens, so tencent still reads unbound here.
    account("sina", {true, false});
    open();
    // Bound behind the screen's back: the toggle of the other account shows it.
    account("tencent", {true, false});
    // Tapping the bound sina row revokes it, and the drain then lets the screen refresh both
    // labels from the client.
    ASSERT_TRUE(app.ui().tap("新浪微博"));
    platform::RunLoop::main().drain();
    EXPECT_FALSE(client().isAuthorized("sina"));
    EXPECT_EQ(labels(), std::make_pair(std::string("未绑定"), std::string("已绑定")));
    EXPECT_EQ(platform::ClientEvents::shared().of("share").back().call, "revokeAuthorization");
}

TEST_F(ShareSettingViewControllerTest, AnUnboundOrExpiredAccountIsBoundThroughAnEmptyShareToItAlone)
{
    struct Case {
        const char* name;
        ShareAccount before;
        int answer;
        const char* shown;
    };
    // A 200 answer binds the account; the 5052 case leaves it unbound.
    const Case cases[] = {
        {"bound", {false, false}, 200, "已绑定"},
        {"cancelled", {false, false}, 5052, "未绑定"},
        {"expired and bound anew", {true, true}, 200, "已绑定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account("tencent", c.before);
        open();
        ASSERT_TRUE(app.ui().tap("腾讯微博"));
        // The post is recorded at the tap, before any answer has been given.
        auto post = platform::ClientEvents::shared().of("share").back();
        EXPECT_EQ(post.call, "post");
        EXPECT_EQ(post.args["platforms"], nlohmann::json::array({"tencent"}));
        EXPECT_EQ(post.args["text"], "");
        EXPECT_TRUE(post.args["image"].is_null());
        ASSERT_TRUE(client().answer(c.answer));
        platform::RunLoop::main().drain();
        EXPECT_EQ(screen->tengxunState->text(), c.shown);
        // Sina is never set in this test, so it keeps its default unbound state.
        EXPECT_EQ(screen->xinlangStatue->text(), "未绑定");
        EXPECT_TRUE(app.ui().back());
        app.ui().wait(platform::Transition::kDuration);
    }
}
