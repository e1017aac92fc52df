/*
 * Drives the share sheet in a launched app with a signed-in reader. The targets the sheet offers
 * depend on the schemes set as installed, and the tests check their order, titles and grid layout.
 * They also check how the sheet closes and which index a tapped target reports. A share then runs
 * through the shared share client, which the test answers by hand. The checks cover the toast, the
 * ShareType written into the share dictionary, the analytics event and the form posted to the
 * share path. Direct posts finish through the sheet, Weibo editors through the screen's delegate
 * method.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionSheetView.h"
#include "core/CommonInstance.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// A successful share is reported to this server path; a failed or cancelled share sends nothing
// there.
constexpr const char* kSharePath = "/webapi/Article/PostShare";

// A screen that shares through the sheet and hears its own Weibo results.
class SharingScreen : public platform::ViewController, public platform::ShareUiDelegate {
public:
    // Hands the editor's response to the sheet's shared finishing step with this screen's own
    // dictionary and an empty third argument; the Weibo test then expects no analytics event.
    void didFinishShare(const platform::ShareResponse& response) override
    {
        ActionSheetView::finishShare(response, *shareDic, std::nullopt);
    }
    // Held through a pointer so the test can read the ShareType that finishing a share writes into
    // it.
    std::shared_ptr<nlohmann::json> shareDic =
        std::make_shared<nlohmann::json>(nlohmann::json{{"TypeIndex", "2003"}, {"TypeValue", "4"}});
};

class ActionSheetViewTest : public ::testing::Test {
protected:
    // Each test starts launched and signed in, with both the weixin and mqq schemes installed and
    // an empty event log.
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        platform::Application::shared().setInstalledSchemes({"weixin", "mqq"});
        platform::ClientEvents::shared().clear();
    }

    // Adds a share sheet to the app window, and every index its btnClick reports is appended to
    // clicked.
    std::shared_ptr<ActionSheetView> show(bool invitation = false)
    {
        auto sheet = ActionSheetView::create("分享至", 0, invitation);
        sheet->btnClick = [this](int index) { clicked.push_back(index); };
        app.window()->addSubview(sheet);
        return sheet;
    }

    // Returns the arguments of every logged call with this name from one client, in log order.
    std::vector<nlohmann::json> events(const std::string& client, const std::string& call) const
    {
        std::vector<nlohmann::json> out;
        for (const auto& event : platform::ClientEvents::shared().of(client))
            if (event.call == call)
                out.push_back(event.args);
        return out;
    }

    AppHarness app;
    std::vector<int> clicked;
};

} // namespace

TEST_F(ActionSheetViewTest, OffersTheTargetsOfTheInstalledAppsInRowsOfThreeOrFour)
{
    // The panel is inset 7 points on each side, so it is 14 narrower than the screen.
    const double width = platform::Device::screenSize().width - 14;
    const double height = platform::Device::screenSize().height;
    struct Case {
        std::vector<std::string> schemes;
        std::vector<std::string> platforms;
        int columns;
        double panelHeight;
    };
    // Six targets fill rows of three, and four or fewer fill one row of four. The panel is 45
    // high, plus 76 per row, plus 78: two rows give 275 and one row gives 199. Both Weibo targets
    // are always offered, after the WeChat pair and then the QQ pair.
    const Case cases[] = {
        {{"weixin", "mqq"}, {"wxsession", "wxtimeline", "qq", "qzone", "sina", "tencent"}, 3, 45 + 76 * 2 + 78},
        {{"weixin"}, {"wxsession", "wxtimeline", "sina", "tencent"}, 4, 199},
        {{"mqq"}, {"qq", "qzone", "sina", "tencent"}, 4, 199},
        {{}, {"sina", "tencent"}, 4, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platforms.size());
        platform::Application::shared().setInstalledSchemes(c.schemes);
        auto sheet = show();
        EXPECT_EQ(sheet->shareBtnPlatformArray(), c.platforms);
        EXPECT_EQ(sheet->shareBtnTitleArray().size(), c.platforms.size());
        EXPECT_EQ(sheet->frame(), platform::Device::screenBounds());
        EXPECT_EQ(sheet->backGroundView()->frame(), (platform::Rect{7, height - c.panelHeight, width, c.panelHeight}));
        // Targets are tagged 200 plus their index and laid out in equal columns. With six targets
        // in three columns, index 4 sits in column 1 of row 1, at y 47 + 76 = 123.
        double column = width / c.columns;
        for (std::size_t i = 0; i < c.platforms.size(); ++i) {
            auto target = sheet->topsheetView()->viewWithTag(200 + static_cast<int>(i));
            ASSERT_TRUE(target);
            platform::Rect frame = target->frame();
            EXPECT_NEAR(frame.x, column * (i % c.columns), 1e-9);
            EXPECT_EQ(frame.y, 47 + 76.0 * (i / c.columns));
            EXPECT_NEAR(frame.width, column, 1e-9);
            EXPECT_EQ(frame.height, 70);
        }
        sheet->removeFromSuperview();
    }
    platform::Application::shared().setInstalledSchemes({"weixin"});
    auto titles = show()->shareBtnTitleArray();
    EXPECT_EQ(titles, (std::vector<std::string>{"微信好友", "微信朋友圈", "新浪微博", "腾讯微博"}));
}

TEST_F(ActionSheetViewTest, TheInvitationSheetPutsThePanelAboveTheTargets)
{
    auto sheet = show(true);
    // The invitation panel adds 140 to the two-row panel, giving 45 + 140 + 152 + 78 = 415. It
    // also pushes the first target down from 47 to 187.
    EXPECT_EQ(sheet->ShareHeight(), 140);
    EXPECT_EQ(sheet->backGroundView()->frame().height, 45 + 140 + 76 * 2 + 78);
    EXPECT_EQ(sheet->topsheetView()->viewWithTag(200)->frame().y, 187);
    EXPECT_TRUE(app.ui().shows("扫一扫，下载App\n填写邀请码即刻与你朋友一起dADO"));
}

TEST_F(ActionSheetViewTest, ClosesOnTheBackdropOrCancelButNotOnThePanel)
{
    auto sheet = show();
    // Lets the opening animation finish before any tap.
    app.ui().wait(0.3);
    platform::Rect panel = sheet->backGroundView()->frame();
    // A tap 20 points inside the top of the panel must not close the sheet. The later tap at (100,
    // 100) lands outside the panel and does close it.
    ASSERT_TRUE(app.ui().tapAt({panel.x + panel.width / 2, panel.y + 20}));
    app.ui().wait(0.3);
    EXPECT_TRUE(sheet->window());

    ASSERT_TRUE(app.ui().tapAt({100, 100}));
    app.ui().wait(0.3);
    EXPECT_FALSE(sheet->window());

    sheet = show();
    ASSERT_TRUE(app.ui().tap("取 消"));
    app.ui().wait(0.3);
    EXPECT_FALSE(sheet->window());
    // Neither way of closing counts as a choice, so btnClick is never called.
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ActionSheetViewTest, ATappedTargetClosesTheSheetThenNamesItsIndex)
{
    auto sheet = show();
    app.ui().wait(0.3);
    // Replaces the recording callback so that it can also read the sheet's alpha at the moment it
    // is called.
    sheet->btnClick = [this, &sheet](int index) {
        // The close has begun when the opener hears of the tap.
        EXPECT_EQ(sheet->alpha(), 0);
        clicked.push_back(index);
    };
    ASSERT_TRUE(app.ui().tap("QQ好友"));
    // The callback ran during the tap itself. QQ reports index 2 because it comes after the two
    // WeChat targets.
    EXPECT_EQ(clicked, std::vector<int>{2});
    app.ui().wait(0.3);
    EXPECT_FALSE(sheet->window());
}

TEST_F(ActionSheetViewTest, ResultsOfADirectPostAreToastedAndAGoodOneIsReported)
{
    struct Case {
        int index;
        int code;
        const char* toast;
        const char* shareType; // "" when nothing is reported
    };
    // Indices 0 to 3 are the WeChat and QQ targets, which post directly. A 200 reports ShareType 2
    // for WeChat and 1 for QQ; a cancel (5052) or a failure (500) only shows its toast.
    const Case cases[] = {
        {0, 200, "分享成功", "2"}, {1, 200, "分享成功", "2"}, {2, 200, "分享成功", "1"},
        {3, 200, "分享成功", "1"}, {1, 5052, "分享取消", ""}, {2, 500, "分享失败", ""},
    };
    auto screen = std::make_shared<SharingScreen>();
    for (const Case& c : cases) {
        // Index times 10000 plus the code gives each case its own trace number: for example, index
        // 1 cancelled gives 15052.
        SCOPED_TRACE(c.index * 10000 + c.code);
        platform::ClientEvents::shared().clear();
        app.server().clearRequests();
        auto dic = std::make_shared<nlohmann::json>(nlohmann::json{{"TypeIndex", "2003"}, {"TypeValue", "4"}});
        auto sheet = show();
        sheet->newsId = "2003";
        // The sheet is removed and released right after this call, so the pending share and its
        // report must not depend on the sheet staying alive.
        sheet->shareToSocialPlatform(c.index, "标题", "", nullptr, "http://example.com/a", screen, dic);
        sheet->removeFromSuperview();
        sheet.reset();

        auto posts = events("share", "post");
        ASSERT_EQ(posts.size(), 1u);
        // Empty content shares the title; no image shares the bundle's icon.
        EXPECT_EQ(posts[0]["text"], "标题");
        const char* platforms[] = {"wxsession", "wxtimeline", "qq", "qzone"};
        EXPECT_EQ(posts[0]["platforms"], nlohmann::json::array({platforms[c.index]}));
        EXPECT_NE(posts[0]["image"].get<std::string>().find("icon"), std::string::npos);
        // Four setExtraData calls are logged along with each post.
        EXPECT_EQ(events("share", "setExtraData").size(), 4u);

        // The answer writes ShareType into dic, the dictionary passed to the share, and not into
        // the screen's own dictionary.
        ASSERT_TRUE(platform::ShareClient::shared().answer(c.code));
        ASSERT_TRUE(platform::testing::waitForRequests());
        EXPECT_EQ(app.ui().toastText(), c.toast);
        auto shareEvents = events("analytics", "event");
        auto requests = app.server().requestsTo(kSharePath);
        if (*c.shareType) {
            EXPECT_EQ((*dic)["ShareType"], c.shareType);
            ASSERT_EQ(shareEvents.size(), 1u);
            EXPECT_EQ(shareEvents[0]["name"], "ArticleShare");
            EXPECT_EQ(shareEvents[0]["attributes"], (nlohmann::json{{"ArticleShare", "2003"}}));
            ASSERT_EQ(requests.size(), 1u);
            // The form carries the dictionary's two entries, then the ShareType from the answer,
            // then the user id, token and device key, in this order.
            EXPECT_EQ(requests[0].formFields,
                      (devserver::RecordedRequest::Pairs{{"TypeValue", "4"},
                                                         {"TypeIndex", "2003"},
                                                         {"ShareType", c.shareType},
                                                         {"UserIdx", "42"},
                                                         {"Token", "T-1"},
                                                         {"DeviceKey", "DEV-9"}}));
        } else {
            EXPECT_FALSE(dic->contains("ShareType"));
            EXPECT_TRUE(shareEvents.empty());
            EXPECT_TRUE(requests.empty());
        }
        // Two seconds pass before the next case reads the toast text again.
        app.ui().wait(2);
    }

    // An opener that names no article still sends the event.
    platform::ClientEvents::shared().clear();
    auto sheet = show();
    // No newsId is set here, which the event attribute shows as "(null)". The content is not
    // empty, so it is posted instead of the title.
    sheet->shareToSocialPlatform(0, "标题", "正文", nullptr, "http://example.com/a", screen, screen->shareDic);
    ASSERT_TRUE(platform::ShareClient::shared().answer(200));
    ASSERT_TRUE(platform::testing::waitForRequests());
    auto shareEvents = events("analytics", "event");
    ASSERT_EQ(shareEvents.size(), 1u);
    EXPECT_EQ(shareEvents[0]["attributes"], (nlohmann::json{{"ArticleShare", "(null)"}}));
    EXPECT_EQ(events("share", "post")[0]["text"], "正文");
}

TEST_F(ActionSheetViewTest, WeiboSharesGoThroughTheClientsEditorToTheScreen)
{
    struct Case {
        int index;
        int code;
        const char* toast;
        const char* shareType;
    };
    // Indices 4 and 5 open the sina and tencent editors. A 200 reports ShareType 4 or 3, while a
    // cancel or code 1 reports nothing.
    const Case cases[] = {{4, 200, "分享成功", "4"}, {5, 200, "分享成功", "3"}, {4, 5052, "分享取消", ""},
                          {5, 1, "分享失败", ""}};
    // The stand-in counts only requests to paths it answers.
    app.server().setReply(kSharePath, 200, R"({"Result":1,"Message":"分享成功"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index * 10000 + c.code);
        platform::ClientEvents::shared().clear();
        app.server().clearRequests();
        // Marks the requests seen so far, so a failed case can show that none reached the share
        // path after this point.
        const auto mark = markRequests(app.server());
        // A fresh screen per case gives each case its own dictionary. The test keeps holding the
        // screen because the client holds editor delegates only weakly.
        auto screen = std::make_shared<SharingScreen>();
        auto sheet = show();
        sheet->shareToSocialPlatform(c.index, "标题", "", nullptr, "http://example.com/a", screen, screen->shareDic);
        auto editors = events("share", "openEditor");
        ASSERT_EQ(editors.size(), 1u);
        // Empty content leaves a blank middle line between the title and the link in the editor
        // text.
        EXPECT_EQ(editors[0]["text"], "标题\n\nhttp://example.com/a");
        EXPECT_TRUE(events("share", "post").empty());

        // The response reaches the sheet only through the screen's didFinishShare, which passes
        // the screen's dictionary.
        ASSERT_TRUE(platform::ShareClient::shared().answer(c.code));
        ASSERT_TRUE(platform::testing::waitForRequests());
        EXPECT_EQ(app.ui().toastText(), c.toast);
        // The screen sends no share event of its own unless it shows an article.
        EXPECT_TRUE(events("analytics", "event").empty());
        if (*c.shareType) {
            EXPECT_EQ(app.server().requestCount(kSharePath), 1u);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kSharePath, mark));
        }
        if (*c.shareType) {
            EXPECT_EQ((*screen->shareDic)["ShareType"], c.shareType);
        }
        sheet->removeFromSuperview();
        app.ui().wait(2);
    }
}
