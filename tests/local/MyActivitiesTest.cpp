/*
 * Drives the my-activities screen of the launched app against the test server, with a reader
 * signed in first. SetUp gives the favourites, joined and removal endpoints canned replies. Each
 * test pushes a MyActivitieViewController onto the top screen's navigation stack, lets the UI
 * clock run and waits for the server to go quiet. It then reads the screen's activity array, its
 * rows and the recorded requests. Gates set by steering the server hold favourites replies, so a
 * test can order a reply against a tab switch, a pull-up or a removal. gtest builds a new fixture
 * for each test, so the looped cases inside one test share its server and stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/MyActiveView.h"
#include "local/FoundSignUpViewController.h"
#include "local/FoundVoteViewController.h"
#include "local/MyActivitieCell.h"
#include "local/MyActivitieViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/support/LaunchSupport.h"
#include "tests/server/ServerArrivals.h"

using nlohmann::json;
using platform::testing::waitFor;
using platform::testing::waitForRequests;

namespace {

constexpr const char* kFavouritesPath = "/vote/api/MyColleActivity";
constexpr const char* kJoinedPath = "/vote/api/MyParActivity";
constexpr const char* kRemovalPath = "/webapi/Article/DeleteCollection";

// Builds one record of the activity list. The id also ends the Url, so records differ there too.
// kind becomes ActivityType, which the last test shows decides what a tapped row opens: 1 opens
// the sign-up page and 0 the vote page. The other fields are fixed, so every row shows the same
// address.
json myActivity(int id, int kind, const std::string& title)
{
    return {{"ActivityID", id},       {"ActivityType", kind}, {"Image", ""},
            {"ActivityName", title},  {"RegistActivityType", "报名中"}, {"ActivityAddress", "东湖"},
            {"Url", "http://example.com/a/" + std::to_string(id)}};
}

// Wraps a list in the reply envelope with Code 0 and an empty Message. A nonzero Code with a
// Message, as in the paging test, is what the screen treats as a refusal, and it shows that
// Message as a toast.
std::string myActivityPage(const json& list) { return json{{"Code", 0}, {"Message", ""}, {"Data", list}}.dump(); }

// The launched app with a signed-in reader, whose favourite and joined
// activities the stand-in server answers.
class MyActivitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stack is read only after sign-in, from whatever screen is then on top, and every
        // push and pop in the tests goes through it.
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        // Default replies are three favourites whose kinds mix sign-up and vote, one joined
        // activity, and an accepted removal. Single tests replace them through setReply, steer,
        // handle or injected faults.
        app.server().setReply(kFavouritesPath, 200,
                              myActivityPage(json::array({myActivity(1, 1, "亲子徒步"), myActivity(2, 0, "地标投票"),
                                                           myActivity(3, 0, "小吃评选")})));
        app.server().setReply(kJoinedPath, 200, myActivityPage(json::array({myActivity(9, 1, "读书会")})));
        app.server().setReply(kRemovalPath, 200, R"({"Result":1,"Message":"取消成功"})");
    }

    std::shared_ptr<MyActivitieViewController> open()
    {
        // A fresh screen on each call, pushed without animation so no transition time has to pass
        // before settle() runs the clock.
        auto screen = std::make_shared<MyActivitieViewController>();
        stack->pushViewController(screen, false);
        settle();
        return screen;
    }

    void settle()
    {
        // The clock runs before each wait so that work the push or a reply schedules on the UI
        // loop can send its requests before waitForRequests looks for an idle server.
        app.ui().wait(0.2);
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(0.2);
        // The requests that moving the clock started are answered too.
        EXPECT_TRUE(waitForRequests());
    }

    // Holds every reply of the favourites at the server until the returned gate opens.
    std::shared_ptr<Gate> holdFavourites()
    {
        auto gate = std::make_shared<Gate>();
        // The steer runs on the server's threads, and capturing the shared_ptr keeps the gate
        // alive after this method returns. pass() marks the gate reached, which tests poll with
        // reached(), and holds the request until open(). The empty Steer leaves the configured
        // reply in place, which is why released favourites still show the three default rows.
        app.server().steer(kFavouritesPath, [gate](const devserver::RecordedRequest&, devserver::Reply&) {
            gate->pass();
            return devserver::DevServer::Steer{};
        });
        return gate;
    }

    // Reads the screen's model rather than its rows, so it reports what the list holds even for
    // rows the table has not laid out, in list order.
    static std::vector<std::string> titles(const MyActivitieViewController& screen)
    {
        std::vector<std::string> shown;
        for (const auto& activity : screen.myActiveArray())
            shown.push_back(activity->ActiveTitle);
        return shown;
    }

    // The index-th cell of that class the UI finds. The cast yields null when nothing matches,
    // which is why callers assert on row(i) before touching it.
    std::shared_ptr<MyActivitieCell> row(int index)
    {
        return std::dynamic_pointer_cast<MyActivitieCell>(app.ui().findByClass("MyActivitieCell", static_cast<std::size_t>(index)));
    }

    // Swipes the favourite row of that title open and taps its "取消收藏".
    void removeRow(const std::string& title)
    {
        // An ASSERT in a void helper returns only from the helper, so after a failed swipe or tap
        // the calling test carries on. The button exists only on favourite rows.
        ASSERT_TRUE(app.ui().swipeLeft(title));
        ASSERT_TRUE(app.ui().tap("取消收藏"));
    }

    AppHarness app;
    // The navigation controller on top after sign-in. open() pushes onto it, and the removal cases
    // pop back to its root.
    std::shared_ptr<platform::NavigationController> stack;
};

} // namespace

TEST_F(MyActivitiesTest, OpensOnTheFavouritesAndOnlyTheirRowsSwipe)
{
    // Opening asks for the first favourites page exactly once. The query carries page 1, page size
    // 15 and the signed-in reader's token.
    auto screen = open();
    auto asked = app.server().requestsTo(kFavouritesPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query, "NewsPaperGroupId=1&PageIndex=1&PageSize=15&Token=T-1");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"亲子徒步", "地标投票", "小吃评选"}));
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->myActivTitLab->text(), "亲子徒步");
    EXPECT_EQ(row(0)->myActivAddLab->text(), "东湖");
    // A favourite row offers exactly one right-side button, the removal, with its own title and a
    // fixed colour.
    ASSERT_EQ(row(0)->rightUtilityButtons().size(), 1u);
    EXPECT_EQ(row(0)->rightUtilityButtons()[0]->title(platform::ControlState::Normal), "取消收藏");
    EXPECT_EQ(row(0)->rightUtilityButtons()[0]->backgroundColor(), platform::Color::rgba(1.0, 0.231, 0.188, 1.0));

    // The joined tab empties the list at once and shows its page a second
    // after the reply, which hides the overlay as it comes.
    ASSERT_TRUE(app.ui().tap("参与活动"));
    // Switching tabs clears the model and the table at once, before any joined reply, so no
    // favourites rows remain under the joined title.
    EXPECT_TRUE(screen->myActiveArray().empty());
    EXPECT_EQ(screen->activeTableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(waitForRequests());
    // Half a second after the reply there are still no rows, and the overlay is already gone. The
    // rows arrive only after a further 0.7 s, 1.2 s in all, which brackets the one-second delay.
    app.ui().wait(0.5);
    EXPECT_EQ(screen->activeTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(app.ui().overlayText(), "");
    app.ui().wait(0.7);
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"读书会"}));
    ASSERT_TRUE(row(0));
    EXPECT_TRUE(row(0)->rightUtilityButtons().empty()) << "a joined row is never removed";
    EXPECT_FALSE(app.ui().swipeLeft("读书会") && app.ui().shows("取消收藏"));

    // The next page of the joined tab leaves the favourites' page alone.
    const std::size_t joinedAsked = app.server().requestCount(kJoinedPath);
    ASSERT_TRUE(app.ui().pullUp());
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(1.2);
    // joinedAsked, counted before the pull-up, lets receivedRequests wait for exactly one more
    // joined request rather than any request.
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kJoinedPath, joinedAsked + 1));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.server().requestsTo(kJoinedPath).back().queryValue("PageIndex"), "2");
    // The tabs keep separate page counters: the joined counter moves to 2 while the favourites
    // counter stays at 1.
    EXPECT_EQ(screen->ParPage(), 2);
    EXPECT_EQ(screen->CollePage(), 1);

    // Tapping the tab that shows asks for it again from its first page.
    ASSERT_TRUE(app.ui().tap("参与活动"));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.server().requestsTo(kJoinedPath).back().queryValue("PageIndex"), "1");
}

TEST_F(MyActivitiesTest, AReplyOfATabNoLongerShownIsDropped)
{
    // The favourites are held at the server until the joined tab shows.
    auto favourites = holdFavourites();
    // The gate is set before the push, so the screen's very first favourites request is the one
    // held.
    auto screen = std::make_shared<MyActivitieViewController>();
    stack->pushViewController(screen, false);
    app.ui().wait(0.1);
    // Waiting until the gate is reached proves the favourites request is at the server before the
    // tab changes.
    ASSERT_TRUE(platform::testing::waitFor([&] { return favourites->reached(); }));
    // The progress overlay keeps a finger off the tabs; the title's own action switches them.
    screen->myActiveView()->buttonDonwRecover(*screen->myActiveView()->titleButtons()[1]);
    // Released only after the switch, so the favourites reply lands while the joined tab shows.
    // The joined list and the tab must stay as they are.
    favourites->open();
    ASSERT_TRUE(waitForRequests());
    // 1.5 s runs past the one-second delay before the joined page shows.
    app.ui().wait(1.5);
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"读书会"}));
    EXPECT_EQ(screen->TypeTag(), MyActivitieViewController::kJoinedTab);
}

TEST_F(MyActivitiesTest, ALateJoinedPageLeavesTheFavouritesLoadItsOverlay)
{
    auto screen = open();
    // The title's own action switches the tabs, as the overlay keeps a finger off them.
    screen->myActiveView()->buttonDonwRecover(*screen->myActiveView()->titleButtons()[1]);
    ASSERT_TRUE(waitForRequests());
    // The joined page is in and shows a second after it; the favourites are asked for meanwhile.
    auto favourites = holdFavourites();
    // The joined reply is in but not yet shown. Switching back during this half second sends the
    // favourites request that the new gate holds.
    app.ui().wait(0.5);
    screen->myActiveView()->buttonDonwRecover(*screen->myActiveView()->titleButtons()[0]);
    // 0.5 + 0.6 s passes the moment the late joined page lands, and the fade is added so that a
    // hidden overlay would be fully gone. The favourites' loading text must still show.
    app.ui().wait(0.6 + platform::Hud::kFadeDuration);
    EXPECT_EQ(app.ui().overlayText(), "努力加载中...");
    favourites->open();
    ASSERT_TRUE(waitForRequests());
    settle();
    // Once the favourites reply is in, their overlay goes and their three rows show, not the
    // joined row.
    EXPECT_EQ(app.ui().overlayText(), "");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"亲子徒步", "地标投票", "小吃评选"}));
}

TEST_F(MyActivitiesTest, APullUpWhileTheFirstPageLoadsWaitsForIt)
{
    // The first page is held at the server until the pull-up is made, the
    // second answers at once: the second must not land in the list that the
    // first page then replaces.
    auto firstPage = std::make_shared<Gate>();
    // Page 1 answers two rows, but only after the gate opens. Every other page answers one row at
    // once, so the order of the rows shows which reply landed last.
    app.server().handle("GET", kFavouritesPath, [firstPage](const devserver::RecordedRequest& request) {
        if (request.queryValue("PageIndex") == "1") {
            firstPage->pass();
            return devserver::Reply{200, myActivityPage(json::array({myActivity(1, 1, "亲子徒步"), myActivity(2, 0, "地标投票")})),
                                    "application/json", {}};
        }
        return devserver::Reply{200, myActivityPage(json::array({myActivity(7, 0, "第二页")})), "application/json", {}};
    });
    auto screen = std::make_shared<MyActivitieViewController>();
    stack->pushViewController(screen, false);
    app.ui().wait(0.1);
    ASSERT_TRUE(waitFor([&] { return firstPage->reached(); }));
    // The pull-up is made while page 1 is still held at the server.
    screen->paging()->pullUp();
    firstPage->open();
    ASSERT_TRUE(waitFor([&] { return app.server().requestsTo(kFavouritesPath).size() == 2; }));
    settle();
    auto asked = app.server().requestsTo(kFavouritesPath);
    // There are exactly two requests: the pull-up sent one for page 2, not a second page 1. Its
    // row follows page 1's rows instead of being wiped when page 1 filled the list.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].queryValue("PageIndex"), "2");
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"亲子徒步", "地标投票", "第二页"}));
    EXPECT_EQ(screen->CollePage(), 2);
}

TEST_F(MyActivitiesTest, ARefusedOrFailedNextPageIsAskedForAgain)
{
    auto screen = open();
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* toast;
    };
    // A refusal is a 200 reply with a nonzero Code, whose Message becomes the toast. A failure is
    // a dropped connection, which shows no toast.
    const Case cases[] = {
        {"refused", [&] { app.server().setReply(kFavouritesPath, 200, R"({"Code":10001,"Message":"参数错误"})"); },
         "参数错误"},
        {"failed", [&] { app.server().closeConnection(kFavouritesPath); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        // Counted per case, because both cases pull up on the same screen.
        const std::size_t asked = app.server().requestCount(kFavouritesPath);
        ASSERT_TRUE(app.ui().pullUp());
        ASSERT_TRUE(waitForRequests());
        app.ui().wait(0.1);
        ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kFavouritesPath, asked + 1));
        ASSERT_TRUE(waitForRequests());
        // Both pull-ups ask for page 2 and the counter stays at 1, so the next pull-up asks for
        // page 2 again while the three rows stay.
        EXPECT_EQ(app.server().requestsTo(kFavouritesPath).back().queryValue("PageIndex"), "2");
        EXPECT_EQ(screen->CollePage(), 1);
        EXPECT_EQ(titles(*screen).size(), 3u) << "the rows stay";
        EXPECT_EQ(app.ui().toastText(), c.toast);
        app.server().clearFaults();
        app.ui().wait(1.5);
    }
}

TEST_F(MyActivitiesTest, ARemovedFavouriteComesBackWhenTheServerDoesNotRemoveIt)
{
    struct Case {
        const char* name;
        std::function<void()> reply;
        const char* toast;
        bool comesBack;
    };
    // Only a reply with Result 1 keeps the row removed. A missing Result or Result 0 shows the
    // server's Message, and a dropped connection or a body that is not the expected object shows
    // the generic failure toast. In all four of these the row returns.
    const Case cases[] = {
        {"accepted", [&] { app.server().setReply(kRemovalPath, 200, R"({"Result":1,"Message":"取消成功"})"); },
         "取消成功", false},
        {"refused", [&] { app.server().setReply(kRemovalPath, 200, R"({"Message":"请先登录"})"); }, "请先登录", true},
        {"refused with Result 0", [&] { app.server().setReply(kRemovalPath, 200, R"({"Result":0,"Message":"失败"})"); },
         "失败", true},
        {"failed", [&] { app.server().closeConnection(kRemovalPath); }, "操作失败", true},
        {"unreadable", [&] { app.server().setReply(kRemovalPath, 200, "[]"); }, "操作失败", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own screen and pops back to the root at the end, so every case
        // starts from the three default favourites.
        auto screen = open();
        c.reply();
        const std::size_t before = app.server().requestsTo(kRemovalPath).size();
        removeRow("地标投票");
        // Gone at once, before the server answers.
        EXPECT_EQ(titles(*screen), (std::vector<std::string>{"亲子徒步", "小吃评选"}));
        ASSERT_TRUE(waitForRequests());
        app.ui().wait(0.1);
        auto sent = app.server().requestsTo(kRemovalPath);
        ASSERT_EQ(sent.size(), before + 1);
        // The removal is a form post carrying the activity's type fields and the session's token
        // and identifiers. Its token matches the one the list query used.
        EXPECT_EQ(sent.back().formValue("TypeIndex"), "2");
        EXPECT_EQ(sent.back().formValue("TypeValue"), "12");
        EXPECT_EQ(sent.back().formValue("Token"), "T-1");
        EXPECT_EQ(sent.back().formValue("UserIdx"), "42");
        EXPECT_EQ(sent.back().formValue("DeviceKey"), "DEV-9");
        EXPECT_EQ(app.ui().toastText(), c.toast);
        // A refused removal puts the row back at its former place between the other two, not at
        // the end.
        EXPECT_EQ(titles(*screen), c.comesBack ? (std::vector<std::string>{"亲子徒步", "地标投票", "小吃评选"})
                                               : (std::vector<std::string>{"亲子徒步", "小吃评选"}));
        app.server().clearFaults();
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1.5);
    }
}

TEST_F(MyActivitiesTest, ARefusedRemovalNeverLandsInTheOtherTab)
{
    app.server().setReply(kRemovalPath, 200, R"({"Message":"请先登录"})");
    // The refusal is delayed half a second so that it arrives after the switch to the joined tab.
    app.server().delay(kRemovalPath, 0.5);
    auto screen = open();
    removeRow("亲子徒步");
    screen->myActiveView()->buttonDonwRecover(*screen->myActiveView()->titleButtons()[1]);
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(1.5);
    // The refused favourite is not put back into the joined list, which holds only its own row.
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"读书会"}));
}

TEST_F(MyActivitiesTest, ARowOpensTheSignUpOrTheVotePageOfItsActivity)
{
    auto screen = open();
    ASSERT_TRUE(app.ui().tap("亲子徒步"));
    app.ui().wait(1);
    auto signUp = std::dynamic_pointer_cast<FoundSignUpViewController>(stack->topViewController());
    ASSERT_TRUE(signUp);
    // The sign-up page is handed the same record object the list holds for the first row.
    EXPECT_EQ(signUp->foundActiveVO(), screen->myActiveArray()[0]);
    // Popped without animation, then the clock runs so the list is back on top before the next
    // tap.
    stack->popViewControllerAnimated(false);
    app.ui().wait(1);
    ASSERT_TRUE(app.ui().tap("地标投票"));
    app.ui().wait(1);
    auto vote = std::dynamic_pointer_cast<FoundVoteViewController>(stack->topViewController());
    ASSERT_TRUE(vote);
    // A kind-0 row opens the vote page, marked as coming from this screen.
    EXPECT_EQ(vote->previousInterface(), FoundVoteViewController::kFromMyActivities);
}
