/*
 * Tests the app's push-notification path end to end through AppHarness. A delivered device token
 * should post a device registration, whose form fields, stored DeviceKey and UUID and keychain
 * entry are checked. An incoming push payload should raise a confirmation alert that opens an
 * ArticlePageScreen modally. Each test builds its own harness and sets server replies before
 * launch. It then raises platform events such as deliverDeviceToken, failRemoteRegistration,
 * deliverPush or receiveRemoteNotification, and waits with waitForRequests before reading the
 * server's records, the delegate's fields and the UI. The helpers read the last posted device id,
 * the presented article and the token calls the push client recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ArticlePageScreen.h"
#include "core/CommonInstance.h"
#include "core/RQAppDelegate.h"
#include "platform/clients/ClientEvents.h"
#include "platform/device/Keychain.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/StandIns.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/NavigationController.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::UserDefaults;
using platform::testing::waitFor;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

constexpr const char* kRegisterPath = "/api/Device/SaveDetailInfo";
// Token handed over as the platform device token; the tests expect it back unchanged in the Uid
// field, in the delegate's pushDeviceToken and in each registerDeviceToken call.
constexpr const char* kToken = "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9";

void answerRegistrations(AppHarness& app)
{
    // A 200 reply with Code 0 lets every registration in a test be accepted.
    app.server().setReply(kRegisterPath, 200, R"({"Code":0,"Message":"成功"})");
}

// The device id the last registration posted.
std::string postedDeviceId(AppHarness& app)
{
    auto requests = app.server().requestsTo(kRegisterPath);
    return requests.empty() ? "<none>" : requests.back().formValue("DeviceToken").value_or("<absent>");
}

// The article page presented on the window's root screen, or null.
ArticlePageScreen* presentedArticle(AppHarness& app)
{
    // The page comes in a navigation stack of its own.
    auto presented = std::dynamic_pointer_cast<platform::NavigationController>(
        app.window()->rootViewController()->presentedViewController());
    // Null when nothing is presented, when the presented controller is not a navigation stack, or
    // when its top screen is not an article page.
    return presented ? dynamic_cast<ArticlePageScreen*>(presented->topViewController().get()) : nullptr;
}

// Delivers a message to the running push client; answers whether a question is showing then.
bool deliverAndWaitForQuestion(AppHarness& app, const std::string& payload)
{
    // Stops with false if the push was not delivered or its requests did not settle; only after
    // both does the alert read mean anything.
    if (!platform::testing::deliverPush(payload) || !waitForRequests())
        return false;
    return app.ui().alert() != nullptr;
}

std::vector<std::string> pushTokensGiven()
{
    std::vector<std::string> tokens;
    for (const auto& event : platform::ClientEvents::shared().of("push"))
        if (event.call == "registerDeviceToken")
            tokens.push_back(event.args.value("token", std::string("<none>")));
    return tokens;
}

} // namespace

TEST(PushMessageTest, TheDeviceIsRegisteredWithItsFieldsInOrderOnceThePlatformHandsOverTheToken)
{
    AppHarness app;
    answerRegistrations(app);
    // Marked before launch so that receivedNothing also covers the launch: registering for
    // notifications must post nothing until a token arrives.
    const auto mark = markRequests(app.server());
    app.launch();
    auto& application = platform::Application::shared();
    EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
    EXPECT_EQ(application.notificationTypes(), 7);
    EXPECT_TRUE(receivedNothing(app.server(), kRegisterPath, mark));
    EXPECT_EQ(LaunchSupport::stored("DeviceKey"), "<absent>");

    // The position is sent only when both coordinates are known.
    const std::pair<std::string, std::string> fixes[] = {{"29.868336", "121.543990"}, {"29.868336", ""}};
    // Two deliveries with the same token give two POSTs; the second pass drops the longitude to
    // check the GPS rule.
    for (const auto& [lat, lon] : fixes) {
        app.delegate()->lat = lat;
        app.delegate()->lon = lon;
        application.deliverDeviceToken(kToken);
        ASSERT_TRUE(waitForRequests());
    }

    auto requests = app.server().requestsTo(kRegisterPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    const std::string deviceId = requests[0].formValue("DeviceToken").value_or("");
    // The device id is generated, so only its length (36) is fixed here; the same value must
    // reappear in the second request and in DeviceKey and UUID.
    EXPECT_EQ(deviceId.size(), 36u);
    const devserver::RecordedRequest::Pairs expected = {
        {"Key", "quelmora"},
        {"DeviceToken", deviceId},
        {"telNumber", ""},
        {"MobilePlat", "iPhone8,1"},
        {"osVer", "9.0"},
        {"GPS", "29.868336,121.543990"},
        {"MobileType", "1"},
        {"ScreenPoint", "1334*750"},
        {"NewspaperGroupIdx", "1"},
        {"KeyType", "3"},
        {"Uid", kToken},
    };
    // Pairs compare in order, so the test pins the field order as well as the values.
    EXPECT_EQ(requests[0].formFields, expected);
    // With lon empty the whole GPS field goes out empty rather than as "29.868336,".
    EXPECT_EQ(requests[1].formValue("GPS"), "");
    EXPECT_EQ(requests[1].formValue("DeviceToken"), deviceId);

    EXPECT_EQ(app.delegate()->pushDeviceToken, kToken);
    EXPECT_EQ(LaunchSupport::stored("DeviceKey"), deviceId);
    EXPECT_EQ(LaunchSupport::stored("UUID"), deviceId);
    // One entry per delivery: the push client receives the token each time, not only the first.
    EXPECT_EQ(pushTokensGiven(), (std::vector<std::string>{kToken, kToken}));
}

TEST(PushMessageTest, TheDeviceIdOutlivesRelaunchesAndLostUserDefaults)
{
    AppHarness app;
    answerRegistrations(app);
    app.launch();
    platform::Application::shared().deliverDeviceToken(kToken);
    ASSERT_TRUE(waitForRequests());
    const std::string first = postedDeviceId(app);

    app.endProcess();
    // After the process ends every UserDefaults key is removed, so an id that comes back unchanged
    // must be kept somewhere else.
    for (const auto& key : UserDefaults::standard().keys())
        UserDefaults::standard().removeObject(key);
    app.launch();
    platform::Application::shared().deliverDeviceToken(kToken);
    ASSERT_TRUE(waitForRequests());

    EXPECT_EQ(postedDeviceId(app), first);
    EXPECT_EQ(LaunchSupport::stored("DeviceKey"), first);
    // Exactly one registration per delivery across the two launches.
    EXPECT_EQ(app.server().requestCount(kRegisterPath), 2u);
}

TEST(PushMessageTest, PhonesBeforeSystem7SendTheVendorIdentifierAndKeepNothing)
{
    struct Case {
        const char* system;
        bool keychain;
    };
    // On "6.1" nothing is written to the keychain and the vendor identifier is posted; on "7.0"
    // the posted id is the keychain entry.
    for (const Case& c : {Case{"6.1", false}, Case{"7.0", true}}) {
        SCOPED_TRACE(c.system);
        // Set before the harness is built so that the launch sees this system version.
        platform::Device::setSystemVersion(c.system);
        AppHarness app;
        answerRegistrations(app);
        app.launch();
        EXPECT_EQ(platform::Application::shared().notificationTypes(), 7);
        platform::Application::shared().deliverDeviceToken(kToken);
        ASSERT_TRUE(waitForRequests());

        auto kept = platform::Keychain::password("deviceToken", "deviceToken");
        EXPECT_EQ(kept.has_value(), c.keychain);
        EXPECT_EQ(postedDeviceId(app), c.keychain ? kept.value_or("") : platform::Device::identifierForVendor());
        EXPECT_EQ(LaunchSupport::stored("UUID"), postedDeviceId(app));
    }
}

TEST(PushMessageTest, AFailedRegistrationGivesThePushClientAnEmptyTokenAndRegistersNothing)
{
    AppHarness app;
    answerRegistrations(app);
    const auto mark = markRequests(app.server());
    app.launch();
    platform::Application::shared().failRemoteRegistration("no entitlement");
    ASSERT_TRUE(waitForRequests());

    // A failed platform registration still reaches the push client, once, with an empty token.
    EXPECT_EQ(pushTokensGiven(), std::vector<std::string>{""});
    EXPECT_TRUE(receivedNothing(app.server(), kRegisterPath, mark));
    EXPECT_EQ(LaunchSupport::stored("DeviceKey"), "<absent>");
}

TEST(PushMessageTest, ARegistrationThatCannotReachTheServerTurnsTheProgressOverlayIntoTheNetworkWarning)
{
    AppHarness app;
    app.launch();
    // The server stops after launch, so the registration that the token starts cannot reach it.
    app.stopServer();
    CommonInstance::showHUD("努力加载中...");
    platform::Application::shared().deliverDeviceToken(kToken);
    ASSERT_TRUE(waitForRequests());

    // The progress overlay shown just before is replaced by the network warning text, not left
    // spinning.
    EXPECT_EQ(app.ui().overlayText(), "网络异常\n请确保网络连接通畅");
}

TEST(PushMessageTest, AMessageAsksFirstAndOpensItsArticleModally)
{
    struct Case {
        const char* payload;
        const char* url; // after the base of server pages where it is relative
    };
    const Case cases[] = {
        {"news/9.html#type=1&title=A&id=9", "news/9.html"},
        {"http://127.0.0.1:1/a/9.html#type=1&title=A&id=9", "http://127.0.0.1:1/a/9.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        AppHarness app;
        app.launch();
        ASSERT_TRUE(deliverAndWaitForQuestion(app, c.payload));

        auto question = app.ui().alert();
        EXPECT_EQ(question->title(), "新闻推送");
        EXPECT_EQ(question->message(), "是否查看？");
        EXPECT_EQ(question->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
        EXPECT_EQ(question->tag(), 1000);
        EXPECT_EQ(app.delegate()->pushUrl, c.payload);
        EXPECT_FALSE(app.delegate()->payloadId.empty());
        // Nothing opens until the question is answered.
        EXPECT_EQ(presentedArticle(app), nullptr);

        ASSERT_TRUE(app.ui().answerAlert("确定"));
        ASSERT_TRUE(waitFor([&] { return presentedArticle(app) != nullptr; }));
        auto* page = presentedArticle(app);
        // Relative paths are expected behind the CmsUiBaseUrl setting and absolute ones unchanged:
        // "news/9.html" becomes base + "news/9.html", while the http URL gets no prefix.
        std::string base = std::string(c.url).starts_with("http") ? "" : platform::Settings::value("CmsUiBaseUrl");
        const auto& record = *page->newsListVO();
        // The fragment fields type, title and id fill newsType, newsTitle and newsID; the media
        // type stays empty.
        EXPECT_EQ(record.newsUrl, base + c.url);
        EXPECT_EQ(record.newsType, "1");
        EXPECT_EQ(record.newsTitle, "A");
        EXPECT_EQ(record.newsID, "9");
        EXPECT_EQ(record.newsMediaType, "");
        EXPECT_EQ(page->pushTag(), "PUSH");
        EXPECT_EQ(app.ui().topScreen()->className(), "NewsDetaViewController");
        // False for a message that arrives while running, in contrast with a launch from a push.
        EXPECT_FALSE(CommonInstance::instance().isShowPushNews);
    }
}

TEST(PushMessageTest, EachQuestionOpensTheArticleItAskedAbout)
{
    AppHarness app;
    app.launch();
    ASSERT_TRUE(deliverAndWaitForQuestion(app, "news/1.html#type=1&title=First&id=1"));
    ASSERT_TRUE(deliverAndWaitForQuestion(app, "news/2.html#type=1&title=Second&id=2"));

    // The newer question is on top; declining it leaves the older one.
    ASSERT_TRUE(app.ui().answerAlert("取消"));
    ASSERT_TRUE(app.ui().answerAlert("确定"));
    ASSERT_TRUE(waitFor([&] { return presentedArticle(app) != nullptr; }));
    EXPECT_EQ(presentedArticle(app)->newsListVO()->newsID, "1");
    // pushUrl already holds the newer payload, yet the confirmed older question opened article 1,
    // so each question keeps its own article.
    EXPECT_EQ(app.delegate()->pushUrl, "news/2.html#type=1&title=Second&id=2");
    EXPECT_EQ(app.ui().alert(), nullptr);
}

TEST(PushMessageTest, MessagesThatAreNoArticleOpenNothing)
{
    struct Case {
        const char* payload;
        bool asks;
        const char* answer;
    };
    // The first two payloads raise no question; the next two ask but open nothing when confirmed,
    // having no fragment or no id; the last is declined.
    const Case cases[] = {
        {"", false, ""},
        {"news/9.html#type=1&title=\xff\xfe&id=9", false, ""},
        {"news/9.html", true, "确定"},
        {"news/9.html#type=1&title=A", true, "确定"},
        {"news/9.html#type=1&title=A&id=9", true, "取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        AppHarness app;
        app.launch();
        EXPECT_EQ(deliverAndWaitForQuestion(app, c.payload), c.asks);
        if (c.asks) {
            ASSERT_TRUE(app.ui().answerAlert(c.answer));
        }
        // Waits after the answer so that any request it starts has settled before checking that
        // nothing opened.
        ASSERT_TRUE(waitForRequests());
        EXPECT_EQ(presentedArticle(app), nullptr);
        EXPECT_EQ(app.ui().alert(), nullptr);
    }
}

TEST(PushMessageTest, ALaunchFromAPushOpensTheArticleWithoutAsking)
{
    AppHarness app;
    app.launch({{"remoteNotification", {{"url", "news/9.html#type=1&title=A&id=9"}}}});
    ASSERT_TRUE(waitFor([&] { return presentedArticle(app) != nullptr; }));

    // A push launch opens the article directly and sets isShowPushNews, with no question asked.
    EXPECT_TRUE(CommonInstance::instance().isShowPushNews);
    EXPECT_EQ(app.ui().alert(), nullptr);
    EXPECT_EQ(presentedArticle(app)->newsListVO()->newsID, "9");
    EXPECT_EQ(presentedArticle(app)->pushTag(), "PUSH");

    // A launch whose notification carries no article text is an ordinary launch.
    app.relaunch({{"remoteNotification", {{"url", ""}}}});
    // The flag is cleared again by the ordinary relaunch.
    EXPECT_FALSE(CommonInstance::instance().isShowPushNews);
    EXPECT_EQ(presentedArticle(app), nullptr);
}

TEST(PushMessageTest, ANotificationThePlatformShowsItselfOnlyClearsTheBadge)
{
    AppHarness app;
    app.launch();
    auto& application = platform::Application::shared();
    application.setApplicationIconBadgeNumber(4);
    application.receiveRemoteNotification({{"url", "news/9.html#type=1&title=A&id=9"}});
    ASSERT_TRUE(waitForRequests());

    // The badge drops from 4 to 0, while neither a question nor an article appears.
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app.ui().alert(), nullptr);
    EXPECT_EQ(presentedArticle(app), nullptr);
}
