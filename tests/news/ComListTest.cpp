/*
 * Tests drive the comment list screen inside a launched app whose local server answers the
 * comments endpoint. Each test pushes a ComListViewController onto the signed-in navigation stack.
 * On an article the screen asks for two lists, hot and latest, and the fixture's handler picks the
 * body by the request's IsHot value. Tests then check the table, the recorded request queries and
 * form fields, toasts, alerts and analytics events. setLists must run before open() or before a
 * refresh, because the handler keeps copies of the bodies it was given. settle() is what lets the
 * replies and their UI work finish before checking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "news/ComListCell.h"
#include "news/ComListViewController.h"
#include "news/PerComViewController.h"
#include "news/ReplyView.h"
#include "platform/clients/ClientEvents.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitForRequests;

namespace comlist_test {

// The trailing 1001 matches the newsID and tagID that open() gives the screen, so every list
// request of these tests lands on this handler.
constexpr const char* kListPath = "/webapi/CommentApi/GetComments/1001";
constexpr const char* kPostPath = "/webapi/Article/Comment";
constexpr const char* kLikePath = "/webapi/Article/PostArticleZambia";

// Builds a reply body {"Data":[...]} of count records with Idx first to first+count-1;
// comments(100, 15) gives Idx 100 to 114, and a count of 0 gives an empty Data array. HeadImg is
// null, so a row shows the default image checked in ARowShowsItsCommentWithTheDayAndTheCounts.
std::string comments(int first, int count)
{
    nlohmann::json data = nlohmann::json::array();
    for (int i = first; i < first + count; ++i)
        data.push_back({{"Idx", i}, {"UserName", "u" + std::to_string(i)}, {"Detail", "d" + std::to_string(i)},
                        {"PostDate", "2016-03-01T08:30:00"}, {"CommentCount", 3}, {"ZambiaCount", 5},
                        {"HeadImg", nullptr}});
    return nlohmann::json{{"Data", data}}.dump();
}

// The comment list pushed on the news tab with a signed-in reader; the
// server's hot and latest lists are set per test.
class ComListTest : public ::testing::Test {
protected:
    // The order matters: sign in before reading the navigation controller, register the lists
    // before any screen asks, and clear events last so only a test's own analytics events are
    // counted.
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        // Two hot comments and one full page of 15 latest ones, PageSize being 15 in the queries.
        setLists(comments(1, 2), comments(100, 15));
        platform::ClientEvents::shared().clear();
    }

    // Registering again replaces the handler; the lambda holds copies, so a change takes effect
    // from the next request on and never alters a reply already sent.
    void setLists(std::string hot, std::string latest)
    {
        app.server().handle("GET", kListPath, [hot, latest](const devserver::RecordedRequest& request) {
            devserver::Reply reply;
            // Only IsHot=1 gets the hot body; any other value, including the activity's IsHot=0,
            // gets the latest one.
            reply.body = request.queryValue("IsHot") == "1" ? hot : latest;
            return reply;
        });
    }

    // An activity is named by pushTag and tagID and is asked for with TypeValue=12; an article is
    // named by newsListVO and asked for with its type 4. Recorded requests are cleared before the
    // push, so queries() afterwards sees only this screen's loads.
    std::shared_ptr<ComListViewController> open(bool activity = false)
    {
        auto list = std::make_shared<ComListViewController>();
        if (activity) {
            list->pushTag = "FoundView";
            list->tagID = "1001";
        } else {
            list->newsListVO = std::make_shared<NewsListVO>();
            list->newsListVO->newsID = "1001";
            list->newsListVO->newsTypeValue = "4";
        }
        app.server().clearRequests();
        stack->pushViewController(list, false);
        settle();
        return list;
    }

    // Replies answered and their work done, within the second a toast shows.
    void settle()
    {
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(0.5);
        // The second wait catches requests issued by the work done during the half-second pause,
        // such as a reload after a post.
        EXPECT_TRUE(waitForRequests());
    }

    // Query strings come in recording order; tests sort them where the two lists are asked for
    // together.
    std::vector<std::string> queries(const char* path)
    {
        std::vector<std::string> out;
        for (const auto& request : app.server().requestsTo(path))
            out.push_back(request.query);
        return out;
    }

    // Needs the comment list on top. The reply panel is given a second to appear before typing. An
    // ASSERT failing here returns only from this helper, so the calling test goes on.
    void postText(const std::string& text)
    {
        auto list = std::dynamic_pointer_cast<ComListViewController>(stack->topViewController());
        ASSERT_TRUE(list);
        list->CommentsAction();
        app.ui().wait(1);
        auto panel = std::dynamic_pointer_cast<ReplyView>(app.ui().findByClass("ReplyView"));
        ASSERT_TRUE(panel);
        ASSERT_TRUE(app.ui().type(text));
        ASSERT_TRUE(app.ui().tap(panel->publishBtn()));
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};


TEST_F(ComListTest, AnArticleAsksForItsHotAndLatestCommentsAndShowsThemInTitledSections)
{
    auto list = open();
    // The two lists are asked for together and may arrive in either order.
    auto asked = queries(kListPath);
    std::sort(asked.begin(), asked.end());
    // Sorted, IsHot=0 comes before IsHot=1.
    EXPECT_EQ(asked, (std::vector<std::string>{"TypeValue=4&Page=1&PageSize=15&IsHot=0",
                                               "TypeValue=4&Page=1&PageSize=15&IsHot=1"}));
    // hot and latest are how many records each list returns; titles and rows give the expected
    // header and row count per section.
    struct Case {
        int hot;
        int latest;
        std::vector<std::string> titles;
        std::vector<int> rows;
    };
    // A section exists for each non-empty list and is titled by which list it holds; with both
    // lists empty the table still keeps one untitled section with no rows.
    const Case cases[] = {
        {0, 0, {""}, {0}},
        {0, 3, {"最新评论"}, {3}},
        {2, 0, {"热门评论"}, {2}},
        {2, 3, {"热门评论", "最新评论"}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hot) + "/" + std::to_string(c.latest));
        setLists(comments(1, c.hot), comments(100, c.latest));
        // Reuses the same screen: a pull-down refresh reloads page 1 with this case's lists.
        list->headerRereshing();
        settle();
        auto& table = *list->tableView();
        // Asserted so that indexing titles and rows below stays within range.
        ASSERT_EQ(table.numberOfSections(), static_cast<int>(c.rows.size()));
        for (int s = 0; s < table.numberOfSections(); ++s) {
            EXPECT_EQ(list->titleForHeaderInSection(table, s), c.titles[static_cast<std::size_t>(s)]);
            EXPECT_EQ(table.numberOfRowsInSection(s), c.rows[static_cast<std::size_t>(s)]);
        }
    }
}

TEST_F(ComListTest, TheFirstOfItsTwoRepliesEndsTheOverlayAndThePullWhileTheOtherIsHeld)
{
    // Open is the first push, Down a pull-down refresh of page 1, Up a pull-up for the next page.
    enum class Pull { Open, Down, Up };
    struct Case {
        const char* what;
        Pull pull;
        bool holdHot;
        std::size_t hotRows, latestRows;
    };
    // After a pull-up the counts are two pages: 2 + 2 hot and 15 + 15 latest.
    const Case cases[] = {
        {"the first load, the latest comments held", Pull::Open, false, 2, 15},
        {"a pull-down, the hot comments held", Pull::Down, true, 2, 15},
        {"a pull-up, the latest comments held", Pull::Up, false, 4, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.server().clearFaults();
        // For the first load the screen is built but pushed only after the steer is in place, so
        // its very first requests are steered; the other cases start from a loaded screen.
        auto list = c.pull == Pull::Open ? std::make_shared<ComListViewController>() : open();
        // One list is held at the server while the other answers.
        auto held = std::make_shared<Gate>();
        const std::string heldHot = c.holdHot ? "1" : "0";
        // Only the request whose IsHot matches heldHot goes through the gate; the test waits for
        // it there and opens the gate only after its checks.
        app.server().steer(kListPath, [held, heldHot](const devserver::RecordedRequest& request, devserver::Reply&) {
            if (request.queryValue("IsHot") == heldHot)
                held->pass();
            return devserver::DevServer::Steer{};
        });
        if (c.pull == Pull::Open) {
            list->newsListVO = std::make_shared<NewsListVO>();
            list->newsListVO->newsID = "1001";
            list->newsListVO->newsTypeValue = "4";
            stack->pushViewController(list, false);
        } else {
            ASSERT_TRUE(c.pull == Pull::Down ? app.ui().pullDown() : app.ui().pullUp());
        }
        const int answering = c.holdHot ? 1 : 0; // the latest comments, or the hot ones
        // Waits until the held request has reached the gate and the other list's loading flag has
        // cleared, so the checks below see just one reply handled.
        ASSERT_TRUE(platform::testing::waitFor([&] { return held->reached() && !list->paging()->loading(answering); }));
        // Lets the overlay's fade run out before reading its text.
        app.ui().wait(platform::Hud::kFadeDuration);
        EXPECT_EQ(app.ui().overlayText(), "") << "the first reply hides the one overlay";
        EXPECT_FALSE(list->paging()->header()->isRefreshing()) << "the first reply ends the pull-down";
        EXPECT_FALSE(list->paging()->footer()->isRefreshing()) << "the first reply ends the pull-up";
        // Releasing the held reply and settling shows both replies were still used, as the row
        // counts below confirm.
        held->open();
        settle();
        EXPECT_EQ(list->hotList().size(), c.hotRows);
        EXPECT_EQ(list->latestList().size(), c.latestRows);
    }
}

TEST_F(ComListTest, AnActivityHasOnlyLatestCommentsWithoutTitlesInItsOwnRows)
{
    auto list = open(true);
    // An activity asks only for the latest list, with its own type 12.
    EXPECT_EQ(queries(kListPath), (std::vector<std::string>{"TypeValue=12&Page=1&PageSize=15&IsHot=0"}));
    auto& table = *list->tableView();
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(list->titleForHeaderInSection(table, 0), "");
    auto cell = std::dynamic_pointer_cast<ComListCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->variant(), ComListCell::ActivityComment);
}

TEST_F(ComListTest, ARowShowsItsCommentWithTheDayAndTheCounts)
{
    // Text long enough to need more than one line, so the row must grow.
    std::string longText(200, 'x');
    // The hot list is empty, so the single comment sits in section 0; ZambiaCount is given as text
    // and still shows as a count.
    setLists(comments(1, 0), nlohmann::json{{"Data", {{{"Idx", 7}, {"UserName", "老街坊"}, {"Detail", longText},
                                                       {"PostDate", "2016-03-01T08:30:00"}, {"CommentCount", 3},
                                                       {"ZambiaCount", "12"}, {"HeadImg", nullptr}}}}}.dump());
    auto list = open();
    auto cell = std::dynamic_pointer_cast<ComListCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->variant(), ComListCell::ArticleComment);
    EXPECT_EQ(cell->userNameLab->text(), "老街坊");
    // Both the row and the stored record keep only the day part of PostDate.
    EXPECT_EQ(cell->comTimeLab->text(), "2016-03-01");
    EXPECT_EQ(list->latestList()[0]->ComPostDate, "2016-03-01");
    EXPECT_EQ(cell->thumbLab->currentTitle(), "12");
    // The comment count is shown with a leading space.
    EXPECT_EQ(cell->comCountLab->currentTitle(), " 3");
    ASSERT_TRUE(cell->userImgView->image());
    EXPECT_EQ(cell->userImgView->image()->name(), "userImg");
    // Row height is 69 plus whatever the text needs beyond one line.
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height, 69 + ComListCell::heightForText(longText));
}

TEST_F(ComListTest, PagingAddsPagesAndAFailedPageIsAskedForAgain)
{
    // A page fails as the connection drops, or as its reply runs past the
    // size the client takes.
    for (bool oversized : {false, true}) {
        SCOPED_TRACE(oversized ? "reply over the size limit" : "connection dropped");
        auto list = open();
        ASSERT_EQ(list->latestList().size(), 15u);
        list->footerRereshing();
        settle();
        // One pull-up moves both lists to page 2, so latest holds 15 + 15 rows.
        EXPECT_EQ(list->latestPage(), 2);
        EXPECT_EQ(list->hotPage(), 2);
        EXPECT_EQ(list->latestList().size(), 30u);

        // The reply is 1024 bytes over the client's default limit.
        if (oversized)
            app.server().flood(kListPath, platform::FormRequest::kDefaultMaxResponseBytes + 1024, true);
        else
            app.server().closeConnection(kListPath);
        list->footerRereshing();
        settle();
        // A failed page leaves both page counters and both lists as they were (hot stays at 2 +
        // 2).
        EXPECT_EQ(app.ui().toastText(), "操作失败");
        EXPECT_EQ(list->latestPage(), 2);
        EXPECT_EQ(list->hotPage(), 2);
        EXPECT_EQ(list->latestList().size(), 30u);
        EXPECT_EQ(list->hotList().size(), 4u);
        app.server().clearFaults();
        app.server().clearRequests();
        list->footerRereshing();
        settle();
        auto asked = queries(kListPath);
        std::sort(asked.begin(), asked.end());
        // The next pull-up asks for page 3 again, the page that failed, for both lists.
        EXPECT_EQ(asked, (std::vector<std::string>{"TypeValue=4&Page=3&PageSize=15&IsHot=0",
                                                   "TypeValue=4&Page=3&PageSize=15&IsHot=1"}));
        stack->popViewControllerAnimated(false);
        // The pop and the wait also clear the toast, so the next round's toast check does not read
        // this one.
        app.ui().wait(1); // the toast goes
    }
}

TEST_F(ComListTest, APageMeasuresOnlyItsOwnRowsWhetherOrNotHotCommentsShow)
{
    for (bool hot : {true, false}) {
        SCOPED_TRACE(hot ? "hot comments above" : "no hot comments");
        setLists(comments(1, hot ? 2 : 0), comments(100, 15));
        auto list = open();
        for (int page = 2; page <= 4; ++page) {
            list->footerRereshing();
            settle();
            ASSERT_EQ(list->latestList().size(), 15u * static_cast<std::size_t>(page));
            // The load of the page that came last measured that page's rows, no more.
            EXPECT_LE(list->tableView()->rowsMeasuredAtLastLoad(), 15u);
        }
        // Every row stands as high as its own comment needs.
        auto& table = *list->tableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            // With hot comments section 0 is the hot list; without them section 0 is the latest
            // list.
            const auto& rows = hot && section == 0 ? list->hotList() : list->latestList();
            ASSERT_EQ(table.numberOfRowsInSection(section), static_cast<int>(rows.size()));
            for (std::size_t row = 0; row < rows.size(); ++row)
                EXPECT_EQ(table.rectForRowAtIndexPath({section, static_cast<int>(row)}).height,
                          ComListCell::kRowHeight + ComListCell::heightForMessageString(rows[row]->ComDetail));
        }
        stack->popViewControllerAnimated(false);
    }
}

TEST_F(ComListTest, AReplyToAnEarlierRefreshIsDropped)
{
    auto list = open();
    // The pull-up's page comes after a pull-down has started the list anew.
    app.server().delay(kListPath, 0.5);
    list->footerRereshing();
    app.server().clearFaults();
    setLists(comments(1, 1), comments(200, 2));
    list->headerRereshing();
    settle();
    // One hot and two latest starting at Idx 200 mean only the refresh's lists remain and the late
    // page was not added.
    EXPECT_EQ(list->latestList().size(), 2u);
    EXPECT_EQ(list->hotList().size(), 1u);
    EXPECT_EQ(list->latestList()[0]->ComIdx, "200");
}

TEST_F(ComListTest, PostingAComment)
{
    // reply is the post endpoint's body; shown is the expected toast; posted whether a post
    // request is sent; reloaded whether both lists are asked for again and the analytics event is
    // sent.
    struct Case {
        const char* name;
        bool session;
        std::string text;
        std::string reply; // "close" makes the request fail
        const char* shown;
        bool posted;
        bool reloaded;
    };
    // A missing Result counts as refused: its Message is shown but nothing reloads. A closed
    // connection or a body that is not JSON both end in the generic failure toast. The accepted
    // text keeps its spaces in the posted Detail.
    const Case cases[] = {
        {"no session", false, "", "", "", false, false},
        {"empty text", true, "", R"({"Result":1,"Message":"评论成功"})", "", false, false},
        {"accepted", true, "  好 ", R"({"Result":1,"Message":"评论成功"})", "评论成功", true, true},
        {"refused", true, "好", R"({"Message":"请先登录"})", "请先登录", true, false},
        {"failed", true, "好", "close", "操作失败!", true, false},
        {"unreadable", true, "好", "<html>", "操作失败!", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each open so every case starts from its own session state.
        CommonInstance::instance().isLogin = c.session;
        auto list = open();
        app.server().clearFaults();
        if (c.reply == "close")
            app.server().closeConnection(kPostPath);
        else
            app.server().setReply(kPostPath, 200, c.reply);
        app.server().clearRequests();
        platform::ClientEvents::shared().clear();
        // Without a session the reply action pushes the login screen and no reply panel appears.
        if (!c.session) {
            list->CommentsAction();
            app.ui().wait(1);
            EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
            EXPECT_FALSE(app.ui().findByClass("ReplyView"));
            stack->popToRootViewControllerAnimated(false);
            app.ui().wait(1);
            continue;
        }
        postText(c.text);
        // Empty text is refused on the device: an alert shows, the panel stays after confirming it
        // and is closed by its cancel button, and no post is sent.
        if (c.text.empty()) {
            auto alert = app.ui().alert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(), "评论内容不能为空");
            ASSERT_TRUE(app.ui().answerAlert("确定"));
            EXPECT_TRUE(app.ui().findByClass("ReplyView"));
            app.ui().tap("取消");
        } else {
            EXPECT_FALSE(app.ui().findByClass("ReplyView"));
        }
        settle();
        auto posts = app.server().requestsTo(kPostPath);
        // A connection the server closed may be tried once more by the HTTP client.
        ASSERT_EQ(posts.empty(), !c.posted);
        if (c.posted) {
            // ArticleId and TypeValue follow the article that open() named; Detail is the text as
            // typed.
            EXPECT_EQ(posts[0].formFields, (devserver::RecordedRequest::Pairs{
                                               {"idx", "0"}, {"Title", ""}, {"Detail", c.text}, {"U_Id", "42"},
                                               {"Nid", "1"}, {"ArticleId", "1001"}, {"Token", "T-1"},
                                               {"FlowIdx", "0"}, {"FloorIdx", "0"}, {"TypeValue", "4"}}));
            EXPECT_EQ(app.ui().toastText(), c.shown);
        }
        // An accepted post reloads page 1 of both lists, two requests; any other outcome asks for
        // none.
        EXPECT_EQ(queries(kListPath).size(), c.reloaded ? 2u : 0u);
        auto events = platform::ClientEvents::shared().of("analytics");
        bool commented = false;
        for (const auto& event : events)
            commented = commented || (event.args.contains("name") && event.args["name"] == "ArticleComment");
        EXPECT_EQ(commented, c.reloaded);
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ComListTest, AnActivityCommentNamesTheActivity)
{
    open(true);
    app.server().setReply(kPostPath, 200, R"({"Result":1,"Message":"评论成功"})");
    app.server().clearRequests();
    postText("报名了");
    settle();
    auto posts = app.server().requestsTo(kPostPath);
    ASSERT_EQ(posts.size(), 1u);
    // An activity comment is posted against its tagID with type 12, and the reload asks only for
    // the latest list.
    EXPECT_EQ(posts[0].formValue("ArticleId"), "1001");
    EXPECT_EQ(posts[0].formValue("TypeValue"), "12");
    EXPECT_EQ(queries(kListPath), (std::vector<std::string>{"TypeValue=12&Page=1&PageSize=15&IsHot=0"}));
}

TEST_F(ComListTest, LikingAComment)
{
    struct Case {
        const char* reply;
        int count;
        bool reloaded;
    };
    const Case cases[] = {
        {R"({"Result":1,"Message":"点赞成功"})", 6, true},
        {R"({"Result":0,"Message":"已经赞过了"})", 5, false},
        {R"({"Message":"点赞成功"})", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        auto list = open();
        app.server().setReply(kLikePath, 200, c.reply);
        app.server().clearRequests();
        auto liked = list->latestList()[0];
        // Section 0 holds the two default hot comments, so {1, 0} is the first latest comment, Idx
        // 100.
        auto cell = std::dynamic_pointer_cast<ComListCell>(list->tableView()->cellForRowAtIndexPath({1, 0}));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(app.ui().tap(cell->thumbLab));
        settle();
        auto likes = app.server().requestsTo(kLikePath);
        ASSERT_EQ(likes.size(), 1u);
        // TypeIndex is the liked comment's Idx; likes are sent with type 11.
        EXPECT_EQ(likes[0].formFields, (devserver::RecordedRequest::Pairs{{"TypeIndex", "100"}, {"UserIdx", "42"},
                                                                          {"Token", "T-1"}, {"TypeValue", "11"},
                                                                          {"DeviceKey", "DEV-9"}}));
        EXPECT_EQ(liked->ComZambiaCount, c.count);
        EXPECT_EQ(queries(kListPath).size(), c.reloaded ? 2u : 0u);
        // Whatever the outcome, the toast is the reply's Message read as text.
        EXPECT_EQ(app.ui().toastText(), platform::json::textValue(nlohmann::json::parse(c.reply)["Message"]));
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ComListTest, ARowOpensItsThreadOnlyWithASession)
{
    auto list = open();
    auto comment = list->latestList()[0];
    CommonInstance::instance().isLogin = false;
    // The row action gets the record and its index path; without a session it only pushes the
    // login screen.
    list->CommentsAction(comment, {1, 0});
    app.ui().wait(1);
    EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
    stack->popViewControllerAnimated(false);
    app.ui().wait(1);
    CommonInstance::instance().isLogin = true;
    list->CommentsAction(comment, {1, 0});
    app.ui().wait(1);
    auto thread = std::dynamic_pointer_cast<PerComViewController>(stack->topViewController());
    ASSERT_TRUE(thread);
    // The thread screen is given the very record from the list, not a copy: the shared pointers
    // compare equal.
    EXPECT_EQ(thread->comListVO, comment);
}

} // namespace comlist_test
