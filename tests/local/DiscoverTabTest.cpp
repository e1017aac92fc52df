/*
 * Drives the discover tab end to end against a local test server. SetUp stubs the four endpoints
 * the tab asks, launches the app and lets it settle. Each test then selects the tab, waits for
 * requests and transitions, and checks several things: what the table, carousel, category grid and
 * hot-activity panel show, how row heights follow counts, how failed or overlapping loads are
 * handled, and which screen each tap pushes. The reply builders below give the server the Code,
 * Message and Data envelope, except for articles, which come bare. The last test drives the blocks
 * alone through a delegate that records every call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RQAppDelegate.h"
#include "local/FoundActiveViewController.h"
#include "local/FoundBtnView.h"
#include "local/FoundClassifyView.h"
#include "local/FoundClassifyViewController.h"
#include "local/FoundPopActiveView.h"
#include "local/FoundSignUpViewController.h"
#include "local/FoundViewController.h"
#include "local/FoundVoteViewController.h"
#include "local/NewsView.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsDetaViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"

using nlohmann::json;
using platform::testing::waitForRequests;

namespace {

// The four endpoints one load of the tab calls. The first load's answers are in place before
// launch, so any request finds a reply.
constexpr const char* kSliderPath = "/vote/api/SilderActivity";
constexpr const char* kNewsPath = "/webapi/Article/List";
constexpr const char* kClassifyPath = "/api/Classify/QueryClassify";
constexpr const char* kHotPath = "/vote/api/HotActivity";

// Code 0 with an empty Message is the answer the tests expect the tab to accept and show. The
// failure test below uses another Code to see it refused.
json discoverEnvelope(const json& data)
{
    return {{"Code", 0}, {"Message", ""}, {"Data", data}};
}

// Both images and the page link are built from the id, so records can be told apart. For example,
// id 2 gives a slider image ending in s2.jpg, which the first test expects as the carousel's
// second picture.
json discoverActivity(int id, const json& type, const std::string& title, const std::string& address = "")
{
    return {{"ActivityID", id},
            {"ActivityType", type},
            {"ActivityName", title},
            {"Image", "http://127.0.0.1:1/a" + std::to_string(id) + ".jpg"},
            {"SilderImage", "http://127.0.0.1:1/s" + std::to_string(id) + ".jpg"},
            {"RegistActivityType", "说明" + std::to_string(id)},
            {"ActivityAddress", address},
            {"Cost", "免费"},
            {"Url", "http://127.0.0.1:1/vote/" + std::to_string(id) + ".html"}};
}

// Only the first record has its kind as the string "1". The rest have the number 2, so slide 0
// routes to sign-up and slide 1 to a vote page. Titles are prefix plus index, e.g. count 3 with
// "热门" gives 热门1 to 热门3.
json discoverActivities(int count, const std::string& prefix = "活动")
{
    json list = json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(discoverActivity(i, i == 1 ? json("1") : json(2), prefix + std::to_string(i), "地点"));
    return discoverEnvelope(list);
}

// Categories sit one level deeper than activities: the list is under Data inside the envelope's
// Data. They are named 服务1 to 服务count, with empty images.
json discoverCategories(int count)
{
    json list = json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"Idx", i}, {"Name", "服务" + std::to_string(i)}, {"Image", ""}});
    return discoverEnvelope({{"Data", list}});
}

// The article reply has no envelope. Id 9 with Type 7 is the special topic that opens a subject
// list, and Id 10 with Type 1 is the ordinary article that opens its page.
json discoverArticles()
{
    return {{"ArticleList",
             {{{"Id", 9}, {"Title", "专题文章"}, {"Type", 7}, {"ImgSrc", "/t.jpg"}},
              {{"Id", 10}, {"Title", "普通文章"}, {"Type", 1}, {"ImgSrc", "/n.jpg"}}}}};
}

class DiscoverTabTest : public ::testing::Test {
protected:
    // Replies are set before launch so that the first load finds them. wait(4) gives startup time
    // to finish before a test touches the tab bar.
    void SetUp() override
    {
        app.server().setReply(kSliderPath, 200, discoverActivities(2).dump());
        app.server().setReply(kNewsPath, 200, discoverArticles().dump());
        app.server().setReply(kClassifyPath, 200, discoverCategories(5).dump());
        // A handler, so that a test can put another in its place.
        app.server().handle("GET", kHotPath, [](const devserver::RecordedRequest&) {
            return devserver::Reply{200, discoverActivities(3, "热门").dump()};
        });
        app.launch();
        app.ui().wait(4);
    }

    // Read fresh on each call, so it follows tab changes and pushes; a cast gives null if the root
    // or the selected tab is of another kind.
    std::shared_ptr<platform::NavigationController> stack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }

    // Index 3 is the discover tab. The controller is the root of that tab's stack, found after the
    // first load has settled.
    std::shared_ptr<FoundViewController> openTab()
    {
        EXPECT_TRUE(app.ui().selectTab(3));
        settle();
        return std::dynamic_pointer_cast<FoundViewController>(stack()->viewControllers().front());
    }

    // First every outstanding request must be answered, then one transition's time passes so that
    // pushes and pops are done before topViewController is read.
    void settle()
    {
        EXPECT_TRUE(waitForRequests(30));
        app.ui().wait(platform::Transition::kDuration);
    }

    void pullDown()
    {
        ASSERT_TRUE(app.ui().pullDown());
        settle();
    }

    // Calls the table delegate's height method directly for a row in section 0, so the value is
    // read without scrolling the row on screen.
    double rowHeight(FoundViewController& tab, int row)
    {
        return tab.heightForRowAtIndexPath(*tab.foundTableView(), platform::IndexPath::forRow(row, 0));
    }

    AppHarness app;
};

} // namespace

TEST_F(DiscoverTabTest, FourRequestsFillTheCarouselAndTheBlocks)
{
    auto tab = openTab();
    ASSERT_TRUE(tab);
    // Each query whole and in order.
    struct Asked {
        const char* path;
        const char* query;
    };
    // Queries are compared as whole strings, so both the order of parameters and every value
    // matter.
    const Asked asked[] = {
        {kSliderPath, "NewsPaperGroupId=1&SliderCount=5"},
        {kNewsPath, "NewspaperIdx=1&ClassifyIdx=0&PageSize=3&ClassifyType=12&PageIndex=1&IsFound=1"},
        {kClassifyPath, "MenuTypeInClassify=3&NewsPaperCodeIdx=1&cityID=0"},
        {kHotPath, "NewsPaperGroupId=1&HotCount=3"},
    };
    for (const auto& a : asked) {
        SCOPED_TRACE(a.path);
        // back() is the newest request to that path, the one sent by the latest load.
        auto requests = app.server().requestsTo(a.path);
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().query, a.query);
    }
    EXPECT_FALSE(tab->refreshHeader()->isRefreshing()) << "the fourth answer ends the refresh";

    EXPECT_EQ(tab->foundTableView()->tableHeaderView(), tab->headerView());
    EXPECT_EQ(tab->cycleScrollView()->imageURLs(),
              (std::vector<std::string>{"http://127.0.0.1:1/s1.jpg", "http://127.0.0.1:1/s2.jpg"}));
    // Slides carry pictures only; the slider reply gives them no titles.
    EXPECT_TRUE(tab->cycleScrollView()->titles().empty());
    for (const char* text : {"推荐新闻", "专题文章", "普通文章", "身边服务", "服务1", "更多分类", "热门活动"})
        EXPECT_TRUE(app.ui().shows(text)) << text;
    EXPECT_TRUE(app.ui().find("foundPageImg1"));
    EXPECT_TRUE(app.ui().find("foundPageImg2"));
    EXPECT_EQ(tab->foundPopActiveView()->listActiveArray().size(), 3u);

    // With two articles, five categories collapsed to one line and three hot activities, the rows
    // are 150, 45, 110 and 290.
    EXPECT_EQ(rowHeight(*tab, FoundViewController::NewsRow), 150);
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ButtonsRow), 45);
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ClassifyRow), 110);
    EXPECT_EQ(rowHeight(*tab, FoundViewController::PopActiveRow), 290);
    // The grid holds 5 categories plus the added tile, 6 tiles, so it is two lines tall even
    // though its row shows only the first line.
    EXPECT_EQ(tab->foundClassifyView()->frame().height, 190) << "five categories and the added tile on two lines";
}

TEST_F(DiscoverTabTest, BlockHeightsFollowTheirCounts)
{
    struct Case {
        std::size_t count;
        double categoryGrid;
        double hotRow;
    };
    // One line fits four tiles, so up to 4 categories gives 100. From 5 the added tile joins: 5 to
    // 7 categories make 6 to 8 tiles, two lines, 190. 8 categories make 9 tiles, three lines, 265.
    // The hot row is 0 when empty, then 115 and 200, and stays at 290 from three on.
    const Case cases[] = {{0, 100, 0}, {1, 100, 115}, {2, 100, 200}, {3, 100, 290},
                          {4, 100, 290}, {5, 190, 290}, {7, 190, 290}, {8, 265, 290}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(FoundClassifyView::heightForCategories(c.count), c.categoryGrid);
        EXPECT_EQ(FoundViewController::popActiveRowHeight(c.count), c.hotRow);
    }
}

TEST_F(DiscoverTabTest, MoreCategoriesExpandsAndCollapsesAndExpandsFirstAfterARefresh)
{
    auto tab = openTab();
    // The first tap expands the row from 110 to the grid's full 190, and the next collapses it;
    // the state alternates.
    ASSERT_TRUE(app.ui().tap("更多分类"));
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ClassifyRow), 190);
    EXPECT_TRUE(app.ui().shows("服务5")) << "the second line shows";
    ASSERT_TRUE(app.ui().tap("更多分类"));
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ClassifyRow), 110);
    EXPECT_FALSE(app.ui().shows("服务5"));
    ASSERT_TRUE(app.ui().tap("更多分类"));
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ClassifyRow), 190);

    // The refreshed grid shows collapsed, and its first tap expands it.
    pullDown();
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ClassifyRow), 110);
    ASSERT_TRUE(app.ui().tap("更多分类"));
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ClassifyRow), 190);

    // Four categories fit one line without the added tile.
    app.server().setReply(kClassifyPath, 200, discoverCategories(4).dump());
    pullDown();
    EXPECT_FALSE(app.ui().shows("更多分类"));
    const auto& tiles = tab->foundClassifyView()->listClassifyArray();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(rowHeight(*tab, FoundViewController::ClassifyRow), 110);
    EXPECT_EQ(tab->foundClassifyView()->frame().height, 100);
}

TEST_F(DiscoverTabTest, FailedAndRefusedAnswersKeepTheListsAndStillEndTheRefresh)
{
    auto tab = openTab();
    // Each endpoint fails a different way: the slider's connection is dropped, the categories get
    // HTML, the hot list is refused with a nonzero Code, and the news comes back as a readable
    // empty list.
    app.server().closeConnection(kSliderPath);
    app.server().setReply(kClassifyPath, 200, "<html>busy</html>");
    app.server().handle("GET", kHotPath, [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Code":10001,"Message":"活动维护中","Data":[]})"};
    });
    app.server().setReply(kNewsPath, 200, R"({"ArticleList":[]})");
    ASSERT_TRUE(app.ui().pullDown());
    // Only the requests are awaited, not a transition, so the toast is read straight after the
    // answers arrive.
    ASSERT_TRUE(waitForRequests(30));
    EXPECT_EQ(app.ui().toastText(), "活动维护中");
    app.ui().wait(1);
    EXPECT_FALSE(tab->refreshHeader()->isRefreshing());
    // Unanswered or unreadable replies leave the earlier lists as they were: 2 slides, 5
    // categories and 3 hot activities.
    EXPECT_EQ(tab->foundSlideArray.size(), 2u);
    EXPECT_EQ(tab->cycleScrollView()->numberOfItems(), 2);
    EXPECT_EQ(tab->foundClassifyArray.size(), 5u) << "an unreadable reply is no empty list";
    EXPECT_EQ(tab->popActiveArray.size(), 3u);
    EXPECT_TRUE(tab->recNewsArray.empty()) << "the server's empty list is shown as such";
    // An empty news list collapses its row to height 0.
    EXPECT_EQ(rowHeight(*tab, FoundViewController::NewsRow), 0);

    // An ended session in the slider's or the categories' answer asks for a new login.
    app.server().clearFaults();
    // Code is given here as the string "40001"; the alert shows the reply's Message and the slides
    // from before stay.
    app.server().setReply(kSliderPath, 200, R"({"Code":"40001","Message":"登录已失效"})");
    pullDown();
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "登录已失效");
    EXPECT_EQ(tab->foundSlideArray.size(), 2u);
}

TEST_F(DiscoverTabTest, OnlyTheLatestPullDownIsShownAndCounted)
{
    // The first hot-activity request is held at the server with the old list
    // until the pull-down after it has been answered with the new list.
    auto arrivals = std::make_shared<std::atomic<int>>(0);
    auto first = std::make_shared<Gate>();
    app.server().handle("GET", kHotPath, [arrivals, first](const devserver::RecordedRequest&) {
        // fetch_add returns the count before the increment, so only the first hot request stops at
        // the gate and answers with the three old records.
        if (arrivals->fetch_add(1) == 0) {
            first->pass();
            return devserver::Reply{200, discoverActivities(3, "旧").dump()};
        }
        return devserver::Reply{200, discoverActivities(1, "新").dump()};
    });
    ASSERT_TRUE(app.ui().selectTab(3));
    auto tab = std::dynamic_pointer_cast<FoundViewController>(stack()->viewControllers().front());
    ASSERT_TRUE(tab);
    ASSERT_TRUE(platform::testing::waitFor([&first] { return first->reached(); }, 10));
    // Starts the second load while the first hot answer is still held.
    tab->headerRereshing(); // a second pull-down while the first is under way
    ASSERT_TRUE(waitForRequests(30));
    first->open();
    settle();
    // The old three-record answer is released after the newer one has been shown, and it is
    // dropped.
    ASSERT_EQ(tab->popActiveArray.size(), 1u);
    EXPECT_EQ(tab->popActiveArray[0]->ActiveTitle, "新1");
    // 4 is the number of requests in one load, so only the latest pull-down's answers are counted.
    EXPECT_EQ(tab->pullDownNum, 4);
}

TEST_F(DiscoverTabTest, EveryTapOpensItsScreen)
{
    auto tab = openTab();
    auto top = [this] { return stack()->topViewController(); };
    // Pops without animation, then settles, so each check starts from the tab itself.
    auto back = [this] {
        stack()->popToRootViewControllerAnimated(false);
        settle();
    };

    // Carousel: the first slide is a sign-up, the second a vote; a slide the list lacks opens nothing.
    tab->carouselDidSelectItemAtIndex(*tab->cycleScrollView(), 0);
    settle();
    auto signUp = std::dynamic_pointer_cast<FoundSignUpViewController>(top());
    ASSERT_TRUE(signUp);
    // The shared pointers are compared, so the page must hold the very record in foundSlideArray.
    EXPECT_EQ(signUp->foundActiveVO(), tab->foundSlideArray[0]) << "the page gets the list's own record";
    back();
    tab->carouselDidSelectItemAtIndex(*tab->cycleScrollView(), 1);
    settle();
    auto vote = std::dynamic_pointer_cast<FoundVoteViewController>(top());
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->previousInterface(), FoundVoteViewController::kFromDiscover);
    back();
    // Index 2 is past the two slides; nothing is pushed and the tab stays on top.
    tab->carouselDidSelectItemAtIndex(*tab->cycleScrollView(), 2);
    settle();
    EXPECT_EQ(top(), tab);

    // The news tiles: a special topic opens its list, any other article its page.
    ASSERT_TRUE(app.ui().tap("专题文章"));
    settle();
    auto topic = std::dynamic_pointer_cast<NewsDefaultViewController>(top());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->pushTag(), "ProjectView=专题文章");
    // The subject list link carries the topic's Id 9 as SubjectId and ends at PageIndex= with no
    // value.
    EXPECT_NE(topic->strUrl().find("Article/SubjectList?NewspaperIdx=1&SubjectId=9&PageSize=15&PageIndex="),
              std::string::npos)
        << topic->strUrl();
    back();
    ASSERT_TRUE(app.ui().tap("普通文章"));
    settle();
    auto article = std::dynamic_pointer_cast<NewsDetaViewController>(top());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->newsListVO()->newsID, "10");
    back();
    ASSERT_TRUE(app.ui().tap("moreImg"));
    settle();
    auto more = std::dynamic_pointer_cast<NewsDefaultViewController>(top());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->pushTag(), "FoundView");
    // The more link asks for ClassifyType 4 in pages of 15 on the test server, again ending at
    // PageIndex=.
    EXPECT_EQ(more->strUrl(), app.server().baseUrl() +
                                  "/webapi/Article/List?NewspaperIdx=1&ClassifyIdx=0&PageSize=15&ClassifyType=4&IsFound=1&PageIndex=");
    back();

    // The entry buttons and a category.
    ASSERT_TRUE(app.ui().tap("foundPageImg1"));
    settle();
    // The store screen is checked by class name alone.
    EXPECT_EQ(top()->className(), "OrangeCoinStoreViewController");
    back();
    ASSERT_TRUE(app.ui().tap("foundPageImg2"));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<FoundActiveViewController>(top()));
    back();
    ASSERT_TRUE(app.ui().tap("服务2"));
    settle();
    auto category = std::dynamic_pointer_cast<FoundClassifyViewController>(top());
    ASSERT_TRUE(category);
    EXPECT_EQ(category->foundClassifyVO->ClassifyIdx, "2");
    back();

    // A hot activity of the panel.
    tab->foundTableView()->scrollToRowAtIndexPath(platform::IndexPath::forRow(FoundViewController::PopActiveRow, 0),
                                                 platform::TableViewScrollPosition::Bottom, false);
    app.ui().wait(0.1);
    ASSERT_TRUE(app.ui().tap("热门2"));
    settle();
    vote = std::dynamic_pointer_cast<FoundVoteViewController>(top());
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->foundActiveVO()->ActiveTitle, "热门2");
}

TEST(DiscoverBlocksTest, ATileHandsItsOwnRecordAndTheAddedTileItsOwn)
{
    // A single object stands in for all four delegates and logs each call in order, so the final
    // list shows which record every press handed on.
    struct Recorder : foundClassifyDelegate, foundActiveDelegate, foundBtnDelegate, foundNewsDelegate {
        std::vector<std::string> calls;
        void foundClassifyActions(const std::shared_ptr<FoundClassifyVO>& c) override { calls.push_back(c->ClassifyName); }
        void fountActiveActions(const std::shared_ptr<FoundActiveVO>& a) override { calls.push_back(a->ActiveTitle); }
        void foundShopDetailActions() override { calls.push_back("shop"); }
        void foundSameActivityActions() override { calls.push_back("activities"); }
        void foundNewsDetailActions(const std::shared_ptr<NewsListVO>& n) override { calls.push_back(n->newsTitle); }
        void foundNewsMoreDataActions() override { calls.push_back("more"); }
    };
    auto recorder = std::make_shared<Recorder>();
    // A tap is sent as TouchUpInside to the control with that tag. The ASSERT inside the lambda
    // only leaves the lambda.
    auto press = [](platform::View& block, int tag) {
        auto control = std::dynamic_pointer_cast<platform::Control>(block.viewWithTag(tag));
        ASSERT_TRUE(control) << tag;
        control->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
    };

    std::vector<std::shared_ptr<FoundClassifyVO>> five;
    for (int i = 1; i <= 5; ++i) {
        five.push_back(std::make_shared<FoundClassifyVO>());
        five.back()->ClassifyName = "类" + std::to_string(i);
    }
    // A tile's tag is 100 plus its index in listClassifyArray. The added tile takes index 3, so
    // 103 is that tile, 104 and 105 are 类4 and 类5, and 106 and 99 do not exist, which is why they
    // are skipped.
    auto grid = FoundClassifyView::initWithFrame({0, 0, 320, 190}, five);
    grid->setDelegate(recorder);
    ASSERT_EQ(grid->listClassifyArray().size(), 6u);
    EXPECT_EQ(grid->listClassifyArray()[3]->ClassifyIdx, "更多分类");
    EXPECT_EQ(five.size(), 5u) << "the caller's list stays as it was";
    for (int tag : {103, 104, 105, 106, 99})
        if (grid->viewWithTag(tag))
            press(*grid, tag);
    auto moreTile = grid->viewWithTag(103);
    // Tiles step 77 across from x 20, so the fourth sits at 251. The second line starts 75 lower,
    // at y 110.
    EXPECT_EQ(moreTile->frame(), (platform::Rect{20 + 77 * 3, 35, 50, 65}));
    EXPECT_EQ(grid->viewWithTag(104)->frame(), (platform::Rect{20, 110, 50, 65})) << "the second line";

    auto buttons = FoundBtnView::initWithFrame({0, 0, 320, 45});
    buttons->setDelegate(recorder);
    press(*buttons, 100);
    press(*buttons, 101);

    // Both slots first share one record. Replacing slot 1 makes it distinct, so tag 101 must hand
    // on 第二 and not the shared record.
    std::vector<std::shared_ptr<FoundActiveVO>> hot(2, std::make_shared<FoundActiveVO>());
    hot[1] = std::make_shared<FoundActiveVO>();
    hot[1]->ActiveTitle = "第二";
    auto panel = FoundPopActiveView::initWithFrame({0, 0, 320, 280}, hot);
    panel->setDelegate(recorder);
    press(*panel, 101);

    auto news = std::make_shared<NewsListVO>();
    news->newsTitle = "新闻";
    auto newsBlock = NewsView::initWithFrame({0, 0, 320, 150}, {news});
    newsBlock->setDelegate(recorder);
    // In the news block, tag 100 hands on the first article.
    press(*newsBlock, 100);

    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"更多分类", "类4", "类5", "shop", "activities", "第二", "新闻"}));
}
