/*
 * Tests what a launch of the app sets up, by starting it through an AppHarness against a test
 * server and then reading the shared CommonInstance, the user defaults, the root view controller
 * and the requests the server recorded. Each test builds its own harness, and sets its replies,
 * stored defaults or settings before calling launch(), because the launch reads them and makes its
 * requests during that call. LaunchSupport::stored reads a user default back, and the expectations
 * use "<absent>" for a key that is not set. ClientEvents and NotificationCenter let the tests see
 * calls to outside clients and posted notifications.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "core/RQAppDelegate.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/PushClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetSettings.h"
#include "platform/net/WebImageCache.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::UserDefaults;

namespace {

// Launch paths that the tests answer, fail or inspect; the newspaper info path carries its id in
// the path, not in the query.
constexpr const char* kGroupPath = "/api/Newspaper/GetNewspaperGroup";
constexpr const char* kAdvertPath = "/webapi/Article/TouchNews";
constexpr const char* kInfoPath = "/api/NewsPaper/GetNewsPaperInfo/1";

// Colour the theme falls back to; its channels 0xe7, 0x64, 0x14 are the same as the hex string
// "e76414" that the tests expect in hexColor.
const platform::Color kDefaultTheme = platform::Color::rgb255(0xe7, 0x64, 0x14);

} // namespace

// With the server stopped, every launch request fails, so each expectation is the value a first
// launch falls back to.
TEST(LaunchTest, FirstLaunchWithTheServerDownUsesEveryDefault)
{
    AppHarness app;
    app.stopServer();
    app.launch();

    auto& common = CommonInstance::instance();
    EXPECT_EQ(RQAppDelegate::getChooseColor(), kDefaultTheme);
    EXPECT_EQ(common.hexColor, "e76414");
    EXPECT_EQ(common.isLoginFirst, "0");
    EXPECT_EQ(common.isSendRegistSMS, "1");
    EXPECT_TRUE(common.newsTitleArray.empty());
    EXPECT_EQ(common.systemFont, 13);
    EXPECT_FALSE(common.isShowAdvNews);
    EXPECT_EQ(app.delegate()->screenPoint, "1334*750");
    EXPECT_EQ(LaunchSupport::rootClass(app), "BaseTabBarController");
    EXPECT_TRUE(app.window()->isKeyWindow());

    // Keys a first launch writes, and keys it must leave unset, which read back as "<absent>".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"newsFontFlg", "middle"},          {"downloadPictureFlg", "close"},     {"iRate", "1"},
        {"Launch", "firstLaunch"},          {"UpdateWeather", "firstGetWeather"}, {"ColumnXMlData", "<absent>"},
        {"UpdateDateXMlData", "<absent>"},  {"NewsPaperThemeColor", "<absent>"}, {"locationcitycode", "<absent>"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(LaunchSupport::stored(key), value) << key;
}

// The first launch runs with the server down, and each case then relaunches with a different
// stored font choice.
TEST(LaunchTest, SecondLaunchCountsLaunchesAndReadsTheFontChoice)
{
    AppHarness app;
    app.stopServer();
    app.launch();
    // Set before the relaunches, and each relaunch is expected to leave this key unset again.
    UserDefaults::standard().setString("locationcitycode", "101210401");

    struct Case {
        const char* font;
        int systemFont;
    };
    // Three names map to their own sizes, while "huge" gives 13, the same size a first launch with
    // no choice stored gets.
    const Case cases[] = {{"big", 19}, {"middle", 17}, {"small", 14}, {"huge", 13}};
    // Counts the first launch above; the iRate counter then reads 2 after "big" and 5 after
    // "huge".
    int launches = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        UserDefaults::standard().setString("newsFontFlg", c.font);
        app.relaunch();
        ++launches;
        EXPECT_EQ(LaunchSupport::stored("iRate"), std::to_string(launches));
        EXPECT_EQ(app.delegate()->iRatNum, launches);
        EXPECT_EQ(CommonInstance::instance().systemFont, c.systemFont);
        // Even a font name the launch does not recognise stays stored as it was set.
        EXPECT_EQ(LaunchSupport::stored("newsFontFlg"), c.font);
        EXPECT_EQ(LaunchSupport::stored("locationcitycode"), "<absent>");
    }
}

TEST(LaunchTest, NewspaperGroupReplySetsColourAndSwitches)
{
    struct Case {
        const char* name;
        std::string reply;
        // What the shared state and the user defaults hold afterwards.
        const char* hexColor;
        const char* isLoginFirst;
        const char* isSendRegistSMS;
        const char* storedLoginFirst;
        platform::Color theme;
        // The colour stored, where it is not hexColor.
        const char* storedColor = nullptr;
    };
    // Stored by an earlier run: green, login-first off, SMS on.
    const platform::Color green = platform::Color::rgb255(0, 0xff, 0);
    // Leading '#' signs are stripped and letter case is kept ("##AB12cd" becomes "AB12cd"). Every
    // case after "empty colour" leaves the stored green and the stored switches untouched.
    const Case cases[] = {
        {"full reply, hashes removed", R"({"Code":0,"Data":{"ThemeColor":"#1a7fd4","IsLoginFirst":1,"IsSendRegistSMS":0}})",
         "1a7fd4", "1", "0", "1", platform::Color::rgb255(0x1a, 0x7f, 0xd4)},
        {"code as text, switches as text", R"({"Code":"0","Data":{"ThemeColor":"##AB12cd","IsLoginFirst":"0","IsSendRegistSMS":"1"}})",
         "AB12cd", "0", "1", "0", platform::Color::rgb255(0xab, 0x12, 0xcd)},
        {"only the colour", R"({"Code":0,"Data":{"ThemeColor":"123456"}})", "123456", "0", "1", "0",
         platform::Color::rgb255(0x12, 0x34, 0x56)},
        // An empty colour gives the default colour back, stored as sent.
        {"empty colour", R"({"Code":0,"Data":{"ThemeColor":""}})", "e76414", "0", "1", "0",
         platform::Color::rgb255(0xe7, 0x64, 0x14), ""},
        // A colour that cannot be shown keeps the stored one.
        {"malformed colour", R"({"Code":0,"Data":{"ThemeColor":"#12345z"}})", "00ff00", "0", "1", "0", green},
        {"colour as a number", R"({"Code":0,"Data":{"ThemeColor":7}})", "00ff00", "0", "1", "0", green},
        {"refused", R"({"Code":10001,"Message":"no","Data":{"ThemeColor":"123456","IsLoginFirst":1}})", "00ff00",
         "0", "1", "0", green},
        {"not JSON", "<html>502 Bad Gateway</html>", "00ff00", "0", "1", "0", green},
        {"no code", R"({"Data":{"ThemeColor":"123456"}})", "00ff00", "0", "1", "0", green},
        {"an array", R"([{"Code":0}])", "00ff00", "0", "1", "0", green},
        {"null data", R"({"Code":0,"Data":null})", "00ff00", "0", "1", "0", green},
        {"null and nested values",
         R"({"Code":0,"Data":{"ThemeColor":null,"IsLoginFirst":{"a":1},"IsSendRegistSMS":[1]}})", "00ff00", "0",
         "1", "0", green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        auto& defaults = UserDefaults::standard();
        // These stored values are the ones that refused, unreadable or partial replies must leave
        // in place.
        defaults.setString("NewsPaperThemeColor", "00ff00");
        defaults.setString("NewsPaperIsLoginFirst", "0");
        defaults.setString("RegisterIsSendRegistSMS", "1");
        app.server().setReply(kGroupPath, 200, c.reply);
        app.launch();

        auto& common = CommonInstance::instance();
        EXPECT_EQ(RQAppDelegate::getChooseColor(), c.theme);
        EXPECT_EQ(common.hexColor, c.hexColor);
        EXPECT_EQ(common.isLoginFirst, c.isLoginFirst);
        EXPECT_EQ(common.isSendRegistSMS, c.isSendRegistSMS);
        // A null storedColor means the stored colour equals hexColor; only the empty-colour case
        // stores "" while showing the default.
        EXPECT_EQ(LaunchSupport::stored("NewsPaperThemeColor"), c.storedColor ? c.storedColor : c.hexColor);
        EXPECT_EQ(LaunchSupport::stored("NewsPaperIsLoginFirst"), c.storedLoginFirst);
        EXPECT_EQ(LaunchSupport::stored("RegisterIsSendRegistSMS"), c.isSendRegistSMS);

        // Each launch makes exactly one GET with Id=1, even when the reply is refused or
        // unreadable.
        auto requests = app.server().requestsTo(kGroupPath);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].queryValue("Id"), "1");
    }
}

TEST(LaunchTest, StoredLoginFirstSwitchStartsOnTheLoginScreenAndParksTheAdvert)
{
    AppHarness app;
    // Stored as the number 1 rather than the text "1", and it still sends the launch to the login
    // screen.
    UserDefaults::standard().setObject("NewsPaperIsLoginFirst", 1);
    app.server().setReply(kAdvertPath, 200, R"({"Id":7,"Title":"开屏","WaitMilliseconds":3000})");
    // Counts loadAdvData posts; in login-first mode the advert must stay parked in advListVO and
    // never be posted.
    int posted = 0;
    auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        "loadAdvData", [&](const platform::Notification&) { ++posted; });
    app.launch();

    EXPECT_EQ(LaunchSupport::rootClass(app), "NavigationController/LoginViewController");
    auto& common = CommonInstance::instance();
    EXPECT_TRUE(common.isShowAdvNews);
    ASSERT_TRUE(common.advListVO);
    // The numeric Id 7 in the reply becomes the string "7".
    EXPECT_EQ(common.advListVO->newsID, "7");
    EXPECT_EQ(posted, 0);
}

TEST(LaunchTest, AdvertIsPostedOutsideLoginFirstModeAndAnErrorPageIsNoAdvert)
{
    // A good advert reply is posted once; a 500 error page must post nothing.
    for (bool goodReply : {true, false}) {
        SCOPED_TRACE(goodReply);
        AppHarness app;
        if (goodReply)
            app.server().setReply(kAdvertPath, 200, R"({"Id":7,"Title":"开屏","WaitMilliseconds":3000})");
        else
            app.server().fail(kAdvertPath, 500);
        std::vector<std::string> ids;
        auto observer = platform::NotificationCenter::defaultCenter().addObserver(
            "loadAdvData", [&](const platform::Notification& note) {
                // The posted object must hold a std::shared_ptr<NewsListVO>, or std::any_cast
                // throws std::bad_any_cast.
                ids.push_back(std::any_cast<std::shared_ptr<NewsListVO>>(note.object)->newsID);
            });
        app.launch();

        EXPECT_EQ(ids, goodReply ? std::vector<std::string>{"7"} : std::vector<std::string>{});
        EXPECT_FALSE(CommonInstance::instance().isShowAdvNews);
        auto requests = app.server().requestsTo(kAdvertPath);
        ASSERT_EQ(requests.size(), 1u);
        // The advert request names the newspaper through its Nid query value, and exactly one is
        // made per launch.
        EXPECT_EQ(requests[0].queryValue("Nid"), "1");
    }
}

TEST(LaunchTest, NewspaperInfoIsKeptInTheSharedState)
{
    AppHarness app;
    app.server().setReply(kInfoPath, 200,
                          R"({"Uid":"u1","Name":"霁川日报","VerList":[{"Ver":"3.2.01","TypeId":1,"Url":"u","Info":"i"}]})");
    app.launch();

    auto requests = app.server().requestsTo(kInfoPath);
    ASSERT_EQ(requests.size(), 1u);
    // The info request asks for JSON through its json=true query value.
    EXPECT_EQ(requests[0].queryValue("json"), "true");
    const auto& info = CommonInstance::instance().newsPaperInfoBean;
    EXPECT_EQ(info->name, "霁川日报");
    ASSERT_EQ(info->verList.size(), 1u);
    EXPECT_EQ(info->verList[0]->ver, "3.2.01");
}

TEST(LaunchTest, OutsideClientsTakeTheirKeysFromTheSettings)
{
    AppHarness app;
    // The overrides go in after the harness is built but before the launch, which is when the
    // clients read their keys.
    platform::Settings::setOverrides({{"WeChatAppId", "wx-test"},
                                      {"ShareAppKey", "share-test"},
                                      {"AnalyticsAppKey", "analytics-test"},
                                      {"MallAppId", "mall-test"},
                                      {"PushAppId", "push-test"}});
    app.launch();

    auto& events = platform::ClientEvents::shared();
    // Scans the events recorded for one client. An event matches when its call name is equal and
    // each listed argument is equal; value(key, json()) turns a missing argument into a JSON null.
    auto find = [&](const std::string& client, const std::string& call, const nlohmann::json& args) {
        for (const auto& event : events.of(client)) {
            if (event.call != call)
                continue;
            bool matches = true;
            for (const auto& [key, value] : args.items())
                matches = matches && event.args.value(key, nlohmann::json()) == value;
            if (matches)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(find("share", "setAppKey", {{"appKey", "share-test"}}));
    EXPECT_TRUE(find("share", "setPlatform", {{"platform", "wechat"}, {"appId", "wx-test"}}));
    EXPECT_TRUE(find("wechat", "registerApp", {{"appId", "wx-test"}}));
    EXPECT_TRUE(find("analytics", "start", {{"appKey", "analytics-test"}}));
    EXPECT_TRUE(find("push", "start", {{"appId", "push-test"}}));
    EXPECT_TRUE(find("webshop", "configure", {{"appId", "mall-test"}}));
}

TEST(LaunchTest, LifeCycleMovesThePushClientAndTheBadge)
{
    AppHarness app;
    auto& application = platform::Application::shared();
    application.setApplicationIconBadgeNumber(3);
    // Launch options carry a remote notification, whose url the delegate keeps as pushUrl.
    app.launch({{"remoteNotification", {{"url", "news/9.html#type=1&title=A&id=9"}}}});

    // The badge was 3 before the launch; the launch lowers it by one.
    EXPECT_EQ(application.applicationIconBadgeNumber(), 2);
    EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
    EXPECT_TRUE(CommonInstance::instance().isShowPushNews);
    EXPECT_EQ(app.delegate()->pushUrl, "news/9.html#type=1&title=A&id=9");
    ASSERT_TRUE(app.delegate()->pushClient);
    EXPECT_EQ(app.delegate()->sdkStatus, 1);

    // Going to the background drops the delegate's push client and stops the push service.
    application.enterBackground();
    EXPECT_FALSE(app.delegate()->pushClient);
    EXPECT_FALSE(platform::PushClient::running());
    // Coming back to the foreground clears the badge and creates a push client again.
    application.enterForeground();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app.delegate()->pushClient);
    EXPECT_EQ(platform::ClientEvents::shared().of("push").size(), 3u); // start, stop, start
}

TEST(LaunchTest, TricklingRepliesHoldTheLaunchNoLongerThanTheirDeadlines)
{
    // Each launch request may take 4 attempts of 0.2 s; the server sends a byte
    // every 0.05 s, which would keep a request that only watched for progress
    // alive for a minute.
    platform::NetSettings::setTimeoutScale(platform::testing::slowed(0.02));
    AppHarness app;
    const std::vector<std::string> blocking = {kGroupPath, "/webapi/Article/GetClassifyLastUpdateDate",
                                               "/webapi/Article/Classify"};
    for (const auto& path : blocking) {
        // Each blocked reply is 1202 bytes, 1200 spaces plus "{}". At one byte every 0.05 s that
        // takes about 60 s, which is the minute the comment above refers to.
        app.server().setReply(path, 200, std::string(1200, ' ') + "{}");
        app.server().trickle(path, platform::testing::slowed(0.05));
    }

    // The monotonic clock keeps the measured time safe from wall-clock changes.
    double started = platform::Clock::monotonic();
    app.launch();
    double elapsed = platform::Clock::monotonic() - started;

    // The deadlines hold it 2.4 s; watching for progress only, a minute. The
    // rest is a launch's own work, which a busy machine may stretch by seconds.
    EXPECT_LT(elapsed, platform::testing::slowed(3 * 4 * 0.2 + 10));
    // An attempt that ran out before the server's busy threads read its
    // request still sent it: it reaches the server after the launch.
    for (const auto& path : blocking) {
        // Waits until each path has seen its 4 requests, then checks that there are exactly 4, so
        // no fifth attempt is made.
        EXPECT_TRUE(platform::testing::receivedRequests(app.server(), path, 4));
        EXPECT_EQ(app.server().requestCount(path), 4u) << path;
    }
    EXPECT_EQ(LaunchSupport::rootClass(app), "BaseTabBarController");
    // The group reply never finished, so the launch falls back to the default colour and still
    // shows the tab bar.
    EXPECT_EQ(CommonInstance::instance().hexColor, "e76414");
}

TEST(LaunchTest, LaunchCleansThePictureCache)
{
    AppHarness app;
    auto& cache = platform::WebImageCache::shared();
    std::filesystem::create_directories(cache.diskPath());
    // Leaves a partly written cache file with a ".part" suffix; after the launch the cache is
    // expected to hold no files.
    std::ofstream(cache.diskPath() / "0123456789abcdef0123456789abcdef.part") << "half a picture";
    app.launch();
    EXPECT_EQ(cache.diskCount(), 0);
}
