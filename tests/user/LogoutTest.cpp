/*
 * Tests logging out from the settings screen. signedInSettings writes a session into every place
 * one is kept: the shared instance, user defaults, the password store and the shop's user cache.
 * It then pushes settings onto the user tab's stack. The tests call logOutAction directly and
 * check that each place was cleared or reset. Each pass builds its own harness with its server
 * stopped before launch, and resets the shop cache and client afterwards, because those keep their
 * state across harnesses.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CommonInstance.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginViewController.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/CacheUserInfo.h"
#include "user/SetMyViewController.h"

namespace {

// A signed-in reader on the settings screen of the user tab.
std::shared_ptr<SetMyViewController> signedInSettings(AppHarness& app)
{
    // The in-memory session: flag set and token T1, which logout must blank.
    auto& common = CommonInstance::instance();
    common.isLogin = true;
    common.userBean.loginToken = "T1";
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("loginToken", "T1");
    defaults.setString("UserName", "reader");
    defaults.setString("autoLogin", "autoLogin_true");
    defaults.setString("Pwd", "old");
    // Stored through LoginPasswordItem so the test can check that logout removes it.
    LoginPasswordItem::setPassword("secret");
    auto& cache = CacheUserInfo::sharedManage();
    cache.setBid("42");
    cache.setGender("0");
    cache.setIsLogined(true);
    cache.setIsValid(true);
    // After logout this key is still expected to read "true", so logout leaves it in place.
    platform::UserDefaults::standard().setString("YZUserLogined", "true");

    auto settings = std::make_shared<SetMyViewController>();
    // If the root is not a tab frame, the settings screen is returned without being pushed.
    if (auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController())) {
        // Index 4 is the user tab; after logout its stack is expected to be MineViewController
        // alone.
        tabs->setSelectedIndex(4);
        // The user tab asks for the profile and the weather as it first shows.
        platform::testing::waitForRequests();
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
        stack->pushViewController(settings, false);
    }
    return settings;
}

} // namespace

TEST(LogoutTest, LogoutEndsTheSessionForGoodAndResetsTheWebShopUserWhateverTheShopAnswers)
{
    // Both shop answers must lead to the same local outcome.
    for (bool shopAgrees : {true, false}) {
        SCOPED_TRACE(shopAgrees ? "the shop logs out" : "the shop refuses");
        AppHarness app;
        app.stopServer();
        app.launch();
        platform::WebShopClient::setLogoutAnswer(shopAgrees);
        auto settings = signedInSettings(app);
        int posted = 0;
        // Counts posts of logoutSuccessUpdataUser; exactly one is expected from a single logout.
        auto observer = platform::NotificationCenter::defaultCenter().addObserver(
            "logoutSuccessUpdataUser", [&](const platform::Notification&) { ++posted; });

        settings->logOutAction();

        auto& common = CommonInstance::instance();
        EXPECT_FALSE(common.isLogin);
        EXPECT_EQ(common.userBean.loginToken, "");
        // LaunchSupport::stored reads a defaults key and returns "" once the key has been removed.
        for (const char* key : {"loginToken", "UserName", "autoLogin", "Pwd"})
            EXPECT_EQ(LaunchSupport::stored(key), "") << key;
        EXPECT_FALSE(LoginPasswordItem::password());
        EXPECT_EQ(posted, 1);
        // The latest call recorded for the webshop client must be logout, whatever that client
        // answered.
        EXPECT_EQ(platform::ClientEvents::shared().of("webshop").back().call, "logout");

        // The previous reader must not stay signed in to the shop.
        platform::testing::waitForRequests();
        // Once the requests are answered, the cache holds a guest named by the MallGuestName
        // setting, with neither logged-in nor valid set.
        auto& cache = CacheUserInfo::sharedManage();
        EXPECT_TRUE(cache.isGuest());
        EXPECT_EQ(cache.name(), platform::Settings::value("MallGuestName"));
        EXPECT_FALSE(cache.isLogined());
        EXPECT_FALSE(cache.isValid());
        EXPECT_EQ(LaunchSupport::stored("YZUserLogined"), "true");
        app.ui().wait(platform::Transition::kDuration);
        // Logout pops the user tab's stack to its root.
        EXPECT_EQ(app.ui().navigationStack(), std::vector<std::string>{"MineViewController"});
        // Shop cache and client are reset so the next pass starts from a fresh shop state.
        CacheUserInfo::reset();
        platform::WebShopClient::reset();
    }
}

// The login-first flag is set after sign-in, so only logout sees it. Logout then puts a navigation
// stack at the root whose top is a LoginViewController tagged "RootView".
TEST(LogoutTest, InLoginFirstModeALoginScreenBecomesTheRoot)
{
    AppHarness app;
    app.stopServer();
    app.launch();
    auto settings = signedInSettings(app);
    CommonInstance::instance().isLoginFirst = "1";

    settings->logOutAction();

    auto stack = std::dynamic_pointer_cast<platform::NavigationController>(app.window()->rootViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<LoginViewController>(stack->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->pushTag, "RootView");
}
