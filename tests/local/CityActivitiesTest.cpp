/*
 * Drives the city-activity list through an app harness backed by a scripted local server. Each
 * test sets canned replies for the activity path, pushes a FoundActiveViewController onto the
 * selected tab's navigation stack, and then pulls, taps and inspects cells. The fixture launches
 * the app before every test. Its helpers wait for outstanding requests and then for the loading
 * indicators to end, so assertions see a finished screen. Paging is judged from the PageIndex
 * values the server recorded, in the order sent. The like and favourite test writes login state
 * straight into the shared CommonInstance before tapping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "core/RQAppDelegate.h"
#include "local/FoundActiveCell.h"
#include "local/FoundActiveViewController.h"
#include "local/FoundSignUpViewController.h"
#include "local/FoundVoteViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"

using nlohmann::json;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// The server matches canned replies and recorded requests by this path, so every setReply and
// pagesAsked call here must use it.
constexpr const char* kCityPath = "/vote/api/CityActivity";

// A page of `count` activities from id `first`; every third has no venue and
// every fourth is a sign-up.
json cityPage(int first, int count)
{
    json list = json::array();
    // For example, cityPage(2, 3) yields ids 2, 3 and 4. Id 3 gets a null address and id 4 gets
    // type "1", which the row test relies on.
    for (int id = first; id < first + count; ++id)
        list.push_back({{"ActivityID", id},
                        {"ActivityType", id % 4 == 0 ? "1" : "0"},
                        {"ActivityName", "活动" + std::to_string(id)},
                        {"Image", ""},
                        {"ActivityAddress", id % 3 == 0 ? json(nullptr) : json("地点" + std::to_string(id))},
                        {"Cost", "费用" + std::to_string(id)},
                        {"Url", "http://127.0.0.1:1/a/" + std::to_string(id)}});
    // Code 0 with a Data array is the accepted shape; the refusals in the first test break it with
    // a non-zero Code or a non-JSON body.
    return {{"Code", 0}, {"Message", ""}, {"Data", list}};
}

class CityActivitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        // Launch-time UI gets four seconds to settle before a test pushes its own screen.
        app.ui().wait(4);
    }

    std::shared_ptr<platform::NavigationController> stack()
    {
        // Both casts assume the window root is a tab bar whose selected tab is a navigation
        // controller.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }

    std::shared_ptr<FoundActiveViewController> openList()
    {
        auto list = std::make_shared<FoundActiveViewController>();
        stack()->pushViewController(list, false);
        // Settling here means the first page has been answered and shown by the time the list is
        // returned.
        settle();
        return list;
    }

    // The answer comes and the indicators end a second later.
    void settle()
    {
        // EXPECT rather than ASSERT reports a timeout without abandoning the test; 1.1 seconds
        // outlasts the one-second indicator end.
        EXPECT_TRUE(waitForRequests(30));
        app.ui().wait(1.1);
    }

    void pullUp()
    {
        // An ASSERT inside a void helper only returns from the helper, so callers keep running
        // after a failure here.
        ASSERT_TRUE(app.ui().pullUp());
        ASSERT_TRUE(waitForRequests(30));
    }

    // Yields one entry per request to the activity path, in send order, with "?" for a request
    // that lacks PageIndex.
    std::vector<std::string> pagesAsked()
    {
        std::vector<std::string> pages;
        for (const auto& request : app.server().requestsTo(kCityPath))
            pages.push_back(request.queryValue("PageIndex").value_or("?"));
        return pages;
    }

    std::shared_ptr<FoundActiveCell> cellOf(FoundActiveViewController& list, int row)
    {
        // The result is null if the row's cell is not a FoundActiveCell; callers assert on it
        // before use.
        return std::dynamic_pointer_cast<FoundActiveCell>(
            list.activeTableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(row, 0)));
    }

    // Each test gets a fresh harness, which is launched in SetUp.
    AppHarness app;
};

} // namespace

TEST_F(CityActivitiesTest, PagesComeByPullUpAndAFailedOrRefusedPageIsAskedForAgain)
{
    app.server().setReply(kCityPath, 200, cityPage(1, 15).dump());
    auto list = openList();
    auto first = app.server().requestsTo(kCityPath);
    // Exactly one request shows that opening the list asks only for the first page.
    ASSERT_EQ(first.size(), 1u);
    // The query whole and in order.
    EXPECT_EQ(first[0].query, "NewsPaperGroupId=1&PageSize=15&PageIndex=1");
    EXPECT_TRUE(app.ui().shows("同城活动"));
    EXPECT_TRUE(app.ui().shows("活动1"));
    EXPECT_EQ(list->foundActiveArray().size(), 15u);

    app.server().setReply(kCityPath, 200, cityPage(16, 15).dump());
    pullUp();
    settle();
    EXPECT_EQ(list->foundActiveArray().size(), 30u);
    // The second page's ids 16 to 30 are appended after the first 15, so index 15 holds id 16.
    EXPECT_EQ(list->foundActiveArray()[15]->ActiveID, "16");

    // With the connection dropped, the third page fails at transport level: a toast appears and
    // the page number stays at 2.
    app.server().closeConnection(kCityPath);
    pullUp();
    EXPECT_EQ(app.ui().toastText(), "操作失败,请稍后再试!");
    EXPECT_EQ(list->paging()->pageNumber(), 2);
    // Faults are cleared before settling so that later pull-ups receive the canned replies again.
    app.server().clearFaults();
    settle();

    // Neither refusal may append its row. The first has a non-zero Code with data, and the second
    // is not JSON at all.
    for (const char* refusal : {R"({"Code":10001,"Message":"x","Data":[{"ActivityID":99}]})", "<html>busy</html>"}) {
        SCOPED_TRACE(refusal);
        app.server().setReply(kCityPath, 200, refusal);
        pullUp();
        // A toast would show for a second from the reply on: look before it could go.
        EXPECT_EQ(app.ui().toastText(), "") << "a refusal shows nothing";
        settle();
        EXPECT_EQ(list->paging()->pageNumber(), 2);
        EXPECT_EQ(list->foundActiveArray().size(), 30u);
    }
    // The sequence is page 1 on open and 2 on the first pull-up. Page 3 follows for the dropped
    // connection and once more for each of the two refusals, because the page number stayed at 2.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "3", "3"}));

    // An empty page keeps the page number: the next pull-up asks for the one after it.
    app.server().setReply(kCityPath, 200, cityPage(0, 0).dump());
    pullUp();
    settle();
    pullUp();
    settle();
    // The empty reply answered page 3, and the next pull-up asks for 4, so the number advanced
    // even though no rows arrived.
    EXPECT_EQ(pagesAsked().back(), "4");

    // A refused first page keeps the rows; a good one replaces them.
    app.server().setReply(kCityPath, 200, "<html>busy</html>");
    // A pull-down asks for page 1; the refused reply leaves all 30 rows in place.
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_EQ(list->foundActiveArray().size(), 30u);
    app.server().setReply(kCityPath, 200, cityPage(100, 2).dump());
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_EQ(pagesAsked().back(), "1");
    // The good first page replaces the rows rather than adding to them, and it resets the page
    // number to 1.
    EXPECT_EQ(list->foundActiveArray().size(), 2u);
    EXPECT_EQ(list->paging()->pageNumber(), 1);
}

TEST_F(CityActivitiesTest, RowsShowTheirVenueOnlyWhenTheyHaveOneAndOpenTheirPage)
{
    app.server().setReply(kCityPath, 200, cityPage(2, 3).dump());
    auto list = openList();
    struct Case {
        int row;
        bool venue;
    };
    // Row r shows id 2 + r. Rows 0 and 2 (ids 2 and 4) have addresses, and row 1 (id 3) has a null
    // one, so it gets no address label.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.row);
        auto cell = cellOf(*list, c.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->actAddLab != nullptr, c.venue);
        EXPECT_EQ(cell->actTitleLab->text(), "活动" + std::to_string(2 + c.row));
        EXPECT_EQ(cell->actPerLab->text(), "费用" + std::to_string(2 + c.row));
        EXPECT_EQ(cell->actPerLab->textColor(), RQAppDelegate::getChooseColor());
        // Every row is 140 points high, whether or not it shows a venue.
        EXPECT_EQ(list->heightForRowAtIndexPath(*list->activeTableView(), platform::IndexPath::forRow(c.row, 0)), 140);
    }
    EXPECT_TRUE(app.ui().shows("地点2"));

    ASSERT_TRUE(app.ui().tap("活动2"));
    app.ui().wait(platform::Transition::kDuration);
    auto vote = std::dynamic_pointer_cast<FoundVoteViewController>(stack()->topViewController());
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->previousInterface(), FoundVoteViewController::kFromCityList);
    // The vote screen receives the same shared object as the list's first entry, not an equal
    // copy.
    EXPECT_EQ(vote->foundActiveVO(), list->foundActiveArray()[0]);
    // Popping puts the list back on top so the next tap reaches its rows.
    stack()->popViewControllerAnimated(false);
    ASSERT_TRUE(app.ui().tap("活动4"));
    app.ui().wait(platform::Transition::kDuration);
    // Id 4 has type "1", so its row opens the sign-up screen instead of the vote screen.
    EXPECT_TRUE(std::dynamic_pointer_cast<FoundSignUpViewController>(stack()->topViewController()));
}

TEST_F(CityActivitiesTest, LikesAndFavouritesNeedASessionAndNameTheTappedActivity)
{
    // The mark records how far the request log has reached, so receivedNothing only looks at
    // requests made after this point.
    const auto mark = markRequests(app.server());
    app.server().setReply(kCityPath, 200, cityPage(7, 2).dump());
    app.server().setReply("/webapi/Article/PostArticleZambia", 200, R"({"Result":1,"Message":"点赞成功"})");
    app.server().setReply("/webapi/Article/PostCollection", 200, R"({"Result":1,"Message":"收藏成功"})");
    auto list = openList();

    ASSERT_TRUE(app.ui().tap(cellOf(*list, 0)->thumbButton));
    app.ui().wait(platform::Transition::kDuration);
    // Without a session, the like button pushes the login screen and sends no like request.
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack()->topViewController()));
    EXPECT_TRUE(receivedNothing(app.server(), "/webapi/Article/PostArticleZambia", mark));
    stack()->popViewControllerAnimated(false);

    auto& common = CommonInstance::instance();
    // The session is faked by setting the shared login flag and token directly.
    common.isLogin = true;
    common.userBean.loginToken = "tok";
    ASSERT_TRUE(app.ui().tap(cellOf(*list, 0)->thumbButton));
    EXPECT_EQ(app.ui().toastText(), "点赞成功");
    // The wait lets the first toast go, so the second check reads the favourite's own message.
    app.ui().wait(1.5);
    ASSERT_TRUE(app.ui().tap(cellOf(*list, 1)->collectionButton));
    EXPECT_EQ(app.ui().toastText(), "收藏成功");

    auto likes = app.server().requestsTo("/webapi/Article/PostArticleZambia");
    auto favourites = app.server().requestsTo("/webapi/Article/PostCollection");
    ASSERT_EQ(likes.size(), 1u);
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(likes[0].formValue("TypeIndex"), "7");
    EXPECT_EQ(likes[0].formValue("TypeValue"), "12");
    // The session token is sent as a form field with each request.
    EXPECT_EQ(likes[0].formValue("Token"), "tok");
    EXPECT_EQ(favourites[0].formValue("TypeIndex"), "8");
    EXPECT_EQ(favourites[0].formValue("TypeValue"), "12");
    // dicData holds the fields of the most recent request, which is the favourite, with its values
    // as strings.
    EXPECT_EQ(list->dicData, (json{{"TypeValue", "12"}, {"TypeIndex", "8"}}));
}
