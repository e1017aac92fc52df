/*
 * Tests the government window page, a table showing the list's top articles, then one grid row of
 * service links, then the article pages. SetUp gives the links endpoint one group of two links and
 * answers list requests from the pages vector under a mutex, so tests can change what page 1
 * returns midway. holdFirstPage and holdSecondPage park the next request for that page at a Gate.
 * openWindow taps the home button and returns the pushed page, and TearDown opens both gates
 * before stopping the server. The tests cover paging order, stale and failed replies, row kinds
 * and heights, row contents, taps and grid height.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "core/NewsListVO.h"
#include "local/FoundVoteViewController.h"
#include "local/ServiceListViewController.h"
#include "local/ServicePageView.h"
#include "local/ServicePageViewController.h"
#include "news/ArticleReadMarks.h"
#include "news/LiveComViewController.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsDetaViewController.h"
#include "news/NewsListCell.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"

using nlohmann::json;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

constexpr const char* kListPath = "/webapi/GovWindowLinkApi/GetGovList";
constexpr const char* kLinksPath = "/webapi/GovWindowLinkApi/GetGovWindowTypeList";

// An article with every field the rows read. update() lets a test override any field or add one,
// and the title is 文 followed by the id.
json article(int id, json extra = json::object())
{
    json item = {{"Id", id},          {"Title", "文" + std::to_string(id)}, {"Description", "摘要"},
                 {"Type", 1},         {"TypeValue", 10},                    {"MediaType", 1},
                 {"ImgSrc", ""},      {"ImgSrcs", ""},                      {"Url", "http://127.0.0.1:1/a"},
                 {"IsShowSummary", 1}, {"ParentClassName", "政务"},          {"IsShowPostDateTime", 0}};
    item.update(extra);
    return item;
}

// A list reply with `tops` top articles numbered from 900 and `count` articles numbered from
// firstId. page(0, 0) is the empty page.
json page(int firstId, int count, int tops = 0)
{
    json reply = {{"TopArticle", json::array()}, {"ArticleList", json::array()}};
    for (int i = 0; i < tops; ++i)
        reply["TopArticle"].push_back(article(900 + i));
    for (int i = 0; i < count; ++i)
        reply["ArticleList"].push_back(article(firstId + i));
    return reply;
}

} // namespace

class ServicePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One link group with two links, one of them a URL, which is enough for the grid row to
        // show links.
        app.server().setReply(kLinksPath, 200,
                              json{{"Data",
                                    {{{"ServiceArticleType", {{"SerTypeName", "政务服务"}}},
                                      {"ServiceLink",
                                       {{{"Id", 1001}, {"Detail", "政务公开"}, {"IsUrl", false}},
                                        {{"Id", 1002}, {"Detail", "网上办事"}, {"Url", "http://127.0.0.1:1/w"}, {"IsUrl", true}}}}}}}}
                                  .dump());
        // Page N of the list answers what `pages` holds for it; a missing page is empty.
        pages = {json(), page(100, 15, 2), page(200, 15)};
        // pages[0] is a null placeholder, so an index matches PageIndex. By default page 1 holds 2
        // top items plus 15 articles, and page 2 holds 15 more. The handler runs on the server's
        // threads.
        app.server().handle("GET", kListPath, [this](const devserver::RecordedRequest& request) {
            // A request without PageIndex counts as page 0 and gets the empty page.
            const int index = std::stoi(request.queryValue("PageIndex").value_or("0"));
            // The counter moves only while holding is on, so only the first page-1 request after
            // holdFirstPage is set waits at the gate. In the ordering test, the opening's page 1
            // goes through and the pull-down's page 1 is held.
            if (index == 1 && holdFirstPage && firstPageCalls++ == 0)
                gate.pass();
            if (index == 2 && holdSecondPage && secondPageCalls++ == 0)
                secondGate.pass();
            devserver::Reply reply;
            // The lock is taken after the gate, so a held request does not block setFirstPage. It
            // answers with whatever pages holds when it is released.
            std::lock_guard lock(pagesMutex);
            reply.body = index >= 1 && index < static_cast<int>(pages.size()) ? pages[index].dump() : page(0, 0).dump();
            return reply;
        });
        app.launch();
    }
    void TearDown() override
    {
        // Opening both gates first lets any handler still parked in pass() return before the
        // server stops.
        gate.open();
        secondGate.open();
        app.stopServer();
    }

    std::shared_ptr<platform::NavigationController> stack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        // Tab 0's navigation stack, where the window page is pushed.
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(0));
    }

    std::shared_ptr<ServicePageViewController> openWindow()
    {
        // After the tap, the transition, the first page and the links request are waited out. The
        // cast yields null if something else is on top.
        EXPECT_TRUE(app.ui().tap("政企\n之窗"));
        app.ui().wait(platform::Transition::kDuration);
        EXPECT_TRUE(waitForRequests());
        return std::dynamic_pointer_cast<ServicePageViewController>(stack()->topViewController());
    }

    // The first page the list answers with from now on.
    void setFirstPage(json reply)
    {
        std::lock_guard lock(pagesMutex);
        pages[1] = std::move(reply);
    }

    std::vector<std::string> pagesAsked()
    {
        std::vector<std::string> asked;
        for (const auto& request : app.server().requestsTo(kListPath))
            asked.push_back(request.queryValue("PageIndex").value_or("?"));
        return asked;
    }

    std::vector<std::string> rowIds(ServicePageViewController& window)
    {
        std::vector<std::string> ids;
        // The grid row is in the array too, with an empty newsID, so it shows as an empty string
        // between the top items and the articles.
        for (const auto& row : window.servicePageArray())
            ids.push_back(row->newsID);
        return ids;
    }

    std::shared_ptr<platform::ViewController> tapRow(ServicePageViewController& window, int row)
    {
        // Calls the table delegate directly instead of tapping. It returns whatever ends up on top
        // and pops back to the window at index 1, so the next call starts from it. If nothing was
        // pushed, the window itself comes back.
        window.didSelectRowAtIndexPath(*window.serviceTableView(), platform::IndexPath::forRow(row, 0));
        app.ui().wait(platform::Transition::kDuration);
        auto top = stack()->topViewController();
        stack()->popToViewController(stack()->viewControllers().at(1), false);
        return top;
    }

    AppHarness app;
    // Read by the handler on the server's threads.
    std::mutex pagesMutex;
    std::vector<json> pages;
    // The hold flags and call counters are atomic because the handler reads and bumps them on the
    // server's threads while the test sets them.
    std::atomic<bool> holdFirstPage{false};
    std::atomic<int> firstPageCalls{0};
    Gate gate;
    std::atomic<bool> holdSecondPage{false};
    std::atomic<int> secondPageCalls{0};
    Gate secondGate;
};

TEST_F(ServicePageTest, TheFirstPagePutsTheGridAfterTheTopItemsAndAPullUpAppends)
{
    auto window = openWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(app.server().requestsTo(kLinksPath).at(0).query, "Nid=1&TypeValue=10");
    EXPECT_EQ(app.server().requestsTo(kListPath).at(0).query,
              "NewspaperIdx=1&ClassifyIdx=0&PageSize=15&ClassifyType=10&PageIndex=1&IsFound=0");
    auto& table = *window->serviceTableView();
    // 18 rows: 2 top items, the grid row at index 2, then 15 articles, so article 100 is row 3.
    ASSERT_EQ(window->numberOfRowsInSection(table, 0), 18);
    EXPECT_EQ(window->index, 2);
    EXPECT_TRUE(window->isGridRow(2));
    EXPECT_EQ(window->heightForRowAtIndexPath(table, platform::IndexPath::forRow(2, 0)), 115);
    EXPECT_EQ(window->servicePageArray()[3]->newsID, "100");
    EXPECT_TRUE(app.ui().shows("政务公开")) << "the grid row shows the window's links";

    ASSERT_TRUE(app.ui().pullUp());
    ASSERT_TRUE(waitForRequests());
    // The pull-up asks for page 2 and appends its 15 articles after row 17, giving 33 rows.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(window->servicePageArray().size(), 33u);
    EXPECT_EQ(window->servicePageArray()[18]->newsID, "200");

    // A pull-down rebuilds the rows from the first page, asking for the links again beside it.
    setFirstPage(page(300, 1));
    // A pull-down asks for page 1 and the links again and rebuilds the list from them, so page 2's
    // rows are gone.
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(rowIds(*window), (std::vector<std::string>{"", "300"})) << "without top items the grid is row 0";
    EXPECT_EQ(app.server().requestCount(kLinksPath), 2u);
}

TEST_F(ServicePageTest, AFailedPageIsAskedForAgainAndRowsComeOnlyFromTheirOwnList)
{
    auto window = openWindow();
    app.server().closeConnection(kListPath);
    ASSERT_TRUE(app.ui().pullUp());
    // A dropped connection takes longer to settle, hence the larger wait. The page number stays 1,
    // so the next pull-up asks for page 2 again.
    ASSERT_TRUE(waitForRequests(30));
    EXPECT_EQ(window->paging()->pageNumber(), 1);
    EXPECT_EQ(window->servicePageArray().size(), 18u) << "the rows stay";
    app.server().clearFaults();
    ASSERT_TRUE(app.ui().pullUp());
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(pagesAsked().back(), "2");
    EXPECT_EQ(window->servicePageArray().size(), 33u);

    // The reply to a first page overtaken by a later pull-down is dropped.
    holdFirstPage = true;
    setFirstPage(page(400, 1));
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(platform::testing::waitFor([&] { return gate.reached(); }));
    setFirstPage(page(500, 2));
    // A second pull-down is made through the pager while the first is held. Waiting for its three
    // rows, the grid plus two articles, puts its reply in before the held one is released.
    window->paging()->pullDown();
    ASSERT_TRUE(platform::testing::waitFor([&] { return window->servicePageArray().size() == 3; }));
    gate.open();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(rowIds(*window), (std::vector<std::string>{"", "500", "501"}));
}

TEST_F(ServicePageTest, APullUpAsksOnlyForTheListAlsoAfterAFailedFirstPage)
{
    // The fault is set before opening, so the window's first page fails while the links still
    // answer once.
    app.server().closeConnection(kListPath);
    auto window = openWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitForRequests(30));
    EXPECT_TRUE(window->servicePageArray().empty());
    EXPECT_EQ(app.server().requestCount(kLinksPath), 1u);
    app.server().clearFaults();
    // Marks the point from which receivedNothing looks, so only requests after it count.
    const auto pulledUp = markRequests(app.server());
    ASSERT_TRUE(app.ui().pullUp());
    ASSERT_TRUE(waitForRequests());
    // With no page loaded, the pull-up asks for page 1 again and leaves the links alone.
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_TRUE(receivedNothing(app.server(), kLinksPath, pulledUp)) << "the links come with a pull-down only";
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.server().requestCount(kLinksPath), 2u);
}

TEST_F(ServicePageTest, APullUpThatWaitedForTheFirstPageKeepsThePagesInOrder)
{
    auto window = openWindow();
    holdFirstPage = true;
    holdSecondPage = true;
    // The pull-down's page 1 is held. The opening's page 1 already went through.
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(platform::testing::waitFor([&] { return gate.reached(); }));
    // Pulled up while page 1 loads: page 2 follows page 1, and a pull-up while
    // page 2 loads asks for nothing more until it has come.
    ASSERT_TRUE(app.ui().pullUp());
    gate.open();
    ASSERT_TRUE(platform::testing::waitFor([&] { return secondGate.reached(); }));
    // This pull-up comes while page 2 is held. The request list afterwards shows it asked for
    // nothing.
    app.ui().pullUp();
    secondGate.open();
    ASSERT_TRUE(waitForRequests());
    // Two page-1 requests, one from the opening and one from the pull-down, then a single page 2.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "2"}));
    ASSERT_TRUE(app.ui().pullUp());
    ASSERT_TRUE(waitForRequests());
    // Page 3 lies beyond pages, so it answers empty and nothing is added.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "2", "3"}));

    // Rows in order: the two top items, the grid row, page 1's articles, then page 2's articles.
    std::vector<std::string> expected{"900", "901", ""};
    for (int i = 0; i < 15; ++i)
        expected.push_back(std::to_string(100 + i));
    for (int i = 0; i < 15; ++i)
        expected.push_back(std::to_string(200 + i));
    EXPECT_EQ(rowIds(*window), expected);
    // The footer has stopped refreshing after the empty page 3.
    EXPECT_FALSE(window->paging()->footer()->isRefreshing());
}

TEST_F(ServicePageTest, RowsAreDrawnByTheirCodes)
{
    const std::string site = platform::Settings::value("CmsSiteBaseUrl");
    struct Case {
        const char* name;
        json fields;
        NewsListCell::Variant variant;
        double height;
    };
    const json one = {{"ImgSrcs", "/p.jpg"}};
    // Each case changes only the listed fields of article(1), whose defaults are MediaType 1, Type
    // 1, TypeValue 10 and no pictures. Variant and height follow MediaType, Type, TypeValue and
    // the count of comma-separated ImgSrcs. For example, MediaType 3 with three paths gives
    // ThreePicture at 115 and with one path BigPicture at 184. With Type 7, that single path stays
    // BigPicture but at 90.
    const std::vector<Case> cases = {
        {"article with a picture", {{"MediaType", 1}, {"ImgSrcs", "/p.jpg"}}, NewsListCell::Thumbnail, 90},
        {"article without pictures", {{"MediaType", 1}}, NewsListCell::Text, 90},
        {"video of type 2", {{"MediaType", 2}, {"Type", 2}}, NewsListCell::BigPicture, 184},
        {"video of another type", {{"MediaType", 2}}, NewsListCell::Thumbnail, 90},
        {"three pictures", {{"MediaType", 3}, {"ImgSrcs", "/a.jpg,/b.jpg,/c.jpg"}}, NewsListCell::ThreePicture, 115},
        {"one picture of a set", {{"MediaType", 3}, {"ImgSrcs", "/a.jpg"}}, NewsListCell::BigPicture, 184},
        {"a set without pictures", {{"MediaType", 3}}, NewsListCell::ThreePicture, 115},
        {"audio without picture", {{"MediaType", 6}}, NewsListCell::Audio, 90},
        {"live of type -8", {{"MediaType", 8}, {"Type", -8}}, NewsListCell::Thumbnail, 90},
        {"live of type 8", {{"MediaType", 8}, {"Type", 8}}, NewsListCell::Live, 185},
        {"live of another type", {{"MediaType", 8}}, NewsListCell::Live, 90},
        {"vote item", {{"MediaType", 1}, {"TypeValue", 15}}, NewsListCell::Text, 85},
        {"vote item of type 8", {{"MediaType", 1}, {"TypeValue", 15}, {"Type", 8}}, NewsListCell::Text, 185},
        {"special topic", {{"MediaType", 3}, {"Type", 7}, {"ImgSrcs", "/a.jpg"}}, NewsListCell::BigPicture, 90},
        {"special vote item", {{"MediaType", 1}, {"Type", 7}, {"TypeValue", 15}}, NewsListCell::Text, 85},
        {"unknown media type", {{"MediaType", 9}, {"ImgSrcs", "/a.jpg"}}, NewsListCell::Text, 90},
    };
    // There are no top items, so the grid row is row 0 and case i sits at row i + 1.
    json first = page(0, 0);
    for (const auto& c : cases)
        first["ArticleList"].push_back(article(1, c.fields));
    setFirstPage(first);
    auto window = openWindow();
    ASSERT_EQ(window->servicePageArray().size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& record = *window->servicePageArray()[i + 1];
        EXPECT_EQ(NewsListCell::variantByMediaType(record), cases[i].variant);
        EXPECT_EQ(window->heightForRowAtIndexPath(*window->serviceTableView(), platform::IndexPath::forRow(static_cast<int>(i) + 1, 0)),
                  cases[i].height);
    }
}

TEST_F(ServicePageTest, ArticleRowsCarryTheirCategoryAndTopicsTheirMark)
{
    json first = page(0, 0);
    // Rows 1 to 4 are a plain article, a topic (Type 7) with its own category, an article with an
    // empty category, and a three-picture set without summary.
    first["ArticleList"] = {article(1), article(2, {{"Type", 7}, {"ParentClassName", "专题"}}),
                             article(3, {{"ParentClassName", ""}}),
                             article(4, {{"MediaType", 3}, {"IsShowSummary", 0}, {"ImgSrcs", "/a,/b,/c"}})};
    setFirstPage(first);
    auto window = openWindow();
    auto& table = *window->serviceTableView();
    auto cellAt = [&](int row) {
        return std::dynamic_pointer_cast<NewsListCell>(
            window->cellForRowAtIndexPath(table, platform::IndexPath::forRow(row, 0)));
    };
    auto plain = cellAt(1);
    auto topic = cellAt(2);
    // A cell fresh from the layout, awoken like a loaded cell, gives the label's layout position
    // to compare against. A filled-in row moves the category label 58 points to the right of it.
    auto fresh = std::dynamic_pointer_cast<NewsListCell>(
        platform::LayoutBundle::load("NewsListCell").at(NewsListCell::Text));
    fresh->awakeFromNib();

    EXPECT_EQ(plain->newsComLab()->text(), "政务");
    EXPECT_EQ(plain->newsComLab()->font().size, 9);
    EXPECT_FALSE(plain->newsComLab()->isHidden());
    EXPECT_EQ(plain->newsComLab()->frame().x, fresh->newsComLab()->frame().x + 58);
    EXPECT_EQ(topic->newsComLab()->text(), "专题");
    EXPECT_EQ(topic->newsTagImgView()->image()->name(), "newsProjectImg");
    EXPECT_TRUE(cellAt(3)->newsComLab()->isHidden()) << "an empty category hides the label";
    auto pictures = cellAt(4);
    EXPECT_TRUE(pictures->newsTitleLabel()->isHidden());
    EXPECT_TRUE(pictures->bigTypeImgView()->isHidden());
    EXPECT_EQ(pictures->newsTitLab()->text(), "文4") << "a picture row without summary still shows its title";
}

TEST_F(ServicePageTest, TappedRowsAreMarkedReadAndOpenByKind)
{
    // One top item puts the grid at row 1, so articles 11 to 14 sit at rows 2 to 5.
    json first = page(0, 0, 1);
    first["ArticleList"] = {
        article(11, {{"TypeValue", 15}, {"Type", 7}, {"Url", "http://127.0.0.1:1/vote"}, {"ImgSrc", "/v.jpg"}}),
        article(12, {{"Type", 7}, {"MediaType", 8}}), article(13, {{"MediaType", 8}}), article(14)};
    setFirstPage(first);
    auto window = openWindow();
    ASSERT_TRUE(window->isGridRow(1));

    auto vote = std::dynamic_pointer_cast<FoundVoteViewController>(tapRow(*window, 2));
    ASSERT_TRUE(vote) << "a vote item opens the vote page, topic or not";
    EXPECT_EQ(vote->foundActiveVO()->ActiveID, "11");
    // rfind at position 0 checks that the URL starts with the item's Url. The image URL is the
    // site base setting joined with ImgSrc.
    EXPECT_EQ(vote->foundActiveVO()->ActiveUrl.rfind("http://127.0.0.1:1/vote", 0), 0u);
    EXPECT_EQ(vote->foundActiveVO()->ActiveImgUrl, platform::Settings::value("CmsSiteBaseUrl") + "/v.jpg");
    EXPECT_EQ(vote->foundActiveVO()->ActiveTitle, "文11");
    EXPECT_EQ(vote->foundActiveVO()->ActiveDes, "摘要");
    EXPECT_EQ(vote->PUSHTag(), "NEWS");
    EXPECT_EQ(vote->previousInterface(), 5u);

    auto topic = std::dynamic_pointer_cast<NewsDefaultViewController>(tapRow(*window, 3));
    ASSERT_TRUE(topic) << "a live item of type 7 opens the topic list";
    // A topic opens a list keyed by the article's id as SubjectId, and its push tag names the
    // title.
    EXPECT_EQ(topic->pushTag(), "ProjectView=文12");
    EXPECT_NE(topic->strUrl().find("Article/SubjectList?NewspaperIdx=1&SubjectId=12&PageSize=15&PageIndex="),
              std::string::npos);
    // A live item not of Type 7 opens the live page. A plain article opens its detail page with
    // the same record.
    EXPECT_TRUE(std::dynamic_pointer_cast<LiveComViewController>(tapRow(*window, 4)));
    auto detail = std::dynamic_pointer_cast<NewsDetaViewController>(tapRow(*window, 5));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->newsListVO()->newsID, "14");

    EXPECT_EQ(tapRow(*window, 1), window) << "the grid row opens nothing";
    // Only tapped articles are marked read: 14 was tapped, and the top item 900 was not.
    EXPECT_TRUE(ArticleReadMarks::isRead("14"));
    EXPECT_FALSE(ArticleReadMarks::isRead("900"));
    // A cell made anew for row 5 still draws the title in the read colour, so the mark is kept
    // outside the cell.
    auto cell = std::dynamic_pointer_cast<NewsListCell>(
        window->cellForRowAtIndexPath(*window->serviceTableView(), platform::IndexPath::forRow(5, 0)));
    EXPECT_EQ(cell->newsTitleLab()->textColor(), NewsListCell::readTitleColor()) << "the mark outlives the row";
}

TEST_F(ServicePageTest, TheGridRowStandsAsHighAsTheLinksItShowsWhicheverRequestAnswersFirst)
{
    // The links answer only once the page has shown: at the opening, and at a
    // pull-down that brings another number of link groups.
    std::shared_ptr<Gate> links;
    // Each call steers the links endpoint to a new gate, so a second call holds the next links
    // request apart from the first.
    auto holdLinks = [&] {
        links = std::make_shared<Gate>();
        app.server().steer(kLinksPath, [links](const devserver::RecordedRequest&, devserver::Reply&) {
            links->pass();
            return devserver::DevServer::Steer{};
        });
    };
    // The grid row's height as the table lays it out, at the row index the window keeps.
    auto gridHeight = [](ServicePageViewController& window) {
        return window.serviceTableView()->rectForRowAtIndexPath(platform::IndexPath::forRow(window.index, 0)).height;
    };
    holdLinks();
    ASSERT_TRUE(app.ui().tap("政企\n之窗"));
    app.ui().wait(platform::Transition::kDuration);
    auto window = std::dynamic_pointer_cast<ServicePageViewController>(stack()->topViewController());
    ASSERT_TRUE(window);
    // The list has answered and the grid row exists while the links are still held, so its height
    // is 0.
    ASSERT_TRUE(platform::testing::waitFor([&] { return links->reached() && window->hasGridRow(); }));
    EXPECT_EQ(gridHeight(*window), 0) << "no links yet";
    links->open();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(gridHeight(*window), 115);
    EXPECT_TRUE(app.ui().shows("政务公开"));

    auto group = [](const char* name, int count) {
        json linksOfGroup = json::array();
        for (int i = 0; i < count; ++i)
            linksOfGroup.push_back({{"Id", 2000 + i}, {"Detail", std::string(name) + std::to_string(i)}, {"IsUrl", false}});
        return json{{"ServiceArticleType", {{"SerTypeName", name}}}, {"ServiceLink", linksOfGroup}};
    };
    // The next links reply has two groups, one of five links and one of a single link.
    app.server().setReply(kLinksPath, 200, json{{"Data", {group("办事", 5), group("公开", 1)}}}.dump());
    holdLinks();
    ASSERT_TRUE(app.ui().pullDown());
    // The list's page 1 is answered and done loading before the links are released. The links
    // therefore land last and must still resize the grid row.
    ASSERT_TRUE(platform::testing::waitFor([&] {
        return links->reached() && app.server().requestCount(kListPath) == 2 && !window->paging()->loading(0);
    }));
    links->open();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(gridHeight(*window), 190 + 115) << "two groups, of two rows of icons and of one";
    EXPECT_TRUE(app.ui().shows("公开0"));
}
