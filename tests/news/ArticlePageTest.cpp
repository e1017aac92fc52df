/*
 * Drives the article detail screen of the news tab end to end in AppHarness, against a local
 * server whose reply for each path a test can set. The fixture signs a reader in and serves a
 * 3000-point-tall detail page. It also has the token check answer "T-1". open() then builds a
 * NewsListVO, pushes a NewsDetaViewController for it, and waits until the count request and the
 * web load are done. Tests then read the toolbar badges, the web view's address and evaluated
 * scripts, the toast, the pushed screens and the server's recorded requests. Looping tests pop to
 * the root and wait a second after each case, so every case starts from a fresh push.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "news/ArticleReadLink.h"
#include "news/NewsDetaViewController.h"
#include "news/NewsDetailsView.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitFor;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace article_page_test {

// The path ends in the id of the article that open() builds, so a reply set here answers only that
// page's count request.
constexpr const char* kCountPath = "/webapi/Article/GetArticle/1001";
constexpr const char* kLikePath = "/webapi/Article/PostArticleZambia";
constexpr const char* kCheckPath = "/api/User/GetUserinfoByToken";
constexpr const char* kSharePath = "/webapi/Article/PostShare";

// An article page pushed on the news tab for a signed-in reader.
class ArticlePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        // The address the record carries; the page adds the token to it when loading, as the first
        // test checks.
        url = app.server().url("/ui/Article/Detail.html?Id=1001");
        platform::WebPage page;
        page.title = "文章";
        // The tall page leaves room for the scroll tests to move the offset to 300 and beyond.
        page.offsetHeight = 3000;
        platform::WebPages::set(app.server().url("/ui/Article/Detail.html"), page);
        // Default replies: counts of 7 and 12 match the record's own, and the token check hands
        // out "T-1", which every loaded address is expected to end with.
        app.server().setReply(kCountPath, 200, R"({"CommentCount":7,"ZambiaCount":12})");
        app.server().setReply(kCheckPath, 200, R"({"Code":0,"Token":"T-1"})");
        // Events from launch and sign-in are dropped, so a test sees only those of its own page.
        platform::ClientEvents::shared().clear();
    }

    // Builds a fresh record for article 1001 with the given counts as strings ("" stands for a
    // record without counts). It pushes the page without animation and waits for the requests and
    // the web load. Requests are cleared just before the push, so the count requests a test reads
    // belong to this opening.
    std::shared_ptr<NewsDetaViewController> open(const std::string& comments = "7", const std::string& likes = "12")
    {
        record = std::make_shared<NewsListVO>();
        record->newsID = "1001";
        record->newsTypeValue = "4";
        record->newsUrl = url;
        record->newsTitle = "地铁开通";
        record->newsCommentCount = comments;
        record->newsZambiaCount = likes;
        auto page = std::make_shared<NewsDetaViewController>();
        page->setNewsListVO(record);
        app.server().clearRequests();
        stack->pushViewController(page, false);
        settle();
        EXPECT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
        return page;
    }

    // The second wait catches requests that the first round of replies sets off, such as the count
    // refetch after an accepted like.
    void settle()
    {
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(0.5);
        EXPECT_TRUE(waitForRequests());
    }

    // Keeps only the font-zoom calls, in the order the page evaluated them.
    static std::vector<std::string> fontScripts(const platform::WebView& webView)
    {
        std::vector<std::string> out;
        for (const auto& script : webView.evaluatedScripts())
            if (script.starts_with("fontZoom("))
                out.push_back(script);
        return out;
    }

    // A badge detached from its toolbar reads "<removed>", so a test can tell a removed badge from
    // one that shows an empty text.
    static std::string badge(const std::shared_ptr<platform::Label>& label)
    {
        return label->superview() ? label->text() : "<removed>";
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
    std::shared_ptr<NewsListVO> record;
    std::string url;
};


TEST_F(ArticlePageTest, LoadsWithTheTokenWhileTheRecordKeepsItsOwnAddress)
{
    auto page = open();
    // The token goes only into the loaded address, and record->newsUrl stays bare. That is why the
    // second opening below adds one token and not two.
    EXPECT_EQ(page->webView()->url(), url + "&Token=T-1");
    EXPECT_EQ(record->newsUrl, url);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    auto counts = app.server().requestsTo(kCountPath);
    ASSERT_EQ(counts.size(), 1u);
    // The count request carries the group index and the same token as the page.
    EXPECT_EQ(counts[0].query, "NewsPaperGroupIdx=1&Token=T-1");
    auto events = platform::ClientEvents::shared().of("analytics");
    bool read = false;
    // The read event is accepted in either of two shapes: the full analytics payload, or any event
    // whose attributes name article 1001.
    for (const auto& event : events)
        read = read || event.args == nlohmann::json{{"name", "ArticleRead"}, {"attributes", {{"ArticleRead", "1001"}}}, {"sendNow", true}} ||
               (event.args.contains("attributes") && event.args["attributes"] == nlohmann::json{{"ArticleRead", "1001"}});
    EXPECT_TRUE(read);

    // Opened again, the page still loads one token.
    stack->popViewControllerAnimated(false);
    // Lets the pop finish, so the second push starts from the root.
    app.ui().wait(1);
    auto again = std::make_shared<NewsDetaViewController>();
    again->setNewsListVO(record);
    stack->pushViewController(again, false);
    settle();
    EXPECT_EQ(again->webView()->url(), url + "&Token=T-1");
}

TEST_F(ArticlePageTest, APictureOfThePageLeavesTheTokenOutOfItsAddress)
{
    auto page = open();
    const auto& shown = page->webView();
    ASSERT_EQ(shown->url(), url + "&Token=T-1");
    // The same page loaded without the token, in a web view of the same size.
    auto plain = std::make_shared<platform::WebView>(shown->bounds());
    plain->loadRequest(url);
    EXPECT_TRUE(waitFor([&] { return !plain->isLoading(); }));
    // Inset and offset are copied so both views draw the same part of the page. Equal PNG bytes
    // then show that the token changes nothing that is drawn.
    plain->scrollView()->setContentInset(shown->scrollView()->contentInset());
    plain->scrollView()->setContentOffset(shown->scrollView()->contentOffset());
    // Both views have the same bounds and are drawn at scale 1, so the two images match in size
    // and can be compared byte for byte.
    auto drawn = platform::ViewRenderer::image(*shown, 1);
    auto expected = platform::ViewRenderer::image(*plain, 1);
    ASSERT_TRUE(drawn && expected);
    EXPECT_EQ(drawn->pngData(), expected->pngData());
}

TEST_F(ArticlePageTest, CountsChangeOnlyWithAReplyThatCarriesThem)
{
    struct Case {
        const char* reply; // "close" fails the request
        const char* comments;
        const char* likes;
        const char* toast;
    };
    // Each count is judged on its own. A number or a numeric string replaces its badge: "31" lifts
    // only the like badge. A null, a missing key, a non-object reply or unparsable text leaves the
    // record's 7 and 12. Only a failed connection shows a toast.
    const Case cases[] = {
        {R"({"CommentCount":20,"ZambiaCount":30})", "20", "30", ""},
        {R"({"ZambiaCount":"31"})", "7", "31", ""},
        {R"({"CommentCount":null,"ZambiaCount":null})", "7", "12", ""},
        {"[]", "7", "12", ""},
        {"not json", "7", "12", ""},
        {"close", "7", "12", "系统错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // "close" makes the server drop the connection instead of answering.
        if (std::string(c.reply) == "close")
            app.server().closeConnection(kCountPath);
        else
            app.server().setReply(kCountPath, 200, c.reply);
        auto page = open();
        EXPECT_EQ(badge(page->detailsView()->commentLabel()), c.comments);
        EXPECT_EQ(badge(page->detailsView()->zambiaLabel()), c.likes);
        EXPECT_EQ(app.ui().toastText(), c.toast);
        // Faults are cleared once the page is open, so the next case gets a reply again.
        app.server().clearFaults();
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ArticlePageTest, BadgesKeepTheirPlaceWhenTheRecordHasNoCounts)
{
    // The reply carries only the comment count. The like badge has no count from either the record
    // or the server, so it shows "0" and stays in place.
    app.server().setReply(kCountPath, 200, R"({"CommentCount":5})");
    auto page = open("", "");
    EXPECT_EQ(badge(page->detailsView()->commentLabel()), "5");
    EXPECT_EQ(badge(page->detailsView()->zambiaLabel()), "0");

    // An empty count handed to the toolbar removes its badge for good.
    auto bar = std::make_shared<NewsDetailsView>(platform::Rect{0, 0, 375, 50});
    // Order matters here: once the empty comment count has removed its badge, the later "5" does
    // not bring it back.
    bar->assignmentWithComment("", "123456789012");
    bar->assignmentWithComment("5", "123456789012");
    EXPECT_FALSE(bar->commentLabel()->superview());
    ASSERT_TRUE(bar->zambiaLabel()->superview());
    // A twelve-digit like count gets a 50-point badge. "12" gets its measured width in the
    // 10-point system font plus 10.
    EXPECT_EQ(bar->zambiaLabel()->frame().width, 50);
    bar->assignmentWithComment("5", "12");
    EXPECT_EQ(bar->zambiaLabel()->frame().width,
              platform::TextMeasure::size("12", platform::Font::system(10)).width + 10);
}

TEST_F(ArticlePageTest, TheFontMenuStoresTheChoiceAndAppliesIt)
{
    struct Case {
        const char* stored; // "" leaves the key unset
        const char* button;
        std::vector<std::string> scripts; // after the page's own load
        const char* storedAfter;
    };
    // Picking the stored size evaluates nothing. Picking another size applies its zoom (1.2 for
    // big, 0.8 for small) and stores it. Cancel applies the stored zoom again, or 1.0 when nothing
    // is stored, and leaves the key as it was.
    const Case cases[] = {
        {"middle", "中", {}, "middle"},
        {"middle", "大", {"fontZoom(1.200000);"}, "big"},
        {"big", "小", {"fontZoom(0.800000);"}, "small"},
        {"small", "取消", {"fontZoom(0.800000);"}, "small"},
        {"", "取消", {"fontZoom(1.000000);"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.button);
        auto& defaults = platform::UserDefaults::standard();
        if (*c.stored)
            defaults.setString("newsFontFlg", c.stored);
        else
            defaults.removeObject("newsFontFlg");
        auto page = open();
        auto loaded = fontScripts(*page->webView());
        // The page's own load applies the stored size once. That first script is skipped below, so
        // only the menu's effect is compared.
        ASSERT_EQ(loaded.size(), 1u);
        page->fontSizeAction();
        auto sheet = app.ui().sheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "请选择正文字体");
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"大", "中", "小", "取消"}));
        ASSERT_TRUE(app.ui().answerSheet(c.button));
        auto scripts = fontScripts(*page->webView());
        EXPECT_EQ(std::vector<std::string>(scripts.begin() + 1, scripts.end()), c.scripts);
        EXPECT_EQ(defaults.stringForKey("newsFontFlg").value_or(""), c.storedAfter);
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ArticlePageTest, ALikeRaisesTheBadgeOnlyWhenTheServerTookIt)
{
    struct Case {
        bool session;
        const char* reply;
        const char* likes;
        std::size_t countRequests;
    };
    // With a session, a Result of 1 raises the badge from 12 to 13 and sets off a second count
    // request. A Result of 0, or none at all, keeps 12 and only the opening's count request.
    // Without a session the like is never sent and the login screen is pushed.
    const Case cases[] = {
        {true, R"({"Result":1,"Message":"点赞成功"})", "13", 2},
        {true, R"({"Result":0,"Message":"已经赞过了"})", "12", 1},
        {true, R"({"Message":"点赞成功"})", "12", 1},
        {false, R"({"Result":1,"Message":"点赞成功"})", "12", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The flag is set after SetUp's sign-in, so it is what the page finds when the like is
        // tapped.
        CommonInstance::instance().isLogin = c.session;
        app.server().setReply(kLikePath, 200, c.reply);
        // The count reply repeats the old counts, so the badge shows the page's own raise.
        app.server().setReply(kCountPath, 200, R"({"ErrorCount":0})");
        auto page = open();
        // The mark is taken after opening, so only requests set off by the like are compared
        // against it.
        const auto mark = markRequests(app.server());
        page->thumbUpAction();
        settle();
        if (c.session) {
            EXPECT_EQ(app.server().requestsTo(kLikePath).size(), 1u);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kLikePath, mark));
        }
        EXPECT_EQ(badge(page->detailsView()->zambiaLabel()), c.likes);
        EXPECT_EQ(app.server().requestsTo(kCountPath).size(), c.countRequests);
        if (!c.session) {
            EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
        }
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ArticlePageTest, LinksTheReaderTapsOpenTheirScreensAndNeverLoadInThePage)
{
    const std::string prefix = ArticleReadLink::prefix();
    struct Case {
        std::string link;
        std::string tokenReply;
        std::string opened; // "" when nothing is pushed
        std::size_t checks;
    };
    // Every tapped link is refused by the web view, and the page's address stays. The app's host,
    // the vote host and the app's own scheme each cost one token check. Only the app's host with a
    // valid token opens the comment list; an expired token opens nothing and leaves an alert. Read
    // links open screens with no check. In the 2002 link, the fields after "?" split on "&", so
    // the fourth, "Other", becomes the new record's title and the eighth, "3", its comment count.
    const Case cases[] = {
        {"http://app.quelmora.local/", R"({"Code":0,"Token":"T-1"})", "ComListViewController", 1},
        {"http://app.quelmora.local/", R"({"Code":40001,"Message":"登录已失效"})", "", 1},
        {"http://vote/", R"({"Code":0,"Token":"T-1"})", "", 1},
        {"quelmora://app.quelmora.local/CheckLogin", R"({"Code":0,"Token":"T-1"})", "", 1},
        {prefix + "2002?4&1&/a.jpg&Other&D&x&y&3&9", "", "NewsDetaViewController", 0},
        {prefix + "31?4&7&/a.jpg&Topic", "", "NewsDefaultViewController", 0},
        {prefix + "31x?4&1", "", "NewsWebViewController", 0},
        {url + "&isfullscreen=true", "", "NetworkWebViewController", 0},
        {app.server().url("/ui/Page/Other.html"), "", "NewsWebViewController", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link + " " + c.tokenReply);
        auto page = open();
        if (!c.tokenReply.empty())
            app.server().setReply(kCheckPath, 200, c.tokenReply);
        // Cleared after open(), so the checks counted are the tap's alone.
        app.server().clearRequests();
        const auto mark = markRequests(app.server());
        const std::string shown = page->webView()->url();
        EXPECT_FALSE(page->webView()->tapLink(c.link));
        app.ui().wait(1);
        EXPECT_EQ(page->webView()->url(), shown);
        if (c.checks > 0) {
            EXPECT_EQ(app.server().requestCount(kCheckPath), c.checks);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kCheckPath, mark));
        }
        auto top = stack->topViewController();
        // The page itself on top means nothing was pushed, which the cases write as "".
        EXPECT_EQ(top == page ? "" : top->className(), c.opened);
        if (auto next = std::dynamic_pointer_cast<NewsDetaViewController>(top); next && next != page) {
            EXPECT_EQ(next->newsListVO()->newsID, "2002");
            EXPECT_EQ(next->newsListVO()->newsTitle, "Other");
            EXPECT_EQ(next->newsListVO()->newsCommentCount, "3");
        }
        // An expired token leaves an alert. The loop dismisses it, restores the check reply and
        // signs the reader in again, so the next case starts signed in.
        if (auto alert = app.ui().alert())
            app.ui().answerAlert("取消");
        app.server().setReply(kCheckPath, 200, R"({"Code":0,"Token":"T-1"})");
        LaunchSupport::signInSampleReader();
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ArticlePageTest, AWeiboShareReportsItsResult)
{
    struct Case {
        int code;
        const char* toast;
        bool reported;
    };
    // Only the success code 200 sends a share report, with the article id as TypeIndex and
    // ShareType "4". The cancel code 5052 and the failure 500 only show their toasts.
    const Case cases[] = {{200, "分享成功", true}, {5052, "分享取消", false}, {500, "分享失败", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto page = open();
        page->shareAction();
        // Choosing the platform in the share sheet records a "share" client event holding what the
        // share editor was given.
        ASSERT_TRUE(app.ui().tap("新浪微博"));
        auto editors = platform::ClientEvents::shared().of("share");
        ASSERT_FALSE(editors.empty());
        // The shared link is the page without the token or any query.
        EXPECT_NE(editors.back().args.dump().find(app.server().url("/ui/Article/Detail.html")), std::string::npos);
        EXPECT_EQ(editors.back().args.dump().find("Token"), std::string::npos);
        // Cleared so the only share report looked for is the one that the answer sets off.
        app.server().clearRequests();
        // Hands the result code back to the page as the share platform's reply.
        ASSERT_TRUE(platform::ShareClient::shared().answer(c.code));
        ASSERT_TRUE(waitForRequests());
        app.ui().wait(0.1);
        EXPECT_EQ(app.ui().toastText(), c.toast);
        auto reports = app.server().requestsTo(kSharePath);
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(reports[0].formValue("TypeIndex"), "1001");
            EXPECT_EQ(reports[0].formValue("ShareType"), "4");
        }
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ArticlePageTest, AnOpenedArticleShowsItsToolbarAtOnceAndItsBackButtonLeadsBack)
{
    auto page = open();
    // Without a drag: the toolbar is on the bottom 50 points with its back button in sight.
    EXPECT_EQ(page->detailsView()->frame().y, 667 - 50);
    EXPECT_TRUE(app.ui().findByTag(100));
    // Presses the toolbar's back button. The wait covers the pop transition before the root screen
    // is read.
    ASSERT_TRUE(app.ui().back());
    app.ui().wait(platform::Transition::kDuration);
    EXPECT_EQ(stack->topViewController()->className(), "MainClassViewController");
}

TEST_F(ArticlePageTest, TheToolbarHidesWhileTheReaderReadsOnAndShowsOnTheWayBack)
{
    auto page = open();
    auto toolbarY = [&] { return page->detailsView()->frame().y; };
    // The toolbar is 50 points tall on a 667-point screen. At 667 it sits just below the bottom
    // edge; at 617 it is in view.
    const double hidden = 667;
    const double shown = 617;
    // The page starts below the status bar, at the offset that shows the toolbar.
    auto& scroll = *page->webView()->scrollView();
    EXPECT_EQ(scroll.contentOffset().y, -20);
    EXPECT_EQ(toolbarY(), shown);
    struct Step {
        double offset;
        double y;
    };
    // The toolbar follows the direction of scrolling, not the position. 100 and 300 read on and
    // hide it, 250 goes back and shows it, and 260 hides it again. Near the top, -10 shows it, 0
    // is a move down and hides it, and -20 shows it.
    const Step steps[] = {{100, hidden}, {300, hidden}, {250, shown}, {260, hidden}, {-10, shown}, {0, hidden}, {-20, shown}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.offset);
        scroll.setContentOffset({0, step.offset});
        EXPECT_EQ(toolbarY(), step.y);
    }
    // A finger's drag does the same: reading on hides it, going back shows it.
    ASSERT_TRUE(app.ui().scroll(200));
    app.ui().wait(1);
    EXPECT_EQ(toolbarY(), hidden);
    ASSERT_TRUE(app.ui().scroll(-100));
    app.ui().wait(1);
    EXPECT_EQ(toolbarY(), shown);
    // The comment button of the shown toolbar opens the comments.
    ASSERT_TRUE(app.ui().tap(app.ui().findByTag(102)));
    app.ui().wait(1);
    EXPECT_EQ(stack->topViewController()->className(), "ComListViewController");
}

} // namespace article_page_test
