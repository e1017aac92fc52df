/*
 * Drives the coin centre screen inside a launched app harness with a sample reader signed in,
 * answering its today's-coins and sign-in requests from the harness server. Helpers push a centre
 * with a known opening balance and user id, wait for its request, and read the sign-in row's
 * counts and look while checking that the row's button, prompt and labels agree on one look. The
 * tests cover the first reply, replies without counts, each sign-in outcome including a session
 * end, and the pages opened from rows, count labels and the separate coins screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "local/FoundUpViewController.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/MyCenterCell.h"
#include "user/MyCenterViewController.h"
#include "user/MyIntegralViewController.h"
#include "user/MyRecordViewController.h"
#include "user/OrangeCoinStoreViewController.h"

namespace coin_centre_test {

using nlohmann::json;
using platform::testing::waitForRequests;
using Centre = MyCenterViewController;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

constexpr const char* kTodayPath = "/api/User/GetUserToDayIntegral";
constexpr const char* kSignInPath = "/api/User/SignIn";

std::string counts(const json& data)
{
    // Wraps data in the reply envelope, for example
    // {"Code":0,"Message":"","Data":{"AllIntegral":100}}.
    return json{{"Code", 0}, {"Message", ""}, {"Data", data}}.dump();
}

class CoinCentreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        // Screens are pushed onto the navigation stack of whatever screen is topmost after launch.
        stack = app.ui().topScreen()->navigationController();
    }

    void setToday(const json& data) { app.server().setReply(kTodayPath, 200, counts(data)); }
    std::shared_ptr<Centre> open()
    {
        auto centre = std::make_shared<Centre>();
        centre->integralStr = "1280";
        centre->userIdx = "42";
        // Clearing before the push makes later requestsTo counts start with the centre's own
        // request.
        app.server().clearRequests();
        stack->pushViewController(centre, false);
        EXPECT_TRUE(waitForRequests());
        return centre;
    }
    std::shared_ptr<MyCenterCell> signInRow(Centre& centre)
    {
        // The sign-in row is section 0, row 0, fetched through the table's data source on each
        // call so it reflects the current state.
        return std::dynamic_pointer_cast<MyCenterCell>(centre.cellForRowAtIndexPath(*centre.myCenterTableView(), {0, 0}));
    }
    // Today's coins, total coins and whether the row shows the signed-in look,
    // after checking that the row shows exactly one of the two looks.
    std::tuple<std::string, std::string, bool> shown(Centre& centre)
    {
        auto row = signInRow(centre);
        EXPECT_TRUE(row);
        if (!row)
            return {};
        // The button image name decides the look; the checks after it require a disabled button, a
        // visible prompt, the done text and no title exactly when that image is set.
        const bool signedIn = row->MySignBtn->image(platform::ControlState::Normal)->name() == "MySignInImg";
        EXPECT_EQ(!row->MySignBtn->isUserInteractionEnabled(), signedIn);
        EXPECT_EQ(!row->MyPromptLab->isHidden(), signedIn);
        EXPECT_EQ(row->MyProSignLab->text(), signedIn ? std::string("已经签到啦,明天再来吧!") : std::string(MyCenterCell::kSignInHint));
        EXPECT_EQ(row->MySignBtn->title(platform::ControlState::Normal).value_or(""), signedIn ? std::string() : std::string(MyCenterCell::kSignInTitle));
        return {row->MyDayIntegralLab->text(), row->MyAllIntegralLab->text(), signedIn};
    }
    std::shared_ptr<FoundUpViewController> pushedPage()
    {
        app.ui().wait(1);
        return std::dynamic_pointer_cast<FoundUpViewController>(stack->topViewController());
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};

TEST_F(CoinCentreTest, TheOpenersBalanceShowsUntilTheFirstReplyWhichShowsTheSignedInLook)
{
    // The delayed reply lets the test see the row as it stands before any answer.
    app.server().delay(kTodayPath, 0.3);
    setToday({{"AllIntegral", 1290}, {"ToDayIntegral", 10}, {"IsSignIn", true}});
    auto centre = std::make_shared<Centre>();
    centre->integralStr = "1280";
    stack->pushViewController(centre, false);
    // Before the reply, today's count reads 0 and the total is the opener's 1280.
    EXPECT_EQ(shown(*centre), std::make_tuple(std::string("0"), std::string("1280"), false));
    EXPECT_TRUE(app.ui().shows("vu中心"));

    EXPECT_TRUE(waitForRequests());
    EXPECT_EQ(shown(*centre), std::make_tuple(std::string("10"), std::string("1290"), true));
    const auto asked = app.server().requestsTo(kTodayPath);
    ASSERT_EQ(asked.size(), 1u);
    // The query carries the token T-1 and nothing else.
    EXPECT_EQ(asked[0].query, "Token=T-1");
    EXPECT_FALSE(centre->header()->isRefreshing());
}

TEST_F(CoinCentreTest, AReplyWithoutCountsKeepsThemAndEachLookIsSetAgain)
{
    // AllIntegral sent as text and IsSignIn sent as 1 are still read, as the next check shows.
    setToday({{"AllIntegral", "1290"}, {"ToDayIntegral", 10}, {"IsSignIn", 1}});
    auto centre = open();
    ASSERT_EQ(shown(*centre), std::make_tuple(std::string("10"), std::string("1290"), true));

    // A new day: the same row, reused, shows the sign-in look again.
    setToday({{"IsSignIn", false}});
    centre->headerRereshing();
    EXPECT_TRUE(waitForRequests());
    EXPECT_EQ(shown(*centre), std::make_tuple(std::string("10"), std::string("1290"), false));

    // Nothing readable leaves everything as it is.
    for (const char* body : {R"({"Code": 0, "Data": null})", R"({"Code": 0})", "[]", "oops"}) {
        SCOPED_TRACE(body);
        app.server().setReply(kTodayPath, 200, body);
        centre->headerRereshing();
        EXPECT_TRUE(waitForRequests());
        EXPECT_EQ(shown(*centre), std::make_tuple(std::string("10"), std::string("1290"), false));
    }
}

TEST_F(CoinCentreTest, SignInAnswers)
{
    struct Case {
        const char* name;
        std::string reply;     // empty: the connection closes
        std::size_t todayAsks; // requests for today's coins after the sign-in
        const char* toast;
        bool signedIn;
        bool sessionEnds;
    };
    // Code 0, as a number or the text "0", signs in and triggers one fresh today's-coins request,
    // while "0.0" does not. Code 40001 ends the session with an alert and no toast; the other
    // refusal shows its Message as the toast.
    const Case cases[] = {
        {"signed in", R"({"Code": 0, "Message": ""})", 1, "", true, false},
        {"signed in, code as text", R"({"Code": "0"})", 1, "", true, false},
        {"refused", R"({"Code": 10001, "Message": "今天已经签到过了"})", 0, "今天已经签到过了", false, false},
        {"unreadable code", R"({"Code": "0.0"})", 0, "", false, false},
        {"network", "", 0, "请求失败，请稍后再试!", false, false},
        {"session ended", R"({"Code": 40001, "Message": "请重新登录"})", 0, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case signs in again and clears faults, because an earlier case may have ended the
        // session or closed the sign-in connection.
        LaunchSupport::signInSampleReader();
        app.server().clearFaults();
        setToday({{"AllIntegral", 100}, {"ToDayIntegral", 0}, {"IsSignIn", false}});
        auto centre = open();
        // The opening reply shows 100 and the unsigned look; a refetch after sign-in would show
        // 110 and the signed look, so the row tells whether a refetch was read.
        setToday({{"AllIntegral", 110}, {"ToDayIntegral", 10}, {"IsSignIn", true}});
        if (c.reply.empty())
            app.server().closeConnection(kSignInPath);
        else
            app.server().setReply(kSignInPath, 200, c.reply);
        app.server().clearRequests();
        const auto mark = markRequests(app.server());

        ASSERT_TRUE(app.ui().tap(MyCenterCell::kSignInTitle));
        EXPECT_TRUE(waitForRequests());
        EXPECT_EQ(app.server().requestsTo(kSignInPath).size(), 1u);
        EXPECT_EQ(app.server().requestsTo(kSignInPath)[0].query, "Token=T-1");
        // The toast first: the check below lets the app's time run, and the toast goes in a second.
        EXPECT_EQ(app.ui().toastText(), c.toast);
        if (c.todayAsks > 0) {
            EXPECT_EQ(app.server().requestsTo(kTodayPath).size(), c.todayAsks);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kTodayPath, mark));
        }
        EXPECT_EQ(std::get<2>(shown(*centre)), c.signedIn);
        EXPECT_EQ(std::get<1>(shown(*centre)), c.signedIn ? "110" : "100");
        EXPECT_EQ(app.ui().alert() != nullptr, c.sessionEnds);
        EXPECT_EQ(CommonInstance::instance().isLogin, !c.sessionEnds);
        // The alert is dismissed so the next case starts with none showing.
        if (auto alert = app.ui().alert())
            app.ui().answerAlert("取消");
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(CoinCentreTest, RowsAndCountsOpenTheirPages)
{
    setToday({{"AllIntegral", 100}});
    auto centre = open();
    auto& table = *centre->myCenterTableView();

    // Row 0 answers only through its buttons.
    centre->didSelectRowAtIndexPath(table, {0, Centre::kSignInRow});
    EXPECT_EQ(stack->topViewController(), centre);

    centre->didSelectRowAtIndexPath(table, {0, Centre::kRulesRow});
    auto rules = pushedPage();
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->urlStr.ends_with("/ui/Activity/rules/1")) << rules->urlStr;
    EXPECT_EQ(rules->titleStr, "活动规则");
    stack->popViewControllerAnimated(false);

    // The today label opens the day details for user 42, and the total label opens the details of
    // type all.
    ASSERT_TRUE(app.ui().tap("今日vu"));
    auto tasks = pushedPage();
    ASSERT_TRUE(tasks);
    EXPECT_TRUE(tasks->urlStr.ends_with("/ui/Activity/UserCoinDetails/42?type=day")) << tasks->urlStr;
    EXPECT_EQ(tasks->titleStr, "我的任务");
    stack->popViewControllerAnimated(false);

    ASSERT_TRUE(app.ui().tap("总vu"));
    auto details = pushedPage();
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->urlStr.ends_with("/ui/Activity/UserCoinDetails/42?type=all")) << details->urlStr;
    EXPECT_EQ(details->titleStr, "vu明细");
    stack->popViewControllerAnimated(false);

    centre->didSelectRowAtIndexPath(table, {0, Centre::kStoreRow});
    app.ui().wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrangeCoinStoreViewController>(stack->topViewController()));
    stack->popViewControllerAnimated(false);

    centre->didSelectRowAtIndexPath(table, {0, Centre::kRecordsRow});
    app.ui().wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<MyRecordViewController>(stack->topViewController()));
    stack->popViewControllerAnimated(false);

    // A user id that is not a number could change the page's address: no page opens.
    for (const char* id : {"", "42/../admin", "4?type=all#"}) {
        SCOPED_TRACE(id);
        // The static builder is called directly and is expected to give no page for each of these
        // ids.
        EXPECT_FALSE(Centre::coinDetailsPage(id, "day", "我的任务"));
    }
}

TEST_F(CoinCentreTest, MyCoinsShowsTheBalanceItWasGivenAndOpensTasksAndStore)
{
    auto coins = std::make_shared<MyIntegralViewController>();
    coins->integralStr = "1280";
    coins->userIdx = "42";
    app.server().clearRequests();
    // This screen shows the balance it was handed, and the check below expects no request after
    // the push.
    const auto mark = markRequests(app.server());
    stack->pushViewController(coins, false);
    app.ui().wait(1);
    EXPECT_TRUE(app.ui().shows("我的vu"));
    EXPECT_EQ(coins->IntegralLib->text(), "1280");
    EXPECT_TRUE(receivedNothing(app.server(), mark));

    // The task view opens the same day-details page that the centre's today label opens.
    ASSERT_TRUE(app.ui().tap(coins->taskView));
    auto tasks = pushedPage();
    ASSERT_TRUE(tasks);
    EXPECT_TRUE(tasks->urlStr.ends_with("/ui/Activity/UserCoinDetails/42?type=day")) << tasks->urlStr;
    stack->popViewControllerAnimated(false);

    ASSERT_TRUE(app.ui().tap(coins->mallView));
    app.ui().wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrangeCoinStoreViewController>(stack->topViewController()));
}

} // namespace coin_centre_test
