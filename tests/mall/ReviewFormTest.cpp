/*
 * Exercises the review form controller inside the launched app. Each test signs in the sample
 * reader and pushes a form set up as a shop review (type "1") or a goods review (type "2"). It
 * then taps stars and the submit button through the UI harness and checks the requests recorded on
 * the create path, the alerts shown and whether the form left the stack. A success notification is
 * counted from SetUp onward, so a test can compare the count before and after a submit. Replies
 * are set on the server before the tap, and tests wait for requests before reading alerts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mall/DuzedudaZozaCommentViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// Replies are set and recorded posts are looked up by this path alone, so every test here shares
// it.
constexpr const char* kPath = "/api/Merchant/Comment/create";

// A review form on the app's stack, for a shop or an ordered goods item.
class ReviewFormTest : public ::testing::Test {
protected:
    // Launch comes first because the top screen and its navigation controller exist only once the
    // app runs. The observer token is held in a member so the subscription lasts as long as the
    // fixture, and each posted notification adds one to successes.
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        succeeded = platform::NotificationCenter::defaultCenter().addObserver(
            "NotificationCommentSucceed", [this](const platform::Notification&) { ++successes; });
    }

    // Type "1" gets commentID "301" and the shop name; any other type gets "1001" and the goods
    // name. These IDs come back as Id in the query and TableIndex in the form body. The
    // half-second wait lets the pushed form load before a test reads its outlets.
    std::shared_ptr<DuzedudaZozaCommentViewController> open(const std::string& type, const std::string& order = "")
    {
        auto form = DuzedudaZozaCommentViewController::loadFromLayout();
        form->commentID = type == "1" ? "301" : "1001";
        form->commentType = type;
        form->orderID = order;
        form->shopsName = type == "1" ? "霁川山茶油坊" : "霁川山茶油礼盒";
        stack->pushViewController(form, false);
        app.ui().wait(0.5);
        return form;
    }

    // Stars are numbered from 1, so star 3 taps the button at index 2; 0 or a number past the last
    // button would index out of range.
    void rate(DuzedudaZozaCommentViewController& form, int star) { app.ui().tap(form.starLevelButtons[star - 1]); }

    // Each comparison yields a bool that adds 0 or 1, so the result is the number of buttons
    // currently showing the highlighted image.
    int lit(const DuzedudaZozaCommentViewController& form)
    {
        int count = 0;
        for (const auto& star : form.starLevelButtons)
            count += star->currentImage()->name() == "star_highlighted";
        return count;
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
    platform::ObserverToken succeeded;
    int successes = 0;
};

} // namespace

// Both forms are opened with order "88", so the empty orderID on the shop form shows the form
// itself drops the order for a shop review once it is shown.
TEST_F(ReviewFormTest, TheFormNamesItsObjectByKind)
{
    auto shop = open("1", "88");
    EXPECT_EQ(shop->nameOptionLabel->text(), "店铺名称：");
    EXPECT_EQ(shop->starPromptLabel->text(), "店铺星级：");
    EXPECT_EQ(shop->nameLabel->text(), "霁川山茶油坊");
    EXPECT_EQ(shop->orderID, "") << "a shop review belongs to no order";
    auto goods = open("2", "88");
    EXPECT_EQ(goods->nameOptionLabel->text(), "商品名称：");
    EXPECT_EQ(goods->starPromptLabel->text(), "商品星级：");
    EXPECT_EQ(goods->orderID, "88");
}

// Tapping 3 and then 1 checks that lighting goes down as well as up: only the tapped star and
// those before it stay lit, and grade follows the last tap.
TEST_F(ReviewFormTest, StarsLightUpToTheTappedOne)
{
    auto form = open("1");
    rate(*form, 3);
    EXPECT_EQ(lit(*form), 3);
    rate(*form, 1);
    EXPECT_EQ(lit(*form), 1);
    EXPECT_EQ(form->grade, 1);
    EXPECT_TRUE(form->isGraded);
}

// The mark is taken before any tap, so receivedNothing only considers requests made after it.
// Checks come one at a time: with no stars the rating prompt shows; after rating 4 the
// missing-spend prompt shows; neither submit posts.
TEST_F(ReviewFormTest, TheFirstMissingItemIsReportedAndNothingIsSent)
{
    auto form = open("1");
    const auto mark = markRequests(app.server());
    ASSERT_TRUE(app.ui().tap(form->commentButton));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "您还没有进行星级评分，请评分后，再提交评论");
    app.ui().answerAlert("确认");
    rate(*form, 4);
    ASSERT_TRUE(app.ui().tap(form->commentButton));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "您还没有填写人均消费，请填写人均消费后，再提交评论");
    app.ui().answerAlert("确认");
    EXPECT_TRUE(receivedNothing(app.server(), kPath, mark));
}

TEST_F(ReviewFormTest, AReviewIsPostedWithItsObjectOrderAndInput)
{
    struct Case {
        std::string type;
        std::string order;
        std::string query;
    };
    // The second order holds "&" and "=", which the query carries percent-encoded as one value
    // (%26, %3D). The shop case sends an empty OrderId although "88" was passed.
    const Case cases[] = {
        {"1", "88", "Id=301&Type=1&OrderId=&Token=T-1"},
        {"2", "88&x=1", "Id=1001&Type=2&OrderId=88%26x%3D1&Token=T-1"},
    };
    // One reply serves both cases because it is set once before the loop.
    app.server().setReply(kPath, 200, R"({"Code":0,"Message":"评论成功"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Clearing first leaves posts holding only this case's request, so the size check of 1
        // holds per case.
        app.server().clearRequests();
        auto form = open(c.type, c.order);
        rate(*form, 4);
        form->averagePriceTextField->setText("35");
        ASSERT_TRUE(app.ui().tap(form->commentButton));
        ASSERT_TRUE(waitForRequests());
        auto posts = app.server().requestsTo(kPath);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].method, "POST");
        EXPECT_EQ(posts[0].query, c.query);
        // No text is posted as an empty text.
        EXPECT_EQ(posts[0].formFields, (devserver::RecordedRequest::Pairs{{"Uid", ""},
                                                                          {"Token", "T-1"},
                                                                          {"TypeValue", "0"},
                                                                          {"Detail", ""},
                                                                          {"TableIndex", form->commentID},
                                                                          {"Value", "4"},
                                                                          {"Expense", "35"},
                                                                          {"FlowIdx", "0"}}));
        // The wait outlasts the self-closing success notice before the stack is reset for the next
        // case.
        app.ui().wait(2);
        stack->popToRootViewControllerAnimated(false);
    }
}

TEST_F(ReviewFormTest, TheReplyDecidesWhetherTheFormCloses)
{
    struct Case {
        const char* reply;
        const char* notice;  // the self-closing notice, or nullptr
        const char* alert;   // an alert that stays, or nullptr
        bool closes;
    };
    // Code 0 closes the form whether it arrives as a number or as the text "0". Any other code,
    // including non-numeric text, keeps the form and shows the server's message. The last case is
    // not JSON at all and shows the time-out alert instead.
    const Case cases[] = {
        {R"({"Code":0,"Message":"评论成功"})", "评论成功", nullptr, true},
        {R"({"Code":"0","Message":"评论成功"})", "评论成功", nullptr, true},
        {R"({"Code":10001,"Message":"您已评论过"})", "您已评论过", nullptr, false},
        {R"({"Code":40001,"Message":"登录失效"})", "登录失效", "账号已在其他设备登陆，请重新登陆", false},
        {R"({"Code":"ok","Message":"奇怪"})", "奇怪", nullptr, false},
        // No reply of the server's: the review may or may not have been taken.
        {"<html>busy</html>", nullptr, "请求超时, 请检查网络连接", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        app.server().setReply(kPath, 200, c.reply);
        // Taking the count per case means each case checks only the notification its own submit
        // caused.
        const int before = successes;
        auto form = open("2", "88");
        rate(*form, 5);
        form->averagePriceTextField->setText("12");
        form->commentContentTextView->setText("好");
        ASSERT_TRUE(app.ui().tap(form->commentButton));
        ASSERT_TRUE(waitForRequests());
        // A short wait after the request lets the reply's notice or alert appear before it is
        // read.
        app.ui().wait(0.1);
        auto shown = app.ui().alert();
        if (c.alert) {
            // The other-device alert stands over the notice.
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->message(), c.alert);
        } else if (c.notice) {
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->title(), "");
            EXPECT_EQ(shown->message(), c.notice);
            EXPECT_TRUE(shown->buttonTitles().empty());
        } else {
            // With neither kind expected, an alert may exist only if it has a title, so no
            // untitled notice may be showing.
            EXPECT_FALSE(shown && shown->title().empty());
        }
        app.ui().wait(2);
        // The notice has closed itself; only a real alert stays.
        shown = app.ui().alert();
        // Two seconds later only the lasting alert may remain; with none expected, both sides of
        // the comparison are empty strings.
        EXPECT_EQ(shown ? shown->message() : "", c.alert ? c.alert : "");
        if (shown)
            app.ui().answerAlert("取消");
        EXPECT_EQ(successes - before, c.closes ? 1 : 0);
        // A closing reply pops the form, so it is the top screen exactly when the case does not
        // close.
        EXPECT_EQ(stack->topViewController() == form, !c.closes);
        if (!c.closes) {
            EXPECT_EQ(form->averagePriceTextField->text(), "12");
            EXPECT_EQ(form->grade, 5);
        }
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(ReviewFormTest, AFailedPostShowsTheFailureAlertAndKeepsTheInput)
{
    auto form = open("1");
    rate(*form, 2);
    form->averagePriceTextField->setText("20");
    // With the server stopped before the tap, the post fails at the connection, which should leave
    // the filled form on top with its spend intact.
    app.stopServer();
    ASSERT_TRUE(app.ui().tap(form->commentButton));
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(0.1);
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "请求超时, 请检查网络连接");
    EXPECT_EQ(stack->topViewController(), form);
    EXPECT_EQ(form->averagePriceTextField->text(), "20");
}
