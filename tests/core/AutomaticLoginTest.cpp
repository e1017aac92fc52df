/*
 * Checks the automatic login a launch makes from the session an earlier run stored: the switch and
 * user name in the defaults, and the password digest in the keychain item. With the login-first
 * flag, the launch waits for the reply and shows the tabs only on success. Without it, the launch
 * shows the tabs at once and applies the reply when it arrives. A late reply must yield to a
 * logout or a hand login made meanwhile, and a failed reply keeps the stored session for the next
 * launch. A password left in the defaults is moved to the keychain. Each case builds its own
 * AppHarness.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AppLaunch.h"
#include "core/CommonInstance.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginViewController.h"
#include "core/StringUtils.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/FormRequest.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/support/LaunchSupport.h"
#include "user/SetMyViewController.h"

using platform::UserDefaults;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

constexpr const char* kLoginPath = "/api/Auth/CheckUserPWD";
constexpr const char* kGoodReply =
    R"({"Code":0,"Message":"登录成功","Token":"T-NEW","Data":{"ID":42,"User_Name":"林小川","Phone":"13800138000"}})";
// Digest of the test password, used both as the stored value and as the value the login form must
// carry.
const std::string kDigest = StringUtils::md5("quelmora1");

// What a good login of an earlier run left behind.
void storeSession(bool loginFirst)
{
    // Writes the switch, user name, earlier token and device key into the defaults and the digest
    // into the keychain item. The login-first flag is written only when asked for.
    auto& defaults = UserDefaults::standard();
    defaults.setString("autoLogin", "autoLogin_true");
    defaults.setString("UserName", "13800138000");
    defaults.setString("loginToken", "T-OLD");
    defaults.setString("UUID", "DEVICE-1");
    if (loginFirst)
        defaults.setObject("NewsPaperIsLoginFirst", 1);
    LoginPasswordItem::setPassword(kDigest);
}

} // namespace

TEST(AutomaticLoginTest, InLoginFirstModeTheLaunchWaitsForItAndStartsOnTheTabs)
{
    AppHarness app;
    storeSession(true);
    app.server().setReply(kLoginPath, 200, kGoodReply);
    std::vector<std::string> posted;
    std::vector<platform::ObserverToken> tokens;
    // Records any of these three notifications; the automatic login is expected to post none. The
    // tokens stay in scope for the whole test.
    for (const char* name : {"YZ_loginSuccessUpdataUser", "loginSuccessUpdataUser", "refreshSubmitOrders"})
        tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, [&posted, name](const platform::Notification&) { posted.push_back(name); }));
    app.launch();

    // The tabs are already the root when launch returns, which shows that the launch waited for
    // the login reply.
    EXPECT_EQ(LaunchSupport::rootClass(app), "BaseTabBarController");
    auto& common = CommonInstance::instance();
    EXPECT_TRUE(common.isLogin);
    EXPECT_EQ(common.userBean.userId, 42);
    EXPECT_EQ(common.userBean.user_name, "林小川");
    EXPECT_EQ(common.userBean.loginToken, "T-NEW");
    EXPECT_EQ(LaunchSupport::stored("loginToken"), "T-NEW");
    EXPECT_EQ(LaunchSupport::stored("autoLogin"), "autoLogin_true");
    EXPECT_EQ(LaunchSupport::stored("UserName"), "13800138000");
    // "<absent>" marks a key that the defaults do not hold.
    EXPECT_EQ(LaunchSupport::stored("YZUserLogined"), "<absent>");
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(app.ui().toastText(), "");

    auto requests = app.server().requestsTo(kLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The kept password is already in the server's form and goes as kept.
    const devserver::RecordedRequest::Pairs fields = {
        {"Uid", "13800138000"}, {"Pwd", kDigest}, {"DeviceKey", "DEVICE-1"}, {"NewsPaperGroupId", "1"}};
    // Uid comes from UserName and DeviceKey from UUID, and a group id of 1 is always added.
    EXPECT_EQ(requests[0].formFields, fields);
}

TEST(AutomaticLoginTest, OutsideLoginFirstModeTheLaunchGoesOnAndTheReplyComesLater)
{
    AppHarness app;
    storeSession(false);
    app.server().setReply(kLoginPath, 200, kGoodReply);
    // Holding the reply back for 0.3 seconds lets the checks below run before it arrives.
    app.server().delay(kLoginPath, 0.3);
    launchApplication();

    auto& common = CommonInstance::instance();
    EXPECT_EQ(LaunchSupport::rootClass(app), "BaseTabBarController");
    EXPECT_FALSE(common.isLogin);
    // Meanwhile the screens see the token of the earlier run.
    EXPECT_EQ(common.userBean.loginToken, "T-OLD");

    // Once the delayed reply has been handled, the new token replaces the earlier one both in
    // memory and in the defaults.
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_TRUE(common.isLogin);
    EXPECT_EQ(common.userBean.loginToken, "T-NEW");
    EXPECT_EQ(LaunchSupport::stored("loginToken"), "T-NEW");
}

TEST(AutomaticLoginTest, ALateReplyGivesWayToALoginOrLogoutMadeMeanwhile)
{
    enum class Meanwhile { LogOut, LoginAnsweredLast, LoginAnsweredFirst };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
    };
    for (const Case& c : {Case{"logout meanwhile", Meanwhile::LogOut},
                          Case{"login by hand meanwhile, answered after the launch's", Meanwhile::LoginAnsweredLast},
                          Case{"login by hand meanwhile, answered before the launch's", Meanwhile::LoginAnsweredFirst}}) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        storeSession(false);
        // Each account's login is answered only when the test lets it go.
        struct Release {
            Gate stored;
            Gate byHand;
        };
        auto release = std::make_shared<Release>();
        // The handler runs for each request and passes through the gate of the account named in
        // Uid, so that reply is held until the test opens its gate.
        app.server().handle("POST", kLoginPath, [release](const devserver::RecordedRequest& request) {
            const bool stored = request.formValue("Uid") == "13800138000";
            (stored ? release->stored : release->byHand).pass();
            if (stored)
                return devserver::Reply{200, kGoodReply};
            return devserver::Reply{
                200, R"({"Code":0,"Message":"登录成功","Token":"T-SECOND","Data":{"ID":43,"User_Name":"第二位"}})"};
        });
        launchApplication();
        // Waits until the launch's login has reached the server, where it is held.
        ASSERT_TRUE(platform::testing::waitFor([&] { return app.server().requests().size() > 0; }));

        if (c.meanwhile == Meanwhile::LogOut) {
            // Logs out while the launch's reply is held, then lets that reply through.
            std::make_shared<SetMyViewController>()->logOutAction();
            release->stored.open();
        } else {
            // The login screen is pushed onto the navigation stack of the selected tab.
            auto stack = std::dynamic_pointer_cast<platform::NavigationController>(
                std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController())
                    ->selectedViewController());
            stack->pushViewController(std::make_shared<LoginViewController>(), false);
            ASSERT_TRUE(app.ui().tap("请输入用户名"));
            app.ui().type("13900000000");
            ASSERT_TRUE(app.ui().tap("请输入密码"));
            app.ui().type("second1");
            ASSERT_TRUE(app.ui().tap("logInImg"));
            // One reply comes and is dealt with while the other is still held.
            const bool launchFirst = c.meanwhile == Meanwhile::LoginAnsweredLast;
            (launchFirst ? release->stored : release->byHand).open();
            // Polling inFlightCount is how the test knows the first reply is finished before it
            // opens the second gate.
            ASSERT_TRUE(platform::testing::waitFor([] { return platform::FormRequest::inFlightCount() == 1; }));
            (launchFirst ? release->byHand : release->stored).open();
        }
        ASSERT_TRUE(platform::testing::waitForRequests());
        const bool logOut = c.meanwhile == Meanwhile::LogOut;
        // After a logout, the held launch login is the only request; otherwise the hand login
        // makes two.
        ASSERT_EQ(app.server().requestsTo(kLoginPath).size(), logOut ? 1u : 2u);

        auto& common = CommonInstance::instance();
        // A logout clears the token, the switch and the keychain password, and the late reply does
        // not restore them.
        if (logOut) {
            EXPECT_FALSE(common.isLogin);
            EXPECT_EQ(common.userBean.loginToken, "");
            EXPECT_EQ(LaunchSupport::stored("loginToken"), "");
            EXPECT_EQ(LaunchSupport::stored("autoLogin"), "");
            EXPECT_FALSE(LoginPasswordItem::password());
        } else {
            EXPECT_TRUE(common.isLogin);
            EXPECT_EQ(common.userBean.userId, 43);
            EXPECT_EQ(common.userBean.loginToken, "T-SECOND");
            EXPECT_EQ(LaunchSupport::stored("loginToken"), "T-SECOND");
            EXPECT_EQ(LaunchSupport::stored("UserName"), "13900000000");
            EXPECT_EQ(LoginPasswordItem::password(), StringUtils::md5("second1"));
        }
    }
}

TEST(AutomaticLoginTest, AFailedOrRefusedLoginKeepsTheStoredCredentialsForTheNextLaunch)
{
    struct Case {
        const char* name;
        std::optional<std::string> reply; // none: the server is down
    };
    // The cases are no server, a refusal code, a non-JSON body, and two replies that carry a token
    // and data but no numeric Code.
    const Case cases[] = {
        {"server down", std::nullopt},
        {"refused", std::string(R"({"Code":10001,"Message":"用户名或密码错误"})")},
        {"not JSON", std::string("<html>500</html>")},
        {"no code", std::string(R"({"Token":"T-NEW","Data":{"ID":42}})")},
        {"a word for a code", std::string(R"({"Code":"error","Token":"T-NEW","Data":{"ID":42}})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        storeSession(true);
        if (c.reply)
            app.server().setReply(kLoginPath, 200, *c.reply);
        else
            app.stopServer();
        app.launch();

        // Each failure leaves the login screen as the root with nobody signed in, the earlier
        // session kept as stored, and no toast.
        EXPECT_EQ(LaunchSupport::rootClass(app), "NavigationController/LoginViewController");
        EXPECT_FALSE(CommonInstance::instance().isLogin);
        EXPECT_EQ(LaunchSupport::stored("autoLogin"), "autoLogin_true");
        EXPECT_EQ(LaunchSupport::stored("loginToken"), "T-OLD");
        EXPECT_EQ(LaunchSupport::stored("UserName"), "13800138000");
        EXPECT_EQ(LoginPasswordItem::password(), kDigest);
        EXPECT_EQ(app.ui().toastText(), "");
    }
}

TEST(AutomaticLoginTest, StoredPasswordIsTakenFromTheKeychainOrMovedThereFromTheDefaults)
{
    struct Case {
        const char* name;
        std::optional<std::string> keychain;
        std::optional<std::string> legacy; // the typed password an earlier version kept in the defaults
        std::optional<std::string> sent;   // the "Pwd" of the automatic login; none when it is skipped
    };
    // A keychain digest is sent unchanged. A typed password left in the defaults is hashed, sent
    // and moved to the keychain. When both exist, the keychain value is sent. An empty or absent
    // legacy value with no keychain entry skips the login.
    const Case cases[] = {
        {"keychain", kDigest, std::nullopt, kDigest},
        {"legacy defaults", std::nullopt, "quelmora1", kDigest},
        {"both: the keychain wins", "0123456789ABCDEF0123456789ABCDEF", "quelmora1",
         "0123456789ABCDEF0123456789ABCDEF"},
        {"legacy emptied by a logout", std::nullopt, "", std::nullopt},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        auto& defaults = UserDefaults::standard();
        defaults.setString("autoLogin", "autoLogin_true");
        defaults.setString("UserName", "13800138000");
        if (c.keychain)
            LoginPasswordItem::setPassword(*c.keychain);
        if (c.legacy)
            defaults.setString("Pwd", *c.legacy);
        app.server().setReply(kLoginPath, 200, kGoodReply);
        app.launch();

        auto requests = app.server().requestsTo(kLoginPath);
        ASSERT_EQ(requests.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(requests[0].formValue("Pwd"), *c.sent);
        }
        EXPECT_EQ(CommonInstance::instance().isLogin, c.sent.has_value());
        // Afterwards the keychain holds exactly the value that was sent, or nothing when the login
        // was skipped.
        EXPECT_EQ(LoginPasswordItem::password(), c.sent);
        // No password stays in the defaults in the clear.
        EXPECT_EQ(LaunchSupport::stored("Pwd"), "<absent>");
    }
}

TEST(AutomaticLoginTest, OnlyTheExactSwitchTextStartsIt)
{
    // Any value other than exactly "autoLogin_true", including one with a trailing space, starts
    // no login.
    for (const char* value : {"autoLogin_false", "", "autoLogin_true "}) {
        SCOPED_TRACE(value);
        AppHarness app;
        storeSession(false);
        UserDefaults::standard().setString("autoLogin", value);
        // Only requests after this mark count, so earlier traffic through the harness does not
        // matter.
        const auto mark = markRequests(app.server());
        app.launch();
        EXPECT_TRUE(receivedNothing(app.server(), kLoginPath, mark));
    }
}

TEST(AutomaticLoginTest, SessionOfAScreenLoginSurvivesARestart)
{
    AppHarness app;
    app.server().setReply(kLoginPath, 200, kGoodReply);
    // Nothing is stored, so with login-first set the launch stops at the login screen.
    UserDefaults::standard().setObject("NewsPaperIsLoginFirst", 1);
    app.launch();
    ASSERT_EQ(LaunchSupport::rootClass(app), "NavigationController/LoginViewController");
    ASSERT_TRUE(app.ui().tap("请输入用户名"));
    app.ui().type("13800138000");
    ASSERT_TRUE(app.ui().tap("请输入密码"));
    app.ui().type("quelmora1");
    ASSERT_TRUE(app.ui().tap("logInImg"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    ASSERT_EQ(LaunchSupport::rootClass(app), "BaseTabBarController");

    // Cleared so that only the relaunch's automatic login is counted.
    app.server().clearRequests();
    app.relaunch();

    EXPECT_EQ(LaunchSupport::rootClass(app), "BaseTabBarController");
    EXPECT_TRUE(CommonInstance::instance().isLogin);
    auto requests = app.server().requestsTo(kLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].formValue("Uid"), "13800138000");
    // The relaunch sends the user name typed on the screen and the digest of the typed password,
    // as the screen login stored them.
    EXPECT_EQ(requests[0].formValue("Pwd"), kDigest);
}
