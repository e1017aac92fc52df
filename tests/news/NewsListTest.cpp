/*
 * Tests the news list screens, both the channel page and the pushed list, against a local server
 * whose article-list replies are scripted by ListServer. Each test sets rows, carousel items or a
 * topic, opens a screen through the fixture, and drives pull-ups, pull-downs and taps through
 * app.ui(). It waits with settle(), then checks the rows shown, the page counter and the PageIndex
 * values the server recorded. ListServer's state is shared between the test body and the server's
 * handler calls under one mutex. Gates let a test hold one page's reply so it can land after later
 * user actions.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/NewsListVO.h"
#include "core/RQAppDelegate.h"
#include "local/FoundVoteViewController.h"
#include "news/LiveComViewController.h"
#include "news/NewsClassesViewController.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsDetaViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/server/ServerArrivals.h"

namespace {

using nlohmann::json;

// Builds one list record in the reply's JSON shape, with every text field derived from id: id 2003
// gives ImgSrc "/upload/2003.jpg" and Description "summary 2003". The defaults (MediaType 1, Type
// 1, TypeValue 4) are the codes the row-tap test expects to open the plain article screen.
json article(int id, const std::string& title, int mediaType = 1, int type = 1, int typeValue = 4)
{
    return {{"Id", id},
            {"Title", title},
            {"Description", "summary " + std::to_string(id)},
            {"ImgSrc", "/upload/" + std::to_string(id) + ".jpg"},
            {"ImgSrcs", "/upload/" + std::to_string(id) + ".jpg"},
            {"Url", "http://127.0.0.1:1/ui/Article/Detail.html?Id=" + std::to_string(id)},
            {"Tag", ""},
            {"MediaType", mediaType},
            {"Type", type},
            {"TypeValue", typeValue},
            {"CommentCount", 3},
            {"IsShowSummary", 0}};
}

// Gives ids 2001 up to 2000+count and titles "prefix 1".."prefix count". articles(18, "row") fills
// one page of 15 and leaves 3 rows for page 2.
std::vector<json> articles(int count, const std::string& prefix)
{
    std::vector<json> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(article(2000 + i, prefix + " " + std::to_string(i)));
    return list;
}

// The article lists of the stand-in server: every list address serves the same
// articles, paged by PageIndex in pages of 15, with the carousel items on every
// page. A page can be held back until a gate opens, and a reply can be replaced
// by raw text.
class ListServer {
public:
    explicit ListServer(devserver::DevServer& server)
    {
        // The reply is built before waiting at a gate, so a held reply carries the rows as they
        // were when the request arrived. A setRows made while it is held does not change it.
        auto answer = [this](const devserver::RecordedRequest& request) {
            // A request without PageIndex counts as page 1. A non-numeric value makes std::stoi
            // throw.
            int page = std::stoi(request.queryValue("PageIndex").value_or("1"));
            std::shared_ptr<Gate> gate;
            json reply;
            {
                std::lock_guard lock(mutex_);
                // A raw reply answers before any gate is looked at, so a gate set for that page
                // stays waiting for a later request.
                if (!rawReply_.empty())
                    return devserver::Reply{200, rawReply_};
                // A gate serves one request only: it is erased once taken, so the next request for
                // the same page is answered at once.
                if (auto held = gates_.find(page); held != gates_.end()) {
                    gate = held->second;
                    gates_.erase(held);
                }
                reply["TopArticle"] = top_;
                reply["SubjectArticle"] = subject_;
                reply["ArticleList"] = json::array();
                // Page p covers row indices (p-1)*15 to p*15-1, clipped to the rows held. With 18
                // rows, page 2 yields indices 15–17 and page 3 an empty ArticleList. For page 0,
                // the negative start turns into a huge unsigned index and gives an empty list.
                for (std::size_t i = (page - 1) * 15; i < rows_.size() && i < std::size_t(page) * 15; ++i)
                    reply["ArticleList"].push_back(rows_[i]);
            }
            // Passing the gate happens outside the lock, so setters, hold() and other requests go
            // on while this reply is held.
            if (gate)
                gate->pass();
            return devserver::Reply{200, reply.dump()};
        };
        // Both addresses share one handler, so a topic list opened from a row pages through the
        // same rows as the channel list.
        server.handle("GET", "/webapi/Article/List", answer);
        server.handle("GET", "/webapi/Article/SubjectList", answer);
    }

    void setRows(std::vector<json> rows)
    {
        std::lock_guard lock(mutex_);
        rows_ = std::move(rows);
    }
    void setTop(std::vector<json> top)
    {
        std::lock_guard lock(mutex_);
        top_ = std::move(top);
    }
    void setSubject(json subject)
    {
        std::lock_guard lock(mutex_);
        subject_ = std::move(subject);
    }
    // Non-empty text answers every request on both addresses with exactly that text. Setting it
    // back to empty returns to JSON replies.
    void setRawReply(std::string text)
    {
        std::lock_guard lock(mutex_);
        rawReply_ = std::move(text);
    }
    // Holds the next reply of the page, as it is now, until the returned gate opens.
    std::shared_ptr<Gate> hold(int page)
    {
        std::lock_guard lock(mutex_);
        auto gate = std::make_shared<Gate>();
        gates_[page] = gate;
        return gate;
    }

private:
    // Guards every field below, since handler calls and the test body both read and write them.
    std::mutex mutex_;
    std::vector<json> rows_;
    json top_ = json::array();
    json subject_ = json::object();
    std::string rawReply_;
    // One pending gate per page: a second hold() on the same page replaces an unused earlier gate.
    std::map<int, std::shared_ptr<Gate>> gates_;
};

class NewsListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows are in place before launch, so any list request made once the app runs is
        // answered with them.
        lists.setRows(articles(18, "row"));
        app.launch();
    }

    std::shared_ptr<platform::NavigationController> newsStack()
    {
        // Each call selects tab 0 again. The casts give null if the root or the selected tab is
        // not of the expected type.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        tabs->setSelectedIndex(0);
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }

    std::string listUrl(const std::string& channel = "1")
    {
        // Ends in "PageIndex=" so the screen appends the page number. For channel "1" the first
        // request reads "ClassifyIdx=1&PageIndex=1", as the first test checks.
        return platform::Settings::value("CmsWebApiBaseUrl") + "Article/List?ClassifyIdx=" + channel + "&PageIndex=";
    }

    // A channel page on the news tab's stack, loading its first page.
    std::shared_ptr<NewsClassesViewController> openChannel()
    {
        // The page is on the stack before its request starts, so the reply lands on a page that is
        // already shown.
        auto page = std::make_shared<NewsClassesViewController>();
        newsStack()->pushViewController(page, false);
        page->classTableViewRequestWithUrl(listUrl());
        settle();
        return page;
    }

    std::shared_ptr<NewsDefaultViewController> openList(const std::string& pushTag)
    {
        auto list = std::make_shared<NewsDefaultViewController>();
        list->setStrUrl(listUrl());
        list->setPushTag(pushTag);
        newsStack()->pushViewController(list, false);
        settle();
        return list;
    }

    void settle()
    {
        // An ASSERT here ends only settle, not the calling test; the failure is still recorded and
        // the test reads on.
        ASSERT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(1);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        ASSERT_TRUE(platform::testing::waitForRequests());
    }

    std::vector<std::string> pagesAsked()
    {
        // Lists the PageIndex of every List request in arrival order, with "?" for one that had
        // none. SubjectList requests are not counted.
        std::vector<std::string> pages;
        for (const auto& request : app.server().requestsTo("/webapi/Article/List"))
            pages.push_back(request.queryValue("PageIndex").value_or("?"));
        return pages;
    }

    static std::vector<std::string> titles(const NewsListViewController& list)
    {
        std::vector<std::string> shown;
        for (const auto& row : list.defaultModelArray())
            shown.push_back(row->newsTitle);
        return shown;
    }

    // The server's list handlers belong to `lists`, which goes before the
    // harness: the server stops first, so a late request of the news home's
    // own pages never reaches them.
    void TearDown() override { app.stopServer(); }

    // Members are built in declaration order, so the harness and its server exist before `lists`
    // registers its handlers.
    AppHarness app;
    ListServer lists{app.server()};
};

TEST_F(NewsListTest, PullUpAppendsTheNextPagePullDownReplacesAndAFailedPageIsAskedForAgain)
{
    auto page = openChannel();
    // The first request a channel page makes is page 1 of the channel given.
    EXPECT_EQ(app.server().requestsTo("/webapi/Article/List").at(0).query, "ClassifyIdx=1&PageIndex=1");
    ASSERT_EQ(page->defaultModelArray().size(), 15u);
    // The header has closed again, the list at its top below the bars.
    EXPECT_EQ(page->newsClassTableView()->contentOffset().y, -64);

    // Page 2 holds only the 3 rows left, appended after the first 15, which makes 18.
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(page->defaultModelArray().size(), 18u);
    EXPECT_EQ(page->defaultModelArray().back()->newsTitle, "row 18");

    // A page past the end adds nothing, and the next pull-up asks for the page after it.
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(page->defaultModelArray().size(), 18u);

    // Closing the connection fails the request for page 4. It is still recorded, which is why
    // pagesAsked below lists "4" twice.
    app.server().closeConnection("/webapi/Article/List");
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    // The failed page leaves the counter at 3, the last page answered, so the pull-up after
    // clearFaults asks for page 4 again.
    EXPECT_EQ(page->paging()->pageNumber(), 3);
    EXPECT_EQ(page->defaultModelArray().size(), 18u);
    app.server().clearFaults();
    ASSERT_TRUE(app.ui().pullUp());
    settle();

    // The pull-down asks for page 1 and replaces all 18 rows with the 4 fresh ones rather than
    // adding to them.
    lists.setRows(articles(4, "fresh"));
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"fresh 1", "fresh 2", "fresh 3", "fresh 4"}));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "4", "4", "1"}));
    EXPECT_FALSE(page->newsClassTableView()->subviews().empty());
}

// A pull-down whose request fails keeps the 15 rows on show and the counter at 1.
TEST_F(NewsListTest, AFailedFirstPageKeepsTheRowsAndTheCounterAtOne)
{
    auto page = openChannel();
    app.server().closeConnection("/webapi/Article/List");
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_EQ(page->paging()->pageNumber(), 1);
    EXPECT_EQ(page->defaultModelArray().size(), 15u);
}

TEST_F(NewsListTest, AnAddressThatCannotBeRequestedShowsASystemError)
{
    auto page = openChannel();
    // Loading a new address clears the earlier rows even though this request fails, so no row of
    // the earlier load stays on screen.
    page->classTableViewRequestWithUrl("nosuch://127.0.0.1/list?PageIndex=");
    ASSERT_TRUE(platform::testing::waitFor([&] { return !app.ui().toastText().empty(); }));
    EXPECT_EQ(app.ui().toastText(), "系统错误");
    EXPECT_EQ(page->paging()->pageNumber(), 1);
    EXPECT_TRUE(page->defaultModelArray().empty());
    EXPECT_FALSE(app.ui().find("row 1"));
}

// A non-JSON reply to a later page leaves the rows alone, while the same reply to a pull-down
// empties the list.
TEST_F(NewsListTest, AReplyThatIsNotAListEmptiesAFirstPageAndAddsNothingToALaterOne)
{
    auto page = openChannel();
    lists.setRawReply("<html>busy</html>");
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(page->defaultModelArray().size(), 15u);
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_TRUE(page->defaultModelArray().empty());
}

TEST_F(NewsListTest, RepliesToRequestsTheListHasReplacedAreDropped)
{
    struct Case {
        const char* name;
        bool reloadAnotherAddress;
    };
    for (Case c : {Case{"older page after a pull-down", false}, Case{"list of an earlier address", true}}) {
        SCOPED_TRACE(c.name);
        lists.setRows(articles(18, "old"));
        auto page = openChannel();
        // Holds page 2 for the pull-up case, or page 1 for the reload case, which catches the
        // request for channel 9.
        auto gate = lists.hold(c.reloadAnotherAddress ? 1 : 2);
        if (c.reloadAnotherAddress)
            page->classTableViewRequestWithUrl(listUrl("9"));
        else
            ASSERT_TRUE(app.ui().pullUp());

        // Waits until the held request has reached the server, so its reply already carries the 18
        // "old" rows before the rows change.
        ASSERT_TRUE(platform::testing::waitFor([&] { return gate->reached(); }));
        lists.setRows(articles(2, "new"));
        if (c.reloadAnotherAddress)
            page->classTableViewRequestWithUrl(listUrl("1"));
        else
            ASSERT_TRUE(app.ui().pullDown());
        // The replacing request is answered at once with the 2 new rows, because the gate was
        // spent on the held request.
        ASSERT_TRUE(platform::testing::waitFor([&] { return page->defaultModelArray().size() == 2; }));

        // Releases the stale reply. The list must ignore it, keeping only the new rows and the
        // counter at 1.
        gate->open();
        settle();
        EXPECT_EQ(titles(*page), (std::vector<std::string>{"new 1", "new 2"}));
        EXPECT_EQ(page->paging()->pageNumber(), 1);
        // Returns to the root so the next case starts with a fresh channel page.
        newsStack()->popToRootViewControllerAnimated(false);
    }
}

TEST_F(NewsListTest, APullUpWhileAPullDownLoadsWaitsForTheFirstPageAndLosesNoRows)
{
    auto page = openChannel();
    auto gate = lists.hold(1);
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(platform::testing::waitFor([&] { return gate->reached(); }));
    ASSERT_TRUE(app.ui().pullUp());
    // The pull-up is made while page 1 is held; after a second no page 2 request has gone out.
    app.ui().wait(1);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"})) << "the pull-up waits for the first page";

    gate->open();
    settle();
    // Once page 1 lands, the waiting pull-up sends page 2, and its 3 rows follow the fresh 15 with
    // none lost.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "2"}));
    ASSERT_EQ(page->defaultModelArray().size(), 18u);
    EXPECT_EQ(page->defaultModelArray().front()->newsTitle, "row 1");
    EXPECT_EQ(page->defaultModelArray().back()->newsTitle, "row 18");
    EXPECT_EQ(page->paging()->pageNumber(), 2);

    // A pull-up that waited for a first page that failed is dropped with it;
    // the two pages shown stay counted, so the next pull-up asks for page 3.
    // The first page is held until the pull-up has been made, then dropped.
    auto dropped = std::make_shared<Gate>();
    // Every List request runs through this callback until clearFaults. It waits at `dropped`
    // before the steered reply is given.
    app.server().steer("/webapi/Article/List", [dropped](const devserver::RecordedRequest&, devserver::Reply&) {
        dropped->pass();
        return devserver::DevServer::Steer{0, true};
    });
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(platform::testing::waitFor([&] { return dropped->reached(); }));
    ASSERT_TRUE(app.ui().pullUp());
    dropped->open();
    settle();
    app.server().clearFaults();
    // Four requests: the three before plus the dropped page 1. The pull-up that waited on it sent
    // nothing.
    EXPECT_EQ(pagesAsked().size(), 4u);
    EXPECT_EQ(page->paging()->pageNumber(), 2);
    EXPECT_EQ(page->defaultModelArray().size(), 18u);
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(pagesAsked().back(), "3");
}

TEST_F(NewsListTest, AReplyAfterTheListIsGoneReachesNothing)
{
    // The gate is set before the list exists, so its first page stays held while the list is
    // popped.
    auto gate = lists.hold(1);
    std::weak_ptr<NewsDefaultViewController> gone;
    {
        // The stack holds the only strong reference outside this scope, so popping it should
        // release the list.
        auto list = std::make_shared<NewsDefaultViewController>();
        list->setStrUrl(listUrl());
        newsStack()->pushViewController(list, false);
        gone = list;
    }
    newsStack()->popViewControllerAnimated(false);
    app.ui().wait(1);
    EXPECT_TRUE(gone.expired());
    // The held page-1 reply now reaches a list that no longer exists. The test passes if nothing
    // fails when the reply arrives.
    gate->open();
    settle();
}

TEST_F(NewsListTest, ARowTapOpensTheScreenOfTheArticlesCodes)
{
    struct Case {
        const char* title;
        int mediaType;
        int type;
        int typeValue;
        const char* screen;
    };
    // The order of the cases checks priority between codes: Type 7 with TypeValue 15 opens the
    // vote screen, and Type 7 opens a topic list even with MediaType 8.
    const Case cases[] = {
        {"vote before topic", 1, 7, 15, "FoundVoteViewController"},
        {"topic before live", 8, 7, 4, "NewsDefaultViewController"},
        {"live report", 8, 8, 4, "LiveComViewController"},
        {"video", 2, 2, 4, "NewsDetaViewController"},
        {"plain", 1, 1, 4, "NewsDetaViewController"},
    };
    // The first row lies under the navigation bar of a pushed page.
    std::vector<json> rows{article(2999, "under the bar")};
    for (const auto& c : cases)
        rows.push_back(article(2999 + int(rows.size()), c.title, c.mediaType, c.type, c.typeValue));
    lists.setRows(rows);
    auto page = openChannel();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.title);
        // The vote banner row shows only its picture: tap the row itself.
        auto table = page->newsClassTableView();
        // Scrolling row i+1 to the middle makes its cell exist and places it clear of the
        // navigation bar before the tap.
        table->scrollToRowAtIndexPath({0, int(i) + 1}, platform::TableViewScrollPosition::Middle, false);
        ASSERT_TRUE(app.ui().tap(table->cellForRowAtIndexPath({0, int(i) + 1})));
        settle();
        auto shown = newsStack()->topViewController();
        ASSERT_EQ(shown->className(), c.screen);
        // Index i+1 skips the "under the bar" record at row 0.
        const auto& record = page->defaultModelArray()[i + 1];
        if (auto article = std::dynamic_pointer_cast<NewsDetaViewController>(shown)) {
            EXPECT_EQ(article->newsListVO(), record);
        }
        if (auto live = std::dynamic_pointer_cast<LiveComViewController>(shown)) {
            EXPECT_EQ(live->newsListVO(), record);
        }
        if (auto vote = std::dynamic_pointer_cast<FoundVoteViewController>(shown)) {
            ASSERT_TRUE(vote->foundActiveVO());
            const auto& activity = *vote->foundActiveVO();
            EXPECT_EQ(activity.ActiveUrl, record->newsUrl);
            EXPECT_EQ(activity.ActiveID, "3000");
            EXPECT_EQ(activity.ActiveImgUrl, record->newsImgSrcUrl);
            EXPECT_EQ(activity.ActiveTitle, record->newsTitle);
            EXPECT_EQ(activity.ActiveDes, record->newsDescription);
            EXPECT_EQ(vote->PUSHTag(), "NEWS");
            // The vote screen is handed the pushTag "NEWS" and the previous-interface value that
            // the list passes for a vote opened from it.
            EXPECT_EQ(vote->previousInterface(), 3u);
        }
        if (auto topic = std::dynamic_pointer_cast<NewsDefaultViewController>(shown)) {
            EXPECT_EQ(topic->pushTag(), "ProjectView=topic before live");
            EXPECT_EQ(topic->strUrl(), platform::Settings::value("CmsWebApiBaseUrl") +
                                           "Article/SubjectList?NewspaperIdx=" +
                                           platform::Settings::value("NewspaperGroupIdx") +
                                           "&SubjectId=3001&PageSize=15&PageIndex=");
            // The pushed topic list has loaded its first page from the SubjectList address.
            EXPECT_EQ(app.server().requestsTo("/webapi/Article/SubjectList").at(0).queryValue("PageIndex"), "1");
        }
        ASSERT_TRUE(newsStack()->popViewControllerAnimated(false));
        settle();
    }
}

TEST_F(NewsListTest, ATopicIdFromTheReplyReachesTheServerAsOneQueryValue)
{
    json topic = article(0, "odd topic", 1, 7);
    // The id holds '&', '=', '#', '%', '+' and a space, each of which could split or alter the
    // query if passed through raw.
    topic["Id"] = "5&NewspaperIdx=99#%41 +";
    lists.setRows({article(2999, "under the bar"), topic});
    auto page = openChannel();
    ASSERT_TRUE(app.ui().tap(page->newsClassTableView()->cellForRowAtIndexPath({0, 1})));
    settle();
    ASSERT_EQ(newsStack()->topViewController()->className(), "NewsDefaultViewController");

    auto asked = app.server().requestsTo("/webapi/Article/SubjectList");
    ASSERT_EQ(asked.size(), 1u);
    // The exact four pairs prove no extra NewspaperIdx pair appeared and the id came back as one
    // unchanged SubjectId value.
    EXPECT_EQ(asked[0].queryParams, (devserver::RecordedRequest::Pairs{
                                        {"NewspaperIdx", platform::Settings::value("NewspaperGroupIdx")},
                                        {"SubjectId", "5&NewspaperIdx=99#%41 +"},
                                        {"PageSize", "15"},
                                        {"PageIndex", "1"}}));
}

TEST_F(NewsListTest, ATappedRowTurnsGreyAtOnceAndStaysGreyAfterAReloadAndARestart)
{
    const auto grey = platform::Color::rgb255(134, 133, 133);
    auto colourOf = [this](const std::string& title) {
        auto label = std::dynamic_pointer_cast<platform::Label>(app.ui().find(title));
        return label ? label->textColor() : platform::Color::clear();
    };
    auto page = openChannel();
    // Colours are read after the channel page has been covered by another screen and shown again.
    newsStack()->pushViewController(std::make_shared<platform::ViewController>(), false);
    ASSERT_TRUE(newsStack()->popViewControllerAnimated(false));
    EXPECT_NE(colourOf("row 2"), grey);

    ASSERT_TRUE(app.ui().tap("row 2"));
    EXPECT_EQ(colourOf("row 2"), grey); // still the list's own cell, before the article shows
    settle();
    ASSERT_TRUE(newsStack()->popViewControllerAnimated(false));
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    // The grey mark survives a pull-down that rebuilds every row; row 1, never tapped, keeps its
    // own colour.
    EXPECT_EQ(colourOf("row 2"), grey);
    EXPECT_NE(colourOf("row 1"), grey);

    // After a relaunch the tapped row is still grey and row 3 is not, so the mark outlives the
    // app's run.
    app.relaunch();
    openChannel();
    EXPECT_EQ(colourOf("row 2"), grey);
    EXPECT_NE(colourOf("row 3"), grey);
}

TEST_F(NewsListTest, TheCarouselShowsTheTopArticlesTurnsEveryThreeSecondsAndOpensTheTappedItem)
{
    lists.setTop({article(1, "first top"), article(2, "second top", 8, 1), article(3, "topic top", 1, 7)});
    auto page = openChannel();
    auto carousel = page->cycleScrollView;
    ASSERT_TRUE(carousel);
    EXPECT_EQ(page->newsClassTableView()->tableHeaderView(), page->headerView);
    // The carousel sits in a table header 150 high, and its dots take the app's chosen colour.
    EXPECT_EQ(page->headerView->frame().height, 150);
    EXPECT_EQ(carousel->titles(), (std::vector<std::string>{"first top", "second top", "topic top"}));
    EXPECT_EQ(carousel->numberOfItems(), 3);
    EXPECT_EQ(carousel->dotColor(), RQAppDelegate::getChooseColor());

    // After three seconds the carousel has turned once, from item 0 to item 1.
    app.ui().wait(3);
    ASSERT_EQ(carousel->currentIndex(), 1);
    ASSERT_TRUE(app.ui().tap(carousel));
    settle();
    auto article = std::dynamic_pointer_cast<NewsDetaViewController>(newsStack()->topViewController());
    ASSERT_TRUE(article); // a live item opens the article screen from the carousel
    EXPECT_EQ(article->newsListVO(), page->scrollModelArray[1]);
    newsStack()->popViewControllerAnimated(false);
    EXPECT_NE(app.ui().find("second top"), nullptr);

    // Item 2 is a Type 7 article, so selecting it pushes a topic list rather than an article
    // screen.
    page->carouselDidSelectItemAtIndex(*carousel, 2);
    EXPECT_EQ(newsStack()->topViewController()->className(), "NewsDefaultViewController");
    newsStack()->popViewControllerAnimated(false);
    settle();

    // A first page without carousel items keeps the carousel on show; its taps
    // no longer have an item to open.
    lists.setTop({});
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_EQ(page->newsClassTableView()->tableHeaderView(), page->headerView);
    // With no carousel items in the new first page, selecting index 2 pushes nothing and the
    // channel page stays on top.
    page->carouselDidSelectItemAtIndex(*carousel, 2);
    EXPECT_EQ(newsStack()->topViewController(), page);
}

TEST_F(NewsListTest, ThePushedListsModeSetsItsBackTitleTableAndHeader)
{
    lists.setTop({article(1, "a top")});
    lists.setSubject({{"Id", 77}, {"BigImg", "/upload/topic.jpg"}, {"Description", "topic words"}});
    auto screen = platform::Device::screenBounds();
    struct Case {
        const char* pushTag;
        const char* backTitle;
        double tableHeight;
        const char* header;
    };
    // "FoundView" shows a fixed back title and no header. "ProjectView=city=renewal" yields the
    // title "renewal" and a topic banner. "Default" leaves 104 of the screen height to other bars
    // and shows the carousel.
    for (Case c : {Case{"FoundView", "推荐新闻", screen.height, "none"},
                   Case{"ProjectView=city=renewal", "renewal", screen.height, "banner"},
                   Case{"Default", "", screen.height - 104, "carousel"}}) {
        SCOPED_TRACE(c.pushTag);
        auto list = openList(c.pushTag);
        auto title = std::dynamic_pointer_cast<platform::Label>(list->navigationItem().titleView());
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.backTitle);
        EXPECT_EQ(list->newsDefaultTableView()->frame().height, c.tableHeight);
        const auto& header = list->newsDefaultTableView()->tableHeaderView();
        if (std::string(c.header) == "none") {
            EXPECT_FALSE(header);
        } else if (std::string(c.header) == "banner") {
            EXPECT_EQ(header, list->ProjectView());
            // The banner label shows the topic's Description with two leading spaces. The top
            // articles set above are not loaded in this mode.
            EXPECT_EQ(list->ProjectLab()->text(), "  topic words");
            EXPECT_TRUE(list->scrollModelArray.empty());
        } else {
            EXPECT_EQ(header, list->headerView);
            EXPECT_EQ(list->cycleScrollView->titles(), (std::vector<std::string>{"a top"}));
        }
        // Every mode loads its first page of 15 rows whatever its header.
        EXPECT_EQ(list->defaultModelArray().size(), 15u);
        newsStack()->popToRootViewControllerAnimated(false);
        settle();
    }

    // A topic without a banner picture shows no banner.
    lists.setSubject({{"Id", 78}, {"Description", "no picture"}});
    auto bare = openList("ProjectView=bare");
    EXPECT_FALSE(bare->newsDefaultTableView()->tableHeaderView());
}

} // namespace
