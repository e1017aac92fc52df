/*
 * Tests the user tab, MineViewController, against the harness's fake server. The fixture sets
 * replies for the profile, weather and avatar-upload endpoints. openTab clears the request log and
 * client events before selecting tab 4, so later counts cover only what the tab did. settle waits
 * for requests, then a transition, then requests again. The tests drive the screen by taps, posted
 * notifications and direct method calls. They then read the header cell, the server's request log
 * and the recorded analytics and share events.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "core/ScreenFactory.h"
#include "local/FoundUpViewController.h"
#include "news/NewsWebViewController.h"
#include "platform/clients/ClientEvents.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/net/Reachability.h"
#include "platform/testing/StandIns.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/InviteCodeViewController.h"
#include "user/MineTCell.h"
#include "user/MineViewController.h"
#include "user/MyCenterViewController.h"
#include "user/MyIntegralViewController.h"
#include "user/SetMyViewController.h"
#include "user/UserInfoVO.h"

using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// Endpoints matched against the server's log; replies are set per path.
constexpr const char* kProfilePath = "/api/User/GetUserinfoByToken";
constexpr const char* kWeatherPath = "/weather/weatherinfo/GetMoreWeather";
constexpr const char* kUploadPath = "/api/User/UploadUserAvatar";
constexpr const char* kSharePath = "/webapi/Article/PostShare";

// A success reply with Code 0. The caller picks the Token's JSON value, so a test can send a
// string, an empty string, null or an array. ID 42 and the Expand counts are numbers.
std::string profileReply(const nlohmann::json& token = "TK-NEW")
{
    return nlohmann::json{{"Code", 0},
                          {"Message", ""},
                          {"Token", token},
                          {"Data",
                           {{"ID", 42},
                            {"User_Name", "13800138000"},
                            {"User_RealName", "林小川"},
                            {"InviteCode", "JC42"},
                            {"ShareUrl", "http://127.0.0.1/m/invite"},
                            {"ShareTitle", "邀你来读"},
                            {"ShareDescription", "一起读"},
                            {"Expand", {{"CollectCount", 5}, {"OrderCount", 2}, {"CommentCount", 3}, {"IntegralCount", 120}}}}}}
        .dump();
}

// A screen of another library that has not landed in this build, made under its class name.
class StandInScreen : public platform::ViewController {
public:
    // A bare screen whose className reports the name it was made with, so class-name checks pass
    // for screens registered under that name.
    explicit StandInScreen(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }

private:
    std::string name_;
};

class MineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        app.server().setReply(kProfilePath, 200, profileReply());
        // "小雨转中雨" should give moderate_rain_icon, and the whole temp1 range appears in the weather
        // label.
        app.server().setReply(kWeatherPath, 200,
                              R"({"weatherinfo": {"temp1": "12℃~20℃", "weather1": "小雨转中雨"}})");
        app.server().setReply(kUploadPath, 200, R"({"Code": 0, "Message": "头像上传成功"})");
        // The header strips 市, so this shows as "霁川".
        CommonInstance::instance().cityName = "霁川市";
    }

    // The sample reader's session token is T-1, which the first profile request carries.
    void signIn() { LaunchSupport::signInSampleReader(); }

    // EXPECT rather than ASSERT: a failed tab switch still reaches mine(), which returns null for
    // the caller to check.
    std::shared_ptr<MineViewController> openTab()
    {
        app.server().clearRequests();
        platform::ClientEvents::shared().clear();
        EXPECT_TRUE(app.ui().selectTab(4));
        settle();
        return mine();
    }

    // The user tab's root screen, once its view has loaded.
    std::shared_ptr<MineViewController> mine() const
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        if (!tabs || tabs->viewControllers().size() < 5)
            return nullptr;
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers()[4]);
        auto root = stack ? std::dynamic_pointer_cast<MineViewController>(stack->viewControllers().front()) : nullptr;
        return root && root->cell ? root : nullptr;
    }

    void settle()
    {
        EXPECT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(platform::Transition::kDuration);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        EXPECT_TRUE(platform::testing::waitForRequests());
    }

    // Arguments of one client's events with the given call name, in recorded order.
    std::vector<nlohmann::json> events(const std::string& client, const std::string& call) const
    {
        std::vector<nlohmann::json> out;
        for (const auto& event : platform::ClientEvents::shared().of(client))
            if (event.call == call)
                out.push_back(event.args);
        return out;
    }

    // "-" marks a missing label, so it cannot be mistaken for an empty text.
    std::string label(const std::shared_ptr<platform::Label>& shown) const { return shown ? shown->text() : "-"; }

    AppHarness app;
};

} // namespace

// On the first show there is one profile request with the session token and one weather request
// with weatherType 0 and the current cityCode. The reply fills the header, replaces the session
// token with TK-NEW and reports one signIn carrying ID 42 as the text "42".
TEST_F(MineTest, FirstShowFetchesWeatherAndProfileAndReportsOneLogin)
{
    signIn();
    auto tab = openTab();
    ASSERT_TRUE(tab);
    auto profile = app.server().requestsTo(kProfilePath);
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0].queryValue("Token"), "T-1");
    auto weather = app.server().requestsTo(kWeatherPath);
    ASSERT_EQ(weather.size(), 1u);
    EXPECT_EQ(weather[0].queryValue("weatherType"), "0");
    EXPECT_EQ(weather[0].queryValue("cityCode"), CommonInstance::instance().cityCode);

    EXPECT_EQ(label(tab->cell->nicknameLabel), "林小川");
    EXPECT_EQ(label(tab->cell->favoritesCountLabel()), "5");
    EXPECT_EQ(label(tab->cell->orangeCoinCountLabel()), "120");
    EXPECT_EQ(label(tab->cell->weatherLabel), "12℃~20℃");
    EXPECT_EQ(tab->cell->areaButton->currentTitle(), "霁川") << "every 市 goes";
    EXPECT_EQ(tab->wheatherImgStr(), "moderate_rain_icon");
    EXPECT_TRUE(app.ui().shows("邀请码:JC42"));
    EXPECT_EQ(CommonInstance::instance().userBean.loginToken, "TK-NEW");
    EXPECT_EQ(events("analytics", "signIn"), (std::vector<nlohmann::json>{{{"userId", "42"}}}));

    // A pull-down refreshes both but reports no login; a login reports one.
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    // The counts run from the clear in openTab, so the pull-down brings each endpoint to 2.
    EXPECT_EQ(app.server().requestCount(kProfilePath), 2u);
    EXPECT_EQ(app.server().requestCount(kWeatherPath), 2u);
    EXPECT_EQ(events("analytics", "signIn").size(), 1u);
    // A login notification fetches the profile again and reports a second signIn.
    platform::NotificationCenter::defaultCenter().post("loginSuccessUpdataUser");
    settle();
    EXPECT_EQ(app.server().requestCount(kProfilePath), 3u);
    EXPECT_EQ(events("analytics", "signIn").size(), 2u);
}

TEST_F(MineTest, WithoutASessionOnlyTheWeatherIsAskedAndNothingIsSaid)
{
    // Taken before the tab opens, so receivedNothing covers every profile request since then.
    const auto mark = markRequests(app.server());
    auto tab = openTab();
    ASSERT_TRUE(tab);
    // Read before the check below, which lets the app's time run: a toast
    // would be gone by then.
    EXPECT_FALSE(app.ui().alert()) << "no session-ended prompt for a reader who never signed in";
    EXPECT_EQ(app.ui().overlayText(), "");
    EXPECT_TRUE(receivedNothing(app.server(), kProfilePath, mark));
    EXPECT_EQ(app.server().requestCount(kWeatherPath), 1u);
    EXPECT_EQ(label(tab->cell->nicknameLabel), "");
    // A header without a profile still shows "0" for its counts.
    EXPECT_EQ(label(tab->cell->commentsCountLabel()), "0");
    EXPECT_EQ(label(tab->cell->weatherLabel), "12℃~20℃");
    // A pull-down ends at once; a login then fetches the profile.
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_TRUE(receivedNothing(app.server(), kProfilePath, mark));
    signIn();
    platform::NotificationCenter::defaultCenter().post("loginSuccessUpdataUser");
    settle();
    // One, because openTab cleared the log and the signed-out pull-down asked nothing.
    EXPECT_EQ(app.server().requestCount(kProfilePath), 1u);
    EXPECT_EQ(label(tab->cell->nicknameLabel), "林小川");
}

// Only a non-empty string token replaces the session token; an empty string, null or an array
// leave T-1. The header fills each time, so token handling does not depend on the Data object.
TEST_F(MineTest, OnlyANonEmptyTokenOfAGoodProfileReplacesTheSessionToken)
{
    struct Case {
        const char* name;
        nlohmann::json token;
        const char* kept;
    };
    const Case cases[] = {{"new", "TK-2", "TK-2"}, {"empty", "", "T-1"}, {"null", nullptr, "T-1"},
                          {"list", nlohmann::json::array({"x"}), "T-1"}};
    signIn();
    auto tab = openTab();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case, so the kept value shows whether this reply replaced it.
        CommonInstance::instance().userBean.loginToken = "T-1";
        app.server().setReply(kProfilePath, 200, profileReply(c.token));
        tab->getUserinfoRequest();
        settle();
        EXPECT_EQ(CommonInstance::instance().userBean.loginToken, c.kept);
        EXPECT_EQ(label(tab->cell->nicknameLabel), "林小川");
    }
}

// A numeric nonzero Code shows its Message. The string "40001" opens a session-ended prompt and
// logs out without a toast. A non-numeric Code fails even with Data present. Non-JSON and a 500
// are silent. Every case leaves the header cleared, isUserLogin false and no signIn event.
TEST_F(MineTest, ARefusedOrFailedProfileLeavesTheHeaderClearedAndReportsNoLogin)
{
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* toast;
        bool prompt;
    };
    const Case cases[] = {
        {"refused", 200, R"({"Code": 10001, "Message": "用户不存在"})", "用户不存在", false},
        {"session ended", 200, R"({"Code": "40001", "Message": "登录已失效"})", "", true},
        {"unreadable code", 200, R"({"Code": "OK", "Data": {"ID": 42, "User_RealName": "x"}})", "", false},
        {"not JSON", 200, "<html>busy</html>", "", false},
        {"server error", 500, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signed in again each pass, because the session-ended case logs out.
        signIn();
        app.server().setReply(kProfilePath, c.status, c.body);
        // The tab is opened only once; later passes reuse the screen that is already shown.
        auto tab = mine() ? mine() : openTab();
        platform::ClientEvents::shared().clear();
        // Set true so the test sees the failure turn it back to false.
        tab->isUserLogin = true;
        tab->getUserinfoRequest();
        settle();
        EXPECT_EQ(app.ui().overlayText(), c.toast);
        EXPECT_EQ(static_cast<bool>(app.ui().alert()), c.prompt);
        if (c.prompt) {
            EXPECT_FALSE(CommonInstance::instance().isLogin);
            // Cancelling dismisses the prompt so it cannot answer for the next case.
            app.ui().answerAlert("取消");
        }
        EXPECT_EQ(label(tab->cell->nicknameLabel), "");
        EXPECT_EQ(label(tab->cell->ordersCountLabel()), "0");
        EXPECT_FALSE(tab->isUserLogin);
        EXPECT_TRUE(events("analytics", "signIn").empty());
        // Lets this case's toast expire before the next case reads overlayText.
        app.ui().wait(2);
    }
}

// The reply is held for 0.5 s while logout is posted. The 1.5 s wait then lets the late reply
// arrive, and it must not fill the header or report signIn. One signOff with id 42 is reported.
TEST_F(MineTest, AProfileReplyArrivingAfterALogoutIsNotShown)
{
    signIn();
    auto tab = openTab();
    platform::ClientEvents::shared().clear();
    app.server().delay(kProfilePath, 0.5);
    tab->isUserLogin = true;
    tab->getUserinfoRequest();
    platform::NotificationCenter::defaultCenter().post("logoutSuccessUpdataUser");
    app.ui().wait(1.5);
    settle();
    EXPECT_EQ(label(tab->cell->nicknameLabel), "");
    EXPECT_EQ(label(tab->cell->favoritesCountLabel()), "0");
    EXPECT_EQ(tab->userInfoVO()->userIDX, "42") << "the id stays for the next logout report";
    EXPECT_EQ(events("analytics", "signOff"), (std::vector<nlohmann::json>{{{"userId", "42"}}}));
    EXPECT_TRUE(events("analytics", "signIn").empty());
}

// A reply without weatherinfo empties the weather label and falls back to sunny_icon. The city
// notification sends the new cityCode, while the area button keeps "霁川".
TEST_F(MineTest, WeatherAlertsOfflineAndShowsClearSkiesForAReplyWithoutWeather)
{
    auto tab = openTab();
    app.server().clearRequests();
    app.server().setReply(kWeatherPath, 200, R"({"error": "no city"})");
    CommonInstance::instance().cityCode = "101210401";
    CommonInstance::instance().cityName = "宁波";
    platform::NotificationCenter::defaultCenter().post("updateWeathercCityCode");
    settle();
    auto sent = app.server().requestsTo(kWeatherPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("cityCode"), "101210401");
    EXPECT_EQ(label(tab->cell->weatherLabel), "");
    EXPECT_EQ(tab->wheatherImgStr(), "sunny_icon");
    EXPECT_EQ(tab->cell->areaButton->currentTitle(), "霁川") << "the home town's own name";

    // When offline, getWeather shows a one-button alert and sends no request.
    platform::Reachability::setStatus(platform::Reachability::kNotReachable);
    app.server().clearRequests();
    const auto mark = markRequests(app.server());
    tab->getWeather();
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "当前网络出错，获取不到天气!");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_TRUE(receivedNothing(app.server(), kWeatherPath, mark));
    // Reachability is restored so later tests see the network again.
    platform::Reachability::reset();
}

// Signed out, rows 1–4 and 8 and header buttons 1–6 open the login screen, while rows 5–7 and
// button 0 open their own screens. Signed in, row 4 pushes nothing and leaves MineViewController
// on top. Button 2 raises a sheet whose "从相册选择" answer presents ImagePickerController.
TEST_F(MineTest, EntriesThatNeedASessionOpenTheLoginScreenWithoutOne)
{
    // Screens of libraries that may not have landed yet stand in under their names.
    for (const char* name : {"MyCenterViewController", "MyActivitieViewController", "AddressesListTViewController",
                             "CityViewController", "SetMyViewController", "MyCollectViewController",
                             "OrdersClassifyTViewController", "MyIntegralViewController"})
        if (!ScreenFactory::isRegistered(name))
            ScreenFactory::registerScreen(name, [name] { return std::make_shared<StandInScreen>(name); });

    enum Entry { Row, Button };
    struct Case {
        Entry entry;
        int index; // row 1 to 8, or the header button's place
        const char* signedOut;
        const char* signedIn;
    };
    const Case cases[] = {
        {Row, 1, "LoginViewController", "MyCenterViewController"},
        {Row, 2, "LoginViewController", "FoundUpViewController"},
        {Row, 3, "LoginViewController", "MyActivitieViewController"},
        {Row, 4, "LoginViewController", "MineViewController"},
        {Row, 5, "AddressesListTViewController", "AddressesListTViewController"},
        {Row, 6, "BaoliaoViewController", "BaoliaoViewController"},
        {Row, 7, "ScanViewController", "ScanViewController"},
        {Row, 8, "LoginViewController", "InviteCodeViewController"},
        {Button, 0, "CityViewController", "CityViewController"},
        {Button, 1, "LoginViewController", "SetMyViewController"},
        {Button, 2, "LoginViewController", "ImagePickerController"},
        {Button, 3, "LoginViewController", "MyCollectViewController"},
        {Button, 4, "LoginViewController", "OrdersClassifyTViewController"},
        {Button, 5, "LoginViewController", "MyComViewController"},
        {Button, 6, "LoginViewController", "MyIntegralViewController"},
    };
    // One tab serves both passes. The signed-in pass fetches the profile again so the header
    // record holds id 42 and 120 coins for the screens it pushes.
    auto tab = openTab();
    for (bool signedIn : {false, true}) {
        if (signedIn) {
            signIn();
            tab->getUserinfoRequest();
            settle();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(signedIn ? "signed in, " : "signed out, ") + (c.entry == Row ? "row " : "button ") +
                         std::to_string(c.index));
            if (c.entry == Row) {
                // Rows are selected through the table delegate method in section 0, not by
                // tapping.
                tab->didSelectRowAtIndexPath(*tab->mineTableView(), platform::IndexPath::forRow(c.index, 0));
            } else {
                const std::shared_ptr<platform::Button> buttons[] = {
                    tab->cell->areaButton,     tab->cell->setButton,      tab->cell->avatarButton,
                    tab->cell->favoritesButton, tab->cell->ordersButton,  tab->cell->commentsButton,
                    tab->cell->orangeCoinButton};
                ASSERT_TRUE(app.ui().tap(buttons[c.index]));
                if (signedIn && c.index == 2) {
                    ASSERT_TRUE(app.ui().answerSheet("从相册选择"));
                }
            }
            app.ui().wait(platform::Transition::kDuration);
            EXPECT_EQ(app.ui().topScreen()->className(), signedIn ? c.signedIn : c.signedOut);
            if (signedIn && c.entry == Row && c.index == 2) {
                auto page = std::dynamic_pointer_cast<FoundUpViewController>(app.ui().topScreen());
                ASSERT_TRUE(page);
                // The task page address is built from the server base, the user id 42 and
                // type=day.
                EXPECT_EQ(page->urlStr, app.server().url("/ui/Activity/UserCoinDetails/42?type=day"));
                EXPECT_EQ(page->titleStr, "我的任务");
            }
            if (signedIn && c.entry == Row && c.index == 1) {
                auto centre = std::dynamic_pointer_cast<MyCenterViewController>(app.ui().topScreen());
                ASSERT_TRUE(centre);
                EXPECT_EQ(centre->userIdx, "42");
                EXPECT_EQ(centre->integralStr, "120");
            }
            if (signedIn && c.entry == Button && c.index == 6) {
                auto coins = std::dynamic_pointer_cast<MyIntegralViewController>(app.ui().topScreen());
                ASSERT_TRUE(coins);
                EXPECT_EQ(coins->userIdx, "42");
                EXPECT_EQ(coins->integralStr, "120");
            }
            if (signedIn && c.entry == Button && c.index == 1) {
                auto settings = std::dynamic_pointer_cast<SetMyViewController>(app.ui().topScreen());
                ASSERT_TRUE(settings);
                EXPECT_EQ(settings->userInfoVO, tab->userInfoVO()) << "the very record of the header";
            }
            if (signedIn && c.entry == Row && c.index == 8) {
                auto invite = std::dynamic_pointer_cast<InviteCodeViewController>(app.ui().topScreen());
                ASSERT_TRUE(invite);
                EXPECT_EQ(invite->strTag(), "填写邀请码");
            }
            // Back to the tab: close what was presented, pop what was pushed.
            if (app.ui().topScreen()->presentingViewController())
                app.ui().topScreen()->dismissViewControllerAnimated(false);
            // Any action sheet still open is cancelled so the next case starts on the bare tab.
            if (app.ui().sheet())
                app.ui().answerSheet("取 消");
            // Unanimated, but still followed by a transition's wait, as every case ends.
            tab->navigationController()->popToRootViewControllerAnimated(false);
            app.ui().wait(platform::Transition::kDuration);
        }
    }
}

// Every scanned text pushes a NewsWebViewController whose newsWebUrl starts with that text. Its
// web view loads only http or https addresses. The session token TK-NEW is appended only to pages
// on the harness server, so example.com loads without it.
TEST_F(MineTest, AnyScannedTextOpensAsAPageAndOnlyTheOutletsOwnPagesGetTheSession)
{
    signIn();
    auto tab = openTab();
    // Every text opens the page screen; its web view loads only a web address.
    struct Case {
        std::string text;
        bool loads;
        bool token;
    };
    const Case cases[] = {
        {app.server().url("/ui/page?id=7"), true, true},
        {"https://example.com/a", true, false},
        {"5901234123457", false, false},
        {"hello-not-a-url", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::NotificationCenter::defaultCenter().post("ScanViewPush", c.text);
        app.ui().wait(platform::Transition::kDuration);
        auto page = std::dynamic_pointer_cast<NewsWebViewController>(app.ui().topScreen());
        ASSERT_TRUE(page);
        // starts_with, not equality, because the token may be appended after the text.
        EXPECT_EQ(page->newsWebUrl.starts_with(c.text), true) << page->newsWebUrl;
        EXPECT_EQ(!page->webView()->url().empty(), c.loads) << page->webView()->url();
        EXPECT_EQ(page->newsWebUrl.find("Token=TK-NEW") != std::string::npos, c.token);
        tab->navigationController()->popToRootViewControllerAnimated(false);
        app.ui().wait(platform::Transition::kDuration);
    }
}

// For each of the eight orientations, the saved file must be upright and sized like the upright
// rendering, and must keep the colour the reader saw at the top-left corner. It is uploaded once
// with the refreshed token and shown on the avatar button at once.
TEST_F(MineTest, APickedAvatarIsWrittenUprightAsJpegUploadedAndShownAtOnce)
{
    signIn();
    auto tab = openTab();
    const auto avatar = platform::AppPaths::documents() / MineViewController::kAvatarFileName;
    // Left half red, right half blue: wherever the camera turned it, the file
    // must hold the picture as the reader saw it.
    platform::RgbaBitmap bitmap{80, 40, platform::PixelBytes(80 * 40 * 4, 255)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            std::uint8_t* p = &bitmap.pixels[(y * 80 + x) * 4];
            p[0] = x < 40 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 40 ? 0 : 255;
        }
    auto photo = platform::Image::fromBitmap(bitmap, 1);
    using O = platform::ImageOrientation;
    for (O orientation : {O::Up, O::Down, O::Left, O::Right, O::UpMirrored, O::DownMirrored, O::LeftMirrored,
                          O::RightMirrored}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        app.server().clearRequests();
        platform::ClientEvents::shared().clear();
        ASSERT_TRUE(app.ui().tap(tab->cell->avatarButton));
        ASSERT_TRUE(app.ui().answerSheet("拍照"));
        app.ui().wait(platform::Transition::kDuration);
        ASSERT_TRUE(platform::testing::handInPhoto(photo, orientation));
        app.ui().wait(platform::Transition::kDuration);
        settle();

        auto shown = photo->withOrientation(orientation)->upright();
        auto saved = platform::Image::contentsOfFile(avatar.string());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->orientation(), O::Up);
        EXPECT_EQ(saved->size().width, shown->size().width);
        EXPECT_EQ(saved->size().height, shown->size().height);
        // The top-left corner is of the colour the reader saw there.
        const auto savedCorner = saved->bitmap().pixels;
        const auto shownCorner = shown->bitmap().pixels;
        EXPECT_NEAR(savedCorner[0], shownCorner[0], 40);
        EXPECT_NEAR(savedCorner[2], shownCorner[2], 40);

        // The file part is checked by field, name and declared type, and by its first two bytes,
        // FF D8, which begin a JPEG stream.
        auto uploads = app.server().requestsTo(kUploadPath);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].method, "POST");
        EXPECT_EQ(uploads[0].queryValue("Token"), "TK-NEW");
        ASSERT_EQ(uploads[0].files.size(), 1u);
        EXPECT_EQ(uploads[0].files[0].field, "File");
        EXPECT_EQ(uploads[0].files[0].fileName, "avatar.png");
        EXPECT_EQ(uploads[0].files[0].contentType, "image/png");
        EXPECT_EQ(uploads[0].files[0].bytes.substr(0, 2), "\xFF\xD8") << "JPEG bytes";
        // A good upload refreshes the profile, reported as no login; the header
        // keeps the new picture while the profile names none.
        EXPECT_EQ(app.ui().toastText(), "头像上传成功");
        // One profile request since this pass's clear; the refresh after an upload reports no
        // signIn.
        EXPECT_EQ(app.server().requestCount(kProfilePath), 1u);
        EXPECT_TRUE(events("analytics", "signIn").empty());
        ASSERT_TRUE(tab->cell->avatarButton->currentImage());
        EXPECT_EQ(tab->cell->avatarButton->currentImage()->size().width, shown->size().width);
        // Lets the upload toast clear before the next orientation.
        app.ui().wait(2);
    }
}

TEST_F(MineTest, AnAvatarThatCannotBeWrittenIsNotUploaded)
{
    signIn();
    auto tab = openTab();
    // A folder where the file belongs: the write fails and must be noticed.
    std::filesystem::create_directories(platform::AppPaths::documents() / MineViewController::kAvatarFileName / "x");
    app.server().clearRequests();
    const auto mark = markRequests(app.server());
    ASSERT_TRUE(app.ui().tap(tab->cell->avatarButton));
    ASSERT_TRUE(app.ui().answerSheet("从相册选择"));
    app.ui().wait(platform::Transition::kDuration);
    // Any picture will do, since the write fails before its content matters.
    ASSERT_TRUE(platform::testing::handInPhoto(platform::Image::filled(20, 20, platform::Color::white())));
    app.ui().wait(platform::Transition::kDuration);
    settle();
    // Nothing said, read before the check below lets the app's time run.
    EXPECT_TRUE(app.ui().overlayText().empty());
    EXPECT_TRUE(receivedNothing(app.server(), kUploadPath, mark));
}

// "推荐有礼" and then "新浪微博" open an editor with the title, description and link of the profile reply,
// one per line. Code 200 reports the share once, with TypeIndex carrying user id 42. Other codes
// only show their toast.
TEST_F(MineTest, AnInvitationShareReportsItsPlatformOnlyWhenShared)
{
    struct Case {
        int code;
        const char* toast;
        const char* shareType;
    };
    const Case cases[] = {{200, "分享成功", "4"}, {5052, "分享取消", ""}, {1, "分享失败", ""}};
    signIn();
    auto tab = openTab();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        app.server().clearRequests();
        platform::ClientEvents::shared().clear();
        ASSERT_TRUE(app.ui().tap("推荐有礼"));
        ASSERT_TRUE(app.ui().tap("新浪微博"));
        auto editors = events("share", "openEditor");
        ASSERT_EQ(editors.size(), 1u);
        EXPECT_EQ(editors[0]["text"], "邀你来读\n一起读\nhttp://127.0.0.1/m/invite");
        ASSERT_TRUE(platform::testing::answerShare(c.code));
        ASSERT_TRUE(platform::testing::waitForRequests());
        EXPECT_EQ(app.ui().toastText(), c.toast);
        auto reports = app.server().requestsTo(kSharePath);
        // A non-empty shareType marks the case that must send one report.
        ASSERT_EQ(reports.size(), *c.shareType ? 1u : 0u);
        if (*c.shareType) {
            EXPECT_EQ(reports[0].formValue("TypeValue"), "14");
            EXPECT_EQ(reports[0].formValue("TypeIndex"), "42");
            EXPECT_EQ(reports[0].formValue("ShareType"), "4");
        }
        // Closes any panel left with a "取 消" button, and the two-second wait lets the toast expire
        // before the next case.
        if (app.ui().find("取 消"))
            app.ui().tap("取 消");
        app.ui().wait(2);
    }
}
