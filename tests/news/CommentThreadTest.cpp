/*
 * Tests drive the thread screen of one comment in a launched app: a PerComViewController is given
 * a ComListVO record and pushed, and it asks the local server for the comment's replies with type
 * 11. The table header shows the comment itself, and replies appear about a second after their
 * reply arrives. Posting a reply goes to the shared comment endpoint, and an accepted one reloads
 * the thread from page 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CommonInstance.h"
#include "news/PerComCell.h"
#include "news/PerComViewController.h"
#include "news/ReplyView.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitForRequests;

namespace comment_thread_test {

// 5001 matches the ComIdx that open() gives the record, so the thread's requests land here.
constexpr const char* kRepliesPath = "/webapi/CommentApi/GetComments/5001";
constexpr const char* kPostPath = "/webapi/Article/Comment";

// Each reply has Idx first to first+count-1 and the same short text, so every row takes the base
// height.
std::string replies(int first, int count)
{
    nlohmann::json data = nlohmann::json::array();
    for (int i = first; i < first + count; ++i)
        data.push_back({{"Idx", i}, {"UserName", "r" + std::to_string(i)}, {"Detail", "回复"},
                        {"PostDate", "2016-03-02T09:00:00"}});
    return nlohmann::json{{"Data", data}}.dump();
}

class CommentThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        // By default the first page is full: 15 replies.
        app.server().setReply(kRepliesPath, 200, replies(1, 15));
    }

    // open() waits for the request to be made but not for the replies to show, which tests do with
    // a further one-second wait.
    std::shared_ptr<PerComViewController> open(const std::string& title = "地铁开通")
    {
        auto comment = std::make_shared<ComListVO>();
        comment->ComIdx = "5001";
        comment->ComUserName = "老街坊";
        comment->ComPostDate = "2016-03-01";
        comment->ComDetail = "终于等到这一天了！";
        comment->ComArticleTitle = title;
        auto thread = std::make_shared<PerComViewController>();
        thread->comListVO = comment;
        app.server().clearRequests();
        stack->pushViewController(thread, false);
        EXPECT_TRUE(waitForRequests());
        return thread;
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};

// Label texts of the table header in subview order.
std::vector<std::string> headerTexts(const PerComViewController& thread)
{
    std::vector<std::string> texts;
    for (const auto& view : thread.perComTableView()->tableHeaderView()->subviews())
        if (auto label = std::dynamic_pointer_cast<platform::Label>(view))
            texts.push_back(label->text());
    return texts;
}


TEST_F(CommentThreadTest, TheCommentHeadsItsRepliesWhichShowASecondAfterTheyCome)
{
    auto thread = open("");
    EXPECT_EQ(headerTexts(*thread),
              (std::vector<std::string>{"老街坊", "2016-03-01", "终于等到这一天了！", "ASCXASAS", "最新评论"}));
    auto requests = app.server().requestsTo(kRepliesPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "TypeValue=11&Page=1&PageSize=15&IsHot=0");
    // Right after the reply arrives the table is still empty and the loading overlay shows; the
    // rows appear a second later.
    EXPECT_TRUE(thread->replies().empty());
    EXPECT_EQ(app.ui().overlayText(), "努力加载中...");
    app.ui().wait(1);
    EXPECT_EQ(thread->replies().size(), 15u);
    EXPECT_EQ(thread->perComTableView()->numberOfRowsInSection(0), 15);
    EXPECT_EQ(app.ui().overlayText(), "");
    auto cell = std::dynamic_pointer_cast<PerComCell>(thread->perComTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->comTimeLab->text(), "2016-03-02");
    // A one-line reply row has the base height 69.
    EXPECT_EQ(thread->perComTableView()->rectForRowAtIndexPath({0, 0}).height, 69);
}

TEST_F(CommentThreadTest, AnAcceptedReplyReloadsTheThreadFromItsFirstPage)
{
    auto thread = open();
    app.ui().wait(1);
    thread->footerRereshing();
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(1);
    // After a pull-up the thread is on page 2 with 15 + 15 replies.
    EXPECT_EQ(thread->page(), 2);
    EXPECT_EQ(thread->replies().size(), 30u);

    app.server().setReply(kPostPath, 200, R"({"Result":1,"Message":"回复成功"})");
    app.server().setReply(kRepliesPath, 200, replies(100, 2));
    app.server().clearRequests();
    thread->CommentsAction();
    app.ui().wait(1);
    ASSERT_TRUE(app.ui().type("同意"));
    ASSERT_TRUE(app.ui().tap("发送"));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.ui().toastText(), "回复成功");
    auto posts = app.server().requestsTo(kPostPath);
    ASSERT_EQ(posts.size(), 1u);
    // A reply is posted against the comment's Idx with type 11.
    EXPECT_EQ(posts[0].formValue("ArticleId"), "5001");
    EXPECT_EQ(posts[0].formValue("TypeValue"), "11");
    EXPECT_EQ(posts[0].formValue("Detail"), "同意");
    // The second wait is for the reload the accepted post starts.
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(1);
    EXPECT_EQ(thread->page(), 1);
    // The reload starts again from page 1 and replaces the 30 rows with the new 2.
    EXPECT_EQ(thread->replies().size(), 2u);
}

TEST_F(CommentThreadTest, WithoutASessionTheReplyButtonOpensTheLoginScreen)
{
    auto thread = open();
    CommonInstance::instance().isLogin = false;
    thread->CommentsAction();
    app.ui().wait(1);
    EXPECT_FALSE(app.ui().findByClass("ReplyView"));
    EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
}

TEST_F(CommentThreadTest, AFailedPageIsAskedForAgain)
{
    auto thread = open();
    app.ui().wait(1);
    app.server().closeConnection(kRepliesPath);
    thread->footerRereshing();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.ui().toastText(), "操作失败");
    // The failed page-2 request leaves the page counter at 1 and the 15 rows shown, so the next
    // pull-up asks for page 2 again.
    EXPECT_EQ(thread->page(), 1);
    EXPECT_EQ(thread->replies().size(), 15u);
}

} // namespace comment_thread_test
