/*
 * Exercises MyComViewController, a two-tab comment list in which each tab pages through its own
 * endpoint, and checks where a tapped row leads and how ComListCell shows it. comment() builds one
 * server record and page() wraps records in the Code / Data / Data envelope the screen reads.
 * SetUp serves two comments on the first tab and one on the second. open() clears recorded
 * requests, pushes a new screen and settles. Tests then drive tab taps, pull-downs
 * (headerRereshing) and pull-ups (footerRereshing) and check queries, rows, toasts, alerts and
 * opened screens.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/MyActiveView.h"
#include "local/FoundSignUpViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "news/ArticleReadLink.h"
#include "news/ComListCell.h"
#include "news/MyComViewController.h"
#include "news/NewsDetaViewController.h"
#include "news/NewsWebViewController.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "tests/server/ServerArrivals.h"

using platform::testing::waitForRequests;

namespace my_comments_test {

constexpr const char* kMePath = "/api/User/QueryCommentWithMe/me";
constexpr const char* kOtherPath = "/api/User/QueryCommentWithMe/other";

// Only TypeValue, Url and Value vary per call. TableIndex "21" is the id each opened screen should
// receive, and Title is the name or title it should show.
nlohmann::json comment(const std::string& type, const std::string& url, const std::string& value = "")
{
    return {{"idx", 1},           {"Image", nullptr},      {"Uid", "me"},  {"Detail", "好"},
            {"TableIndex", "21"}, {"TypeValue", type},     {"PostDate", "2026-02-25T19:10:00"},
            {"Expense", "68"},    {"Value", value},        {"Title", "老城小馆"}, {"Url", url}};
}

// Code 0 marks success; the rows sit under Data.Data, an envelope the failure cases below break on
// purpose.
std::string page(const std::vector<nlohmann::json>& comments)
{
    return nlohmann::json{{"Code", 0}, {"Message", ""}, {"Data", {{"Data", comments}}}}.dump();
}

class MyCommentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        // The first tab serves an article-type comment (4) and a shop-type comment (1) whose Value
        // 3 is its star count.
        app.server().setReply(kMePath, 200, page({comment("4", "http://x/a"), comment("1", "http://x/s", "3")}));
        app.server().setReply(kOtherPath, 200, page({comment("0", "http://x/o")}));
    }

    std::shared_ptr<MyComViewController> open()
    {
        auto screen = std::make_shared<MyComViewController>();
        app.server().clearRequests();
        stack->pushViewController(screen, false);
        settle();
        return screen;
    }

    // Waits, runs half a second of app time, then waits again so requests issued in that time
    // finish too.
    void settle()
    {
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(0.5);
        EXPECT_TRUE(waitForRequests());
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};


TEST_F(MyCommentsTest, TheTabsAskForTheirOwnCommentsFromTheFirstPage)
{
    auto screen = open();
    auto asked = app.server().requestsTo(kMePath);
    ASSERT_EQ(asked.size(), 1u);
    // A first load asks for page 1 of 15 and passes the reader's token.
    EXPECT_EQ(asked[0].query, "Token=T-1&Page=1&PageSize=15");
    EXPECT_EQ(screen->comments().size(), 2u);
    EXPECT_EQ(screen->tabHeader()->frame(), (platform::Rect{0, 64, 375, 46}));

    // The other tab empties the list at once and loads its own first page.
    ASSERT_TRUE(app.ui().tap("评论我的"));
    // The switch clears the rows before the other tab's reply arrives, so the old tab's comments
    // never show under the new tab.
    EXPECT_TRUE(screen->comments().empty());
    settle();
    EXPECT_EQ(screen->currentTab(), 1);
    ASSERT_EQ(screen->comments().size(), 1u);
    EXPECT_EQ(app.server().requestsTo(kOtherPath).at(0).query, "Token=T-1&Page=1&PageSize=15");

    // The tab shown, tapped again, starts again from its first page.
    screen->footerRereshing();
    settle();
    EXPECT_EQ(screen->page(), 2);
    ASSERT_TRUE(app.ui().tap("评论我的"));
    settle();
    EXPECT_EQ(screen->page(), 1);
    EXPECT_EQ(screen->comments().size(), 1u);
}

TEST_F(MyCommentsTest, AnAnswerForATabNoLongerShownIsDropped)
{
    auto screen = open();
    // The pull-down's reply for the first tab is delayed 0.3 s, so it arrives after the switch to
    // tab 1 and must be dropped; the one row left has the other tab's type "0".
    app.server().delay(kMePath, 0.3);
    screen->headerRereshing();
    screen->MyActiveViewdidSelect(1);
    settle();
    EXPECT_EQ(screen->currentTab(), 1);
    ASSERT_EQ(screen->comments().size(), 1u);
    EXPECT_EQ(screen->comments()[0]->ComTypeValue, "0");
}

TEST_F(MyCommentsTest, ReplyCodesAndFailures)
{
    struct Case {
        const char* name;
        std::string reply; // "close" fails the request
        std::size_t rows;
        const char* toast;
        bool prompt;
    };
    // A nonzero code keeps the rows and toasts the message. Code 40001, even as text, ends the
    // session and raises a prompt. An unreadable code or body does nothing. Code 0 with null inner
    // data empties the list. A closed connection keeps the rows and shows a fixed toast.
    const Case cases[] = {
        {"refused", R"({"Code":10001,"Message":"参数错误"})", 2, "参数错误", false},
        {"session ended", R"({"Code":"40001","Message":"登录已失效"})", 2, "", true},
        {"unreadable code", R"({"Code":"abc","Message":"x"})", 2, "", false},
        {"not json", "oops", 2, "", false},
        {"no inner data", R"({"Code":0,"Data":{"Data":null}})", 0, "", false},
        {"failed", "close", 2, "请求失败，请稍后再试!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signing in again each case undoes the sign-out the session-ended case causes.
        LaunchSupport::signInSampleReader();
        app.server().clearFaults();
        app.server().setReply(kMePath, 200, page({comment("4", "http://x/a"), comment("1", "http://x/s", "3")}));
        auto screen = open();
        ASSERT_EQ(screen->comments().size(), 2u);
        if (c.reply == "close")
            app.server().closeConnection(kMePath);
        else
            app.server().setReply(kMePath, 200, c.reply);
        screen->headerRereshing();
        ASSERT_TRUE(waitForRequests());
        EXPECT_EQ(screen->comments().size(), c.rows);
        EXPECT_EQ(app.ui().toastText(), c.toast);
        EXPECT_EQ(static_cast<bool>(app.ui().alert()), c.prompt);
        EXPECT_EQ(CommonInstance::instance().isLogin, !c.prompt);
        // Dismisses the prompt so it does not carry into the next case.
        if (c.prompt)
            app.ui().answerAlert("取消");
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(MyCommentsTest, AfterAPullDownThatDoesNotShowAPullUpAsksForThePageAfterTheShownOnes)
{
    // Pages of fifteen comments, each its own; a pull-down's page 1 fails, is
    // refused or cannot be read, and the two pages shown stay.
    struct Case {
        const char* name;
        const char* firstPage; // "close" fails the request
    };
    const Case cases[] = {
        {"failed", "close"},
        {"refused", R"({"Code":10001,"Message":"参数错误"})"},
        {"not json", "oops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared with the server handler so the test can switch page 1 to the failing reply after
        // the first two pages load.
        auto firstPage = std::make_shared<std::atomic<bool>>(true);
        const std::string failing = c.firstPage;
        app.server().handle("GET", kMePath, [firstPage, failing](const devserver::RecordedRequest& request) {
            // The page number comes from the query and defaults to 1 when absent.
            const int number = std::stoi(request.queryValue("Page").value_or("1"));
            // Only page 1 fails, and only after the flag is cleared; for "close" the connection is
            // also closed below, so the body is never read.
            if (number == 1 && !*firstPage)
                return devserver::Reply{200, failing};
            std::vector<nlohmann::json> comments;
            for (int i = 1; i <= MyComViewController::kPageSize; ++i) {
                auto each = comment("0", "http://x/" + std::to_string(number) + "-" + std::to_string(i));
                // Ids are 100 × page + row, so page 2 row 3 is "203"; three pages give 45 distinct
                // ids.
                each["TableIndex"] = std::to_string(100 * number + i);
                comments.push_back(each);
            }
            return devserver::Reply{200, page(comments)};
        });
        auto screen = open();
        screen->footerRereshing();
        settle();
        // Two pages of kPageSize (15) loaded: 30 rows.
        ASSERT_EQ(screen->comments().size(), 30u);
        *firstPage = false;
        if (failing == "close")
            app.server().closeConnection(kMePath);
        screen->headerRereshing();
        settle();
        EXPECT_EQ(screen->comments().size(), 30u);
        // The failed pull-down leaves both the rows and the page counter at 2.
        EXPECT_EQ(screen->page(), 2);
        app.server().clearFaults();
        const auto asked = app.server().requestCount(kMePath);
        screen->footerRereshing();
        settle();
        ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kMePath, asked + 1));
        // The next pull-up asks for page 3, continuing after the rows shown rather than from the
        // failed page 1.
        EXPECT_EQ(app.server().requestsTo(kMePath).back().queryValue("Page"), "3");
        std::set<std::string> ids;
        for (const auto& each : screen->comments())
            ids.insert(each->ComTypeIndex);
        // 45 distinct ids among 45 rows means no page was shown twice.
        EXPECT_EQ(ids.size(), 45u);
        EXPECT_EQ(screen->comments().size(), 45u);
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(MyCommentsTest, AShopCommentShowsItsStarsAndSpend)
{
    struct Case {
        const char* value;
        int lit;
    };
    // Value 3 lights three stars, 7 is capped at five, and 0 or an empty value lights none.
    for (const Case& c : {Case{"3", 3}, Case{"7", 5}, Case{"0", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.value);
        app.server().setReply(kMePath, 200, page({comment("1", "http://x/s", c.value), comment("4", "http://x/a")}));
        auto screen = open();
        auto cell = std::dynamic_pointer_cast<ComListCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->variant(), ComListCell::MyShopComment);
        int lit = 0;
        for (const auto& star : cell->comValueImgViews)
            lit += star->image()->name() == "star_highlighted";
        EXPECT_EQ(lit, c.lit);
        // The spend label is built from Expense, the time label shows only the date part of
        // PostDate, and the record keeps the full timestamp.
        EXPECT_EQ(cell->comPerLab->text(), "人均:68");
        EXPECT_EQ(cell->comTitleLab->text(), "老城小馆");
        EXPECT_EQ(cell->comTimeLab->text(), "2026-02-25");
        EXPECT_EQ(screen->comments()[0]->ComPostDate, "2026-02-25T19:10:00");
        // A shop comment row is 110 high.
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height, 110);
        auto other = std::dynamic_pointer_cast<ComListCell>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->variant(), ComListCell::MyComment);
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(MyCommentsTest, ARowOpensWhatWasCommented)
{
    // The full link carries nine fields after "?"; its eighth field, 150, becomes the article's
    // comment count. The short link lacks the last field and yields no count.
    const std::string link = ArticleReadLink::prefix() + "1001?4&1&/a.jpg&T&D&x&y&150&320";
    const std::string shortLink = ArticleReadLink::prefix() + "1001?4&1&/a.jpg&T&D&x&y&150";
    struct Case {
        std::string type;
        std::string url;
        std::string opened; // "alert" for the alert
    };
    // Type 4 with an empty URL shows an alert instead of opening anything. Types 1 and 2 open shop
    // and goods details; 4, 7 and 10 open the article screen; 12 opens sign-up. Type 0, type 11
    // and an unreadable type fall back to the web page.
    const Case cases[] = {
        {"4", "", "alert"},
        {"1", "http://x/shop", "DuzedudaZozaShopsDetailViewController"},
        {"2", "http://x/goods", "DuzedudaZozaGoodsDetailViewController"},
        {"4", link, "NewsDetaViewController"},
        {"7", shortLink, "NewsDetaViewController"},
        {"10", "http://x/a", "NewsDetaViewController"},
        {"12", "http://x/act", "FoundSignUpViewController"},
        {"0", "http://x/page", "NewsWebViewController"},
        {"11", "http://x/page", "NewsWebViewController"},
        {"abc", "http://x/page", "NewsWebViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.url);
        app.server().setReply(kMePath, 200, page({comment(c.type, c.url)}));
        auto screen = open();
        // Calls the table's selection handler directly rather than tapping, so the row's layout
        // plays no part.
        screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 0});
        app.ui().wait(1);
        auto top = stack->topViewController();
        if (c.opened == "alert") {
            EXPECT_EQ(top, screen);
            auto alert = app.ui().alert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->message(), "该评论对象已不存在!");
            app.ui().answerAlert("确定");
        } else {
            EXPECT_EQ(top->className(), c.opened);
        }
        // Each opened screen takes its id from TableIndex and its name or title from Title, and
        // the shop also takes the URL.
        if (auto shop = std::dynamic_pointer_cast<DuzedudaZozaShopsDetailViewController>(top)) {
            EXPECT_EQ(shop->h5_urlStr, c.url);
            EXPECT_EQ(shop->shopsId, "21");
            EXPECT_EQ(shop->shopsName, "老城小馆");
        } else if (auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(top)) {
            EXPECT_EQ(goods->goodsId, "21");
            EXPECT_EQ(goods->goodsTitle, "老城小馆");
        } else if (auto article = std::dynamic_pointer_cast<NewsDetaViewController>(top)) {
            const auto& record = *article->newsListVO();
            EXPECT_EQ(record.newsID, "21");
            EXPECT_EQ(record.newsTypeValue, c.type);
            EXPECT_EQ(record.newsUrl, c.url);
            EXPECT_EQ(record.newsTitle, "老城小馆");
            EXPECT_EQ(record.newsCommentCount, c.url == link ? "150" : "");
        } else if (auto signUp = std::dynamic_pointer_cast<FoundSignUpViewController>(top)) {
            EXPECT_EQ(signUp->foundActiveVO()->ActiveID, "21");
            EXPECT_EQ(signUp->foundActiveVO()->ActiveUrl, c.url);
            EXPECT_EQ(signUp->foundActiveVO()->ActiveTitle, "老城小馆");
        }
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

} // namespace my_comments_test
