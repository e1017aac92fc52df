/*
 * Covers the like and favourite action in three layers. UserActionReply::read parses reply bodies.
 * NavigationView builds its buttons and forwards taps to a RecordingOwner delegate. ColTubView
 * sends the action and reports only the ones the server accepted. The fixture launches the app,
 * signs in the sample reader and clears recorded client events, so each test starts with a session
 * and no events. showBar adds the bar to the window so that taps go through the UI harness.
 * Requests are checked on the harness server, toasts through app.ui(), and analytics through
 * ClientEvents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/UserActionReply.h"
#include "news/ColTubView.h"
#include "news/ColTubViewDelegate.h"
#include "news/NavDelegate.h"
#include "news/NavigationView.h"
#include "platform/clients/ClientEvents.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// A bar built with accord true posts to the like path and one built with accord false posts to the
// favourite path, as the cases further down pair them.
constexpr const char* kLikePath = "/webapi/Article/PostArticleZambia";
constexpr const char* kFavouritePath = "/webapi/Article/PostCollection";

// Implements both delegate interfaces and logs each callback as a string, so tests compare the
// whole sequence of calls. CollectionSuccess logs the item id along with its name.
struct RecordingOwner : NavDelegate, ColTubViewDelegate {
    void shareAction() override { calls.push_back("share"); }
    void backAction() override { calls.push_back("back"); }
    void loginAction() override { calls.push_back("login"); }
    void CollectionSuccess(const std::string& itemId) override { calls.push_back("success " + itemId); }
    std::vector<std::string> calls;
};

// The launched app with a signed-in reader.
class UserActionBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        platform::ClientEvents::shared().clear();
    }

    // Keeps only recorded "event" calls of the given name and returns their arguments, so tests
    // can read the attributes.
    std::vector<nlohmann::json> analytics(const std::string& name) const
    {
        std::vector<nlohmann::json> out;
        for (const auto& event : platform::ClientEvents::shared().of("analytics"))
            if (event.call == "event" && event.args.value("name", "") == name)
                out.push_back(event.args);
        return out;
    }

    // The bar over the window, so that its buttons take real taps.
    std::shared_ptr<NavigationView> showBar(bool accord, bool display)
    {
        // TypeIndex 31 and TypeValue 12 reappear in the posted form. accord picks the like or
        // favourite image, and display decides whether the share and action buttons exist.
        auto bar = NavigationView::create({0, 0, 320, 64}, {{"TypeIndex", "31"}, {"TypeValue", "12"}}, accord, display);
        bar->setDelegate(owner);
        app.window()->addSubview(bar);
        return bar;
    }

    // Lists the background image of each Button subview in order and skips other views. In the
    // bars shown, the buttons sit at subviews 1 to 3, so this list is offset by one from
    // subviews().
    static std::vector<std::string> buttonImages(const NavigationView& bar)
    {
        std::vector<std::string> out;
        for (const auto& view : bar.subviews())
            if (auto button = std::dynamic_pointer_cast<platform::Button>(view))
                out.push_back(button->currentBackgroundImage()->name());
        return out;
    }

    AppHarness app;
    // Shared with each bar as its delegate, and recreated for every test with the fixture.
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
};

} // namespace

TEST(UserActionReplyTest, ReadsOnlyObjectsAndTheirResult)
{
    struct Case {
        const char* body;
        bool read;
        bool hasResult;
        int result;
        const char* message;
    };
    // Result is accepted as a number, a numeric string or a bool. null or absent gives hasResult
    // false, while "abc" counts as present with result 0. A non-string Message such as 7 becomes
    // "7". Any body that is not a JSON object (null, an array, HTML or nothing) gives no reply.
    const Case cases[] = {
        {R"({"Result":1,"Message":"点赞成功"})", true, true, 1, "点赞成功"},
        {R"({"Result":"1","Message":"收藏成功"})", true, true, 1, "收藏成功"},
        {R"({"Result":true})", true, true, 1, ""},
        {R"({"Result":false,"Message":"已收藏"})", true, true, 0, "已收藏"},
        {R"({"Result":0,"Message":"已赞过"})", true, true, 0, "已赞过"},
        {R"({"Result":null,"Message":"失败"})", true, false, 0, "失败"},
        {R"({"Message":"请先登录"})", true, false, 0, "请先登录"},
        {R"({"Result":"abc","Message":7})", true, true, 0, "7"},
        {"null", false, false, 0, ""},
        {R"([{"Result":1}])", false, false, 0, ""},
        {"<html>", false, false, 0, ""},
        {"", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto reply = UserActionReply::read(c.body);
        ASSERT_EQ(reply.has_value(), c.read);
        if (!reply)
            continue;
        EXPECT_EQ(reply->hasResult, c.hasResult);
        EXPECT_EQ(reply->result, c.result);
        EXPECT_EQ(reply->message, c.message);
    }
}

TEST_F(UserActionBarTest, TheBarOffersShareAndOneActionOnlyWhenDisplayed)
{
    auto like = showBar(true, true);
    // With accord true the action button shows foundTubImg.png, and with accord false (the next
    // check) it shows foundColImg.png.
    EXPECT_EQ(buttonImages(*like), (std::vector<std::string>{"leftBack", "foundShareImg", "foundTubImg.png"}));
    // The share button sits at x 288 and the action button at x 253, both 20 by 20 at y 32.
    EXPECT_EQ(like->subviews()[2]->frame(), (platform::Rect{288, 32, 20, 20}));
    EXPECT_EQ(like->subviews()[3]->frame(), (platform::Rect{253, 32, 20, 20}));
    EXPECT_EQ(buttonImages(*NavigationView::create({0, 0, 320, 64}, {}, false, true)),
              (std::vector<std::string>{"leftBack", "foundShareImg", "foundColImg.png"}));
    // With display false only the back button is built.
    EXPECT_EQ(buttonImages(*NavigationView::create({0, 0, 320, 64}, {}, true, false)),
              std::vector<std::string>{"leftBack"});

    // Subview 1 is back and subview 2 is share, and the owner records the taps in that order.
    ASSERT_TRUE(app.ui().tap(like->subviews()[1]));
    ASSERT_TRUE(app.ui().tap(like->subviews()[2]));
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"back", "share"}));
}

TEST_F(UserActionBarTest, WithoutASessionTheBarAsksForALoginAndSendsNothing)
{
    // Clearing isLogin after setup stands for a lost session. The action tap then calls
    // loginAction instead of sending.
    CommonInstance::instance().isLogin = false;
    auto bar = showBar(true, true);
    // Taken after the bar is shown, so only requests caused by the tap count.
    const auto mark = markRequests(app.server());
    ASSERT_TRUE(app.ui().tap(bar->subviews()[3]));
    EXPECT_EQ(owner->calls, std::vector<std::string>{"login"});
    EXPECT_TRUE(receivedNothing(app.server(), kLikePath, mark));
}

TEST_F(UserActionBarTest, TheBarSendsTheFormAndToastsWhateverTheServerSays)
{
    struct Case {
        bool accord;
        const char* path;
        int status;
        const char* body;
        const char* toast;
    };
    // Acceptance and refusal both toast the server's Message. A body that does not parse as an
    // object toasts "操作失败!".
    const Case cases[] = {
        {true, kLikePath, 200, R"({"Result":1,"Message":"点赞成功"})", "点赞成功"},
        // A refusal shows the server's word too, and the bar looks the same afterwards.
        {false, kFavouritePath, 200, R"({"Result":0,"Message":"已收藏"})", "已收藏"},
        {true, kLikePath, 200, "null", "操作失败!"},
        {true, kLikePath, 200, "<html>busy</html>", "操作失败!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        app.server().clearRequests();
        app.server().setReply(c.path, c.status, c.body);
        auto bar = showBar(c.accord, true);
        ASSERT_TRUE(app.ui().tap(bar->subviews()[3]));
        // The request blocks: its reply has been handled when the tap returns.
        EXPECT_EQ(app.ui().toastText(), c.toast);
        auto requests = app.server().requestsTo(c.path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        // The bar's two fields are interleaved in a fixed order with the sample reader's user id
        // 42, token T-1 and device key DEV-9.
        EXPECT_EQ(requests[0].formFields, (devserver::RecordedRequest::Pairs{{"TypeIndex", "31"},
                                                                             {"UserIdx", "42"},
                                                                             {"Token", "T-1"},
                                                                             {"TypeValue", "12"},
                                                                             {"DeviceKey", "DEV-9"}}));
        // The bar keeps its three buttons whatever the server answered.
        EXPECT_EQ(buttonImages(*bar).size(), 3u);
        bar->removeFromSuperview();
        app.ui().wait(2);
    }
    // With the server stopped the tap toasts "操作失败!" and logs no ArticleLike event.
    app.stopServer();
    auto bar = showBar(true, true);
    ASSERT_TRUE(app.ui().tap(bar->subviews()[3]));
    EXPECT_EQ(app.ui().toastText(), "操作失败!");
    EXPECT_TRUE(analytics("ArticleLike").empty());
    app.ui().wait(2);

    // A request that cannot even be made is the system's fault, not the action's.
    platform::Settings::setOverrides({{"CmsWebApiBaseUrl", "nope://127.0.0.1/webapi/"}});
    ASSERT_TRUE(app.ui().tap(bar->subviews()[3]));
    EXPECT_EQ(app.ui().toastText(), "系统错误");
}

TEST_F(UserActionBarTest, TheSenderReportsOnlyAnAcceptedAction)
{
    struct Case {
        const char* body;
        const char* toast;
        bool accepted;
    };
    // Only Result 1, "1" or true counts as accepted. Any object toasts its Message, and a body
    // that is not an object toasts "操作失败!".
    const Case cases[] = {
        {R"({"Result":1,"Message":"收藏成功"})", "收藏成功", true},
        {R"({"Result":"1","Message":"收藏成功"})", "收藏成功", true},
        {R"({"Result":true,"Message":"ok"})", "ok", true},
        {R"({"Result":0,"Message":"已收藏"})", "已收藏", false},
        {R"({"Message":"请稍后"})", "请稍后", false},
        {"null", "操作失败!", false},
        {"[1]", "操作失败!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        platform::ClientEvents::shared().clear();
        owner->calls.clear();
        app.server().setReply(kFavouritePath, 200, c.body);
        auto sender = std::make_shared<ColTubView>();
        sender->setDelegate(owner);
        // An id the server gave as a number is sent and reported as its text.
        sender->userBehaviorActions(NavigationView::favouriteUrl(), {{"TypeIndex", 2003}, {"TypeValue", 4}});
        EXPECT_EQ(sender->typeIndex, "2003");
        EXPECT_EQ(app.ui().toastText(), c.toast);
        if (c.accepted) {
            EXPECT_EQ(owner->calls, std::vector<std::string>{"success 2003"});
            auto events = analytics("ArticleLike");
            ASSERT_EQ(events.size(), 1u);
            // The event is named ArticleLike even though this action posts to the favourite URL.
            EXPECT_EQ(events[0]["attributes"], (nlohmann::json{{"ArticleLike", "2003"}}));
        } else {
            EXPECT_TRUE(owner->calls.empty());
            EXPECT_TRUE(analytics("ArticleLike").empty());
        }
        app.ui().wait(2);
    }
    app.stopServer();
    auto sender = std::make_shared<ColTubView>();
    // This sender has no delegate. With the server stopped, the failure shows both as a toast and
    // as an overlay.
    sender->userBehaviorActions(NavigationView::likeUrl(), {{"TypeIndex", "5"}, {"TypeValue", "4"}});
    EXPECT_EQ(app.ui().toastText(), "操作失败!");
    EXPECT_EQ(app.ui().overlayText(), "操作失败!");
}
