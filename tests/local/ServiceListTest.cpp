/*
 * Checks the service list screen, which turns the tabs a classify request returns into pages of a
 * horizontal pager under a title bar. SetUp launches with an empty article-list reply and selects
 * the second tab. open() sets the tabs reply, clears the recorded requests and pushes a screen for
 * link 45 onto that tab's navigation stack, so the assertions see only this screen's requests. The
 * tests cover the page class made for each tab, the queries, the frames, the shared channel list,
 * replies without tabs, and how the bar and the pager follow each other.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ClassifiyBean.h"
#include "core/CommonInstance.h"
#include "local/ServiceListViewController.h"
#include "news/ListBar.h"
#include "news/NewsClassWebViewController.h"
#include "news/NewsClassesViewController.h"
#include "news/NewsDefaultViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"

using nlohmann::json;
using platform::testing::waitForRequests;

namespace {

constexpr const char* kTabsPath = "/webapi/Article/Classify";
constexpr const char* kListPath = "/webapi/Article/List";

// A tab of Type 7 whose sort index is its id. A non-empty Url makes it a web page and an empty one
// a native list, as the first test shows.
json tab(int id, const std::string& name, const std::string& url = "")
{
    return {{"Id", id}, {"Name", name}, {"SortIndex", id}, {"Type", 7}, {"Url", url}};
}

} // namespace

class ServiceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before launch so that any list request the app makes while starting gets an empty
        // but readable reply.
        app.server().setReply(kListPath, 200, R"({"TopArticle":[],"ArticleList":[]})");
        app.launch();
        ASSERT_TRUE(app.ui().selectTab(1));
        ASSERT_TRUE(waitForRequests());
    }

    // Opens the service list of link 45 as the given opener does, over the tabs of `tabs`.
    std::shared_ptr<ServiceListViewController> open(const std::vector<json>& tabs, const std::string& tag = "SERPUSH")
    {
        app.server().setReply(kTabsPath, 200, json(tabs).dump());
        app.server().clearRequests();
        auto link = std::make_shared<FoundClassifyVO>();
        link->ClassifyIdx = "45";
        link->ClassifyName = "办事指南";
        auto screen = std::make_shared<ServiceListViewController>();
        screen->pushTag = tag;
        screen->foundClassifyVO = link;
        // Pushed onto the navigation controller of tab 1, the tab SetUp selected, so the screen
        // shows inside the visible tab.
        auto tabsFrame = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        std::dynamic_pointer_cast<platform::NavigationController>(tabsFrame->viewControllers().at(1))
            ->pushViewController(screen, false);
        EXPECT_TRUE(waitForRequests());
        return screen;
    }

    std::vector<std::string> listQueries()
    {
        // Each entry reads ClassifyIdx/ClassifyType, with a missing parameter left empty.
        std::vector<std::string> queries;
        for (const auto& request : app.server().requestsTo(kListPath))
            queries.push_back(request.queryValue("ClassifyIdx").value_or("") + "/" +
                              request.queryValue("ClassifyType").value_or(""));
        // The tabs' first pages are asked for at once, so they may reach the server in any order.
        std::sort(queries.begin(), queries.end());
        return queries;
    }

    // Pages are found by a view tag of 100 plus their position. nullptr means no child has that
    // tag.
    std::shared_ptr<platform::ViewController> pageAt(ServiceListViewController& screen, int position)
    {
        for (const auto& child : screen.childViewControllers())
            if (child->view()->tag() == 100 + position)
                return child;
        return nullptr;
    }

    AppHarness app;
};

TEST_F(ServiceListTest, TabsBecomeNativeListsAndWebPagesOfTheirOwnKind)
{
    // The shared channel list is copied before opening, so the end of the test can show that the
    // service's tabs did not replace it.
    const std::vector<std::string> channelsBefore = [] {
        std::vector<std::string> names;
        for (const auto& column : CommonInstance::instance().newsTitleArray)
            names.push_back(column->classifyName);
        return names;
    }();
    auto screen = open({tab(21, "流程"), tab(22, "咨询", app.server().url("/ui/p.html")), tab(23, "问题")});

    auto asked = app.server().requestsTo(kTabsPath);
    ASSERT_EQ(asked.size(), 1u);
    // The default SERPUSH tag asks with TypeId 7, and Pidx is the link's ClassifyIdx.
    EXPECT_EQ(asked[0].query, "Nid=1&TypeId=7&Pidx=45");
    EXPECT_TRUE(std::dynamic_pointer_cast<NewsDefaultViewController>(pageAt(*screen, 0)));
    auto web = std::dynamic_pointer_cast<NewsClassWebViewController>(pageAt(*screen, 1));
    ASSERT_TRUE(web);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewsClassesViewController>(pageAt(*screen, 2)));
    // Only the two native tabs ask for a list. The web tab at position 1 asks for none.
    EXPECT_EQ(listQueries(), (std::vector<std::string>{"21/7", "23/7"})) << "every native tab loads at once";
    const auto first = platform::testing::latestRequest(app.server(), kListPath, platform::testing::asking("ClassifyIdx", "21"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->query, "NewspaperIdx=1&ClassifyIdx=21&PageSize=15&ClassifyType=7&PageIndex=1");

    // The pager and the web page end at the bottom of the screen, so the last rows can be reached.
    EXPECT_EQ(screen->scrollView->frame(), (platform::Rect{0, 99, 375, 568}));
    // Pager and web page share the height of 568. The web page sits one screen width to the right
    // as the second page.
    EXPECT_EQ(web->view()->frame(), (platform::Rect{375, 0, 375, 568}));
    EXPECT_EQ(web->webView()->frame().maxY(), 568);

    std::vector<std::string> channelsAfter;
    for (const auto& column : CommonInstance::instance().newsTitleArray)
        channelsAfter.push_back(column->classifyName);
    EXPECT_EQ(channelsAfter, channelsBefore) << "the service's tabs stay its own";
}

TEST_F(ServiceListTest, TheGovernmentWindowAsksForItsColumnsAndAFirstWebTabIsAPage)
{
    auto screen = open({tab(31, "公告", app.server().url("/ui/g.html")), tab(32, "文件")}, "ServicePush");
    // The ServicePush tag switches the type to 10. That value goes into the tabs query and into
    // the native tab's ClassifyType.
    EXPECT_EQ(screen->TypeIdStr, "10");
    EXPECT_EQ(app.server().requestsTo(kTabsPath).at(0).queryValue("TypeId"), "10");
    EXPECT_TRUE(std::dynamic_pointer_cast<NewsClassWebViewController>(pageAt(*screen, 0)));
    EXPECT_EQ(listQueries(), (std::vector<std::string>{"32/10"}));
}

TEST_F(ServiceListTest, NoTabsLeaveOnlyTheTitle)
{
    for (const char* reply : {"[]", "<html>", R"({"Data":[]})"}) {
        SCOPED_TRACE(reply);
        app.server().setReply(kTabsPath, 200, reply);
        auto link = std::make_shared<FoundClassifyVO>();
        auto screen = std::make_shared<ServiceListViewController>();
        screen->foundClassifyVO = link;
        // view() loads the screen without pushing it. None of the three replies yields a tab, so
        // neither the pager nor the bar is made.
        screen->view();
        EXPECT_FALSE(screen->scrollView);
        EXPECT_FALSE(screen->listBar);
    }
}

TEST_F(ServiceListTest, TheBarMovesThePagerAndThePagerAtRestSelectsItsTitle)
{
    auto screen = open({tab(21, "流程"), tab(22, "问题"), tab(23, "咨询")});
    ASSERT_TRUE(screen->listBar);
    EXPECT_EQ(*screen->listBar->visibleItemList(), (std::vector<std::string>{"流程", "问题", "咨询"}));
    EXPECT_EQ(screen->mainScroller->contentSize().width, 5 * 375) << "the hidden pager is five pages wide";

    ASSERT_TRUE(app.ui().tap("问题"));
    // Tapping the second title moves both the visible pager and the hidden one to one screen
    // width.
    EXPECT_EQ(screen->scrollView->contentOffset().x, 375);
    EXPECT_EQ(screen->mainScroller->contentOffset().x, 375);

    // A swipe to the third page selects the third title when the pager comes to rest.
    ASSERT_TRUE(app.ui().pan({300, 500}, {40, 500}, 10, 0.1));
    // After the 260-point pan to the left, the second of waiting lets the pager come to rest at
    // the third page, offset 750, and that selects the third button.
    app.ui().wait(1);
    EXPECT_EQ(screen->scrollView->contentOffset().x, 750);
    EXPECT_EQ(screen->listBar->btnSeclect(), screen->listBar->btnLists()[2]);
}
