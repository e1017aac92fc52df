/*
 * Exercises LiveComViewController, a live report page pushed onto the news tab's navigation stack,
 * against the local server that AppHarness provides. SetUp signs in the sample reader and gives
 * the favourite-state, add and remove endpoints default replies. open() builds a NewsListVO for
 * report 1012, clears recorded requests and pushes the page; settle() waits for requests on both
 * sides of half a second of app time, so follow-up requests are caught too. Tests check the
 * token-bearing URL, the layout, the favourite button against server replies, and the toast text
 * and form fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CommonInstance.h"
#include "news/LiveComViewController.h"
#include "news/ReplyView.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace live_page_test {

// The state path ends in 1012, the same id open() gives the report.
constexpr const char* kStatePath = "/webapi/Article/GetArticle/1012";
constexpr const char* kAddPath = "/webapi/Article/PostCollection";
constexpr const char* kRemovePath = "/webapi/Article/DeleteCollection";
constexpr const char* kPostPath = "/webapi/Article/Comment";

// A live report pushed on the news tab for a signed-in reader.
class LivePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        url = app.server().url("/ui/Page/Live.html?Id=1012");
        platform::WebPages::set(app.server().url("/ui/Page/Live.html"), platform::WebPage{});
        // Default state is not collected; cases below override it before opening.
        app.server().setReply(kStatePath, 200, R"({"IsCollected":0})");
        app.server().setReply(kAddPath, 200, R"({"Result":1,"Message":"收藏成功"})");
        app.server().setReply(kRemovePath, 200, R"({"Result":1,"Message":"取消成功"})");
    }

    std::shared_ptr<LiveComViewController> open()
    {
        // Kept on the fixture so tests can check the page loads a token-bearing URL without
        // rewriting the record's own newsUrl.
        record = std::make_shared<NewsListVO>();
        record->newsID = "1012";
        record->newsTypeValue = "4";
        record->newsUrl = url;
        auto page = std::make_shared<LiveComViewController>();
        page->setNewsListVO(record);
        // Cleared before the push so request counts cover only what this page asks for.
        app.server().clearRequests();
        stack->pushViewController(page, false);
        settle();
        return page;
    }

    void settle()
    {
        // The second wait catches requests started during the half second of app time, such as
        // ones issued after a reply arrives.
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(0.5);
        EXPECT_TRUE(waitForRequests());
    }

    void tapFavourite(const LiveComViewController& page)
    {
        // Button 3, tagged 1003, is the favourite button.
        ASSERT_TRUE(app.ui().tap(page.buttons()[3]));
        settle();
    }

    static bool tinted(const LiveComViewController& page)
    {
        // A button whose background is not the plain "LiveCollectImg" image counts as tinted,
        // which the tests expect exactly when the report is collected.
        return page.buttons()[3]->currentBackgroundImage() != platform::Image::named("LiveCollectImg");
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
    std::shared_ptr<NewsListVO> record;
    std::string url;
};


TEST_F(LivePageTest, TheReportLoadsWithTheTokenBetweenItsStripAndItsBar)
{
    auto page = open();
    // The sample reader's token T-1 is appended with "&" because the URL already has a query.
    EXPECT_EQ(page->webView()->url(), url + "&Token=T-1");
    EXPECT_EQ(record->newsUrl, url);
    // On a 667-high screen the web view sits below a 20-point top strip and above the 38-point
    // bottom bar: 667 - 38 - 20 = 609 high.
    EXPECT_EQ(page->webView()->frame(), (platform::Rect{0, 20, 375, 667 - 38 - 20}));
    // The first button sits at the left edge; the other three step leftward from the right edge in
    // 40-point steps, all 21 by 21 at y 667 - 29.
    const double xs[] = {10, 375 - 30, 375 - 70, 375 - 110};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page->buttons()[static_cast<std::size_t>(i)]->frame(), (platform::Rect{xs[i], 667 - 29, 21, 21}));
        EXPECT_EQ(page->buttons()[static_cast<std::size_t>(i)]->tag(), 1000 + i);
    }
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(app.server().requestsTo(kStatePath).size(), 1u);
}

TEST_F(LivePageTest, TheFavouriteButtonFollowsTheServer)
{
    struct Case {
        const char* state;
        const char* removal; // "close" fails it
        bool before;
        bool after;
        const char* toast;
    };
    // The state is collected whether IsCollected is the number 1 or the text "1", and unreadable
    // state counts as not collected. A removal reply without Result fails, keeps the state and
    // shows the server's message. A closed connection shows a fixed failure toast.
    const Case cases[] = {
        {R"({"IsCollected":1})", R"({"Result":1,"Message":"取消成功"})", true, false, "取消成功"},
        {R"({"IsCollected":"1"})", R"({"Message":"请稍后再试"})", true, true, "请稍后再试"},
        {R"({"IsCollected":1})", "close", true, true, "取消失败"},
        {R"({"IsCollected":0})", "", false, true, "收藏成功"},
        {"not json", "", false, true, "收藏成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state + std::string(" ") + c.removal);
        app.server().setReply(kStatePath, 200, c.state);
        // Clears the previous case's closed connection before this case sets its own fault or
        // reply.
        app.server().clearFaults();
        if (std::string(c.removal) == "close")
            app.server().closeConnection(kRemovePath);
        else if (*c.removal)
            app.server().setReply(kRemovePath, 200, c.removal);
        auto page = open();
        EXPECT_EQ(page->isCollected(), c.before);
        EXPECT_EQ(tinted(*page), c.before);
        // Marks the request log so receivedNothing below only looks at requests made by the tap.
        const auto mark = markRequests(app.server());
        tapFavourite(*page);
        EXPECT_EQ(app.server().requestsTo(c.before ? kRemovePath : kAddPath).size() > 0, true);
        // The toast first: the check lets the app's time run, and the toast goes in a second.
        EXPECT_EQ(app.ui().toastText(), c.toast);
        // The opposite endpoint must never be called: a collected report only removes, an
        // uncollected one only adds.
        EXPECT_TRUE(receivedNothing(app.server(), c.before ? kAddPath : kRemovePath, mark));
        EXPECT_EQ(page->isCollected(), c.after);
        EXPECT_EQ(tinted(*page), c.after);
        if (c.before && std::string(c.removal) != "close") {
            auto removal = app.server().requestsTo(kRemovePath);
            ASSERT_EQ(removal.size(), 1u);
            // The report id goes as TypeIndex and the record's type as TypeValue; token, user and
            // device key come from the sample reader.
            EXPECT_EQ(removal[0].formFields, (devserver::RecordedRequest::Pairs{{"TypeIndex", "1012"}, {"Token", "T-1"},
                                                                               {"UserIdx", "42"}, {"TypeValue", "4"},
                                                                               {"DeviceKey", "DEV-9"}}));
        }
        // Returns to the root and lets a second of app time pass so the next case opens a fresh
        // page.
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

// The removal reply is held back 0.5 s so the page can be popped while its request is still in
// flight.
TEST_F(LivePageTest, APageLeftWhileItsRemovalIsUnderWayGoesAndTheToastSaysHowTheRemovalEnded)
{
    app.server().setReply(kStatePath, 200, R"({"IsCollected":1})");
    app.server().delay(kRemovePath, 0.5);
    std::weak_ptr<LiveComViewController> page = open();
    ASSERT_TRUE(app.ui().tap(page.lock()->buttons()[3]));
    ASSERT_EQ(platform::FormRequest::inFlightCount(), 1);

    stack->popToRootViewControllerAnimated(false);
    // The page is freed on pop even though its removal request is unfinished, and its overlay goes
    // with it.
    EXPECT_TRUE(page.expired());
    EXPECT_EQ(app.ui().overlayText(), "");

    EXPECT_TRUE(waitForRequests());
    EXPECT_EQ(app.server().requestsTo(kRemovePath).size(), 1u);
    // The toast still reports the removal's outcome after the page is gone.
    EXPECT_EQ(app.ui().toastText(), "取消成功");
}

TEST_F(LivePageTest, OnlyTheReportsOwnFavouriteMarksIt)
{
    auto page = open();
    // A success for another id is ignored; only the page's own id 1012 marks it collected.
    page->CollectionSuccess("999");
    EXPECT_FALSE(page->isCollected());
    page->CollectionSuccess("1012");
    EXPECT_TRUE(page->isCollected());
}

// Without a session, chat opens the login screen and asks for nothing on return. A favourite tap
// also opens the login screen, without an add request, and after that every return to the page
// asks for the state again.
TEST_F(LivePageTest, AFavouriteWithoutASessionAsksForTheStateOnEveryReturn)
{
    CommonInstance::instance().isLogin = false;
    auto page = open();
    const auto mark = markRequests(app.server());
    // Chat without a session opens the login screen but asks for nothing on return.
    page->CommentsAction();
    app.ui().wait(1);
    EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
    stack->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(app.server().requestsTo(kStatePath).size(), 1u);

    tapFavourite(*page);
    EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
    EXPECT_TRUE(receivedNothing(app.server(), kAddPath, mark));
    for (std::size_t returns = 1; returns <= 2; ++returns) {
        stack->popViewControllerAnimated(false);
        settle();
        EXPECT_EQ(app.server().requestsTo(kStatePath).size(), 1u + returns);
        // Pushing a plain screen on top lets the next pop return to the page once more, so each
        // loop counts one further state request.
        stack->pushViewController(std::make_shared<platform::ViewController>(), false);
        app.ui().wait(1);
    }
}

TEST_F(LivePageTest, ChatPostsACommentOnTheReport)
{
    auto page = open();
    app.server().setReply(kPostPath, 200, R"({"Result":1,"Message":"发送成功"})");
    page->CommentsAction();
    app.ui().wait(1);
    ASSERT_TRUE(app.ui().shows("聊 天"));
    ASSERT_TRUE(app.ui().type("加油"));
    ASSERT_TRUE(app.ui().tap("发送"));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.ui().toastText(), "发送成功");
    auto posts = app.server().requestsTo(kPostPath);
    ASSERT_EQ(posts.size(), 1u);
    // The comment carries the report id, the record's type and the typed text as form fields.
    EXPECT_EQ(posts[0].formValue("ArticleId"), "1012");
    EXPECT_EQ(posts[0].formValue("TypeValue"), "4");
    EXPECT_EQ(posts[0].formValue("Detail"), "加油");
}

} // namespace live_page_test
