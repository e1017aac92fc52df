/*
 * Drives the news home screen through an application harness whose local server answers the
 * channel, list, time-stamp, web-channel and advert requests, then checks which requests arrived
 * and how the views sit on a 375 × 667 screen. SetUp installs the replies before any test calls
 * launch, so the home builds against three channels; tests that need other replies replace them
 * before launching. The helpers count requests by path and query, so each expectation states how
 * many loads or time-stamp asks a channel has caused. The later tests cover the launch advert,
 * which the home lays over the window either from the advert reply or from shared state left by an
 * earlier screen.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/NewsListVO.h"
#include "news/DeleteBar.h"
#include "news/DetailsList.h"
#include "news/ListBar.h"
#include "news/MainClassViewController.h"
#include "news/NewsClassWebViewController.h"
#include "news/NewsDetaViewController.h"
#include "news/YGArrow.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"

using platform::testing::waitForRequests;

namespace {

// Request paths the server answers; the tests count requests per path, and kWebChannelPath is also
// the page whose full address becomes channel B's Url.
constexpr const char* kColumnsPath = "/webapi/Article/Classify";
constexpr const char* kListPath = "/webapi/Article/List";
constexpr const char* kStampPath = "/webapi/Article/GetClassifyLastPostDate";
constexpr const char* kAdvertPath = "/webapi/Article/TouchNews";
constexpr const char* kWebChannelPath = "/ui/Channel/b.html";

// The news home over three channels: A (id 11) and C (id 13) native lists,
// B (id 12) a web page on the outlet's page server.
class NewsHomeTest : public ::testing::Test {
protected:
    // Replies stay installed for the whole test and launch() reads them, so a test that wants
    // other channels or adverts calls setReply before launch(). The time stamp starts at 100,
    // which differs from what a channel holds before its first ask, so a channel's first ask finds
    // it moved, as the step table shows.
    void SetUp() override
    {
        auto& server = app.server();
        server.setReply("/webapi/Article/GetClassifyLastUpdateDate", 200, R"({"TimeStamp":5})");
        server.setReply(kColumnsPath, 200, columns());
        server.setReply(kListPath, 200, R"({"TopArticle":[],"ArticleList":[]})");
        server.setReply(kWebChannelPath, 200, "<html><head><title>B 页</title></head><body>b</body></html>",
                        "text/html; charset=utf-8");
        setStamp(R"({"TimeStamp":100})");
    }

    // Built at run time because B's address is only known from the running server; A and C have
    // empty Urls and become native lists, and B's Url points at this server's web page.
    std::string columns()
    {
        return R"([{"Id":11,"Name":"A","SortIndex":1,"Type":4,"Url":""},)"
               R"({"Id":12,"Name":"B","SortIndex":2,"Type":4,"Url":")" +
               app.server().url(kWebChannelPath) +
               R"("},{"Id":13,"Name":"C","SortIndex":3,"Type":4,"Url":""}])";
    }

    // Options pass straight to the harness's launch; the token is set afterwards, and the first
    // test expects the web channel's address to carry it.
    void launch(const nlohmann::json& options = nullptr)
    {
        app.launch(options);
        CommonInstance::instance().userBean.loginToken = "tk";
    }

    void setStamp(const std::string& body) { app.server().setReply(kStampPath, 200, body); }

    // Walks from the window's root tab bar controller to the first tab's navigation stack and
    // returns its bottom controller; tests read it again after every launch or relaunch, since
    // each builds a new home.
    std::shared_ptr<MainClassViewController> home()
    {
        auto frame = std::dynamic_pointer_cast<BaseTabBarController>(app.window()->rootViewController());
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(frame->viewControllers()[0]);
        return std::dynamic_pointer_cast<MainClassViewController>(stack->viewControllers().front());
    }

    // Taps the bar title at `position` and lets the replies come in.
    void select(int position)
    {
        ASSERT_TRUE(app.ui().tap(home()->listBar->btnLists().at(static_cast<std::size_t>(position))));
        ASSERT_TRUE(waitForRequests());
    }

    // First pages of a native channel's list asked for.
    std::size_t listLoads(const std::string& id)
    {
        std::size_t n = 0;
        for (const auto& r : app.server().requestsTo(kListPath))
            if (r.queryValue("ClassifyIdx") == id && r.queryValue("PageIndex") == "1")
                ++n;
        return n;
    }
    // B is a web page, so its loads are fetches of the page itself, not list requests.
    std::size_t webLoads() { return app.server().requestCount(kWebChannelPath); }
    // Also requires NewspaperIdx=1, as the home sends it with every ask the tests expect.
    std::size_t stampAsks(const std::string& id)
    {
        std::size_t n = 0;
        for (const auto& r : app.server().requestsTo(kStampPath))
            if (r.queryValue("ClassifyIdx") == id && r.queryValue("NewspaperIdx") == "1")
                ++n;
        return n;
    }

    // Returns a copy of the bar titles, so a vector taken before an edit keeps the old order.
    std::vector<std::string> titles() { return *home()->listTop; }

    AppHarness app;
};

} // namespace

TEST_F(NewsHomeTest, ChannelsLoadOnTheirFirstSelectionAndThenWhenTheirTimeStampMoves)
{
    launch();
    auto news = home();
    ASSERT_TRUE(news->listBar);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C"}));
    // The pager starts at y 99, the bottom of the bar row that runs from 64 (see the arrow test),
    // and fills the rest of the 667-pt screen.
    EXPECT_EQ(news->scrollView->frame(), (platform::Rect{0, 99, 375, 667 - 99}));
    // Placed below the bars, the pager gets no inset for them: no gap opens above its pages.
    EXPECT_EQ(news->scrollView->contentInset().top, 0);
    EXPECT_EQ(news->scrollView->contentOffset().y, 0);
    // One 375-pt page per channel: 3 × 375 = 1125.
    EXPECT_EQ(news->scrollView->contentSize().width, 3 * 375);
    // Only the first page loads while building.
    EXPECT_EQ(listLoads("11"), 1u);
    EXPECT_EQ(webLoads(), 0u);
    EXPECT_EQ(listLoads("13"), 0u);
    // The first list request's query fixes parameter names and order; ClassifyType echoes the
    // channels' Type of 4.
    const auto lists = app.server().requestsTo(kListPath);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.front().query, "NewspaperIdx=1&ClassifyIdx=11&PageSize=15&ClassifyType=4&PageIndex=1");

    // Counts are running totals, so a step expects a load only where its count is one above the
    // step before.
    struct Step {
        int select;
        const char* stamp; // the server's time-stamp reply from this step on; nullptr keeps it
        std::size_t a, b, c;    // page loads of A, B and C so far
        std::size_t askedA, askedB;
    };
    // Worked case, the last step: the stamp is still the text "200" set two steps earlier, while B
    // holds 100 from its load at step 3; the two differ, so B's page loads a third time (b goes 2
    // → 3) after a fourth ask.
    const Step steps[] = {
        {1, nullptr, 1, 1, 0, 0, 0},                   // B: first visit loads without asking
        {0, nullptr, 2, 1, 0, 0, 0},                   // A: its first visit through a selection
        {1, nullptr, 2, 2, 0, 0, 1},                   // B again: 100 differs from the stored 0
        {0, nullptr, 3, 2, 0, 1, 1},                   // A again: likewise
        {1, nullptr, 3, 2, 0, 1, 2},                   // B, stamp unchanged: nothing loads
        {0, "not json", 3, 2, 0, 2, 2},                // a reply that is no object changes nothing
        {1, R"({"Stamp":7})", 3, 2, 0, 2, 3},          // nor one without a time stamp
        {0, R"({"TimeStamp":"200"})", 4, 2, 0, 3, 3},  // a text stamp is read as its number
        {2, nullptr, 4, 2, 1, 3, 3},                   // C: first visit
        {1, nullptr, 4, 3, 1, 3, 4},
    };
    int n = 0;
    for (const auto& step : steps) {
        // Numbers the steps from 1 so a failure names its table row.
        SCOPED_TRACE("step " + std::to_string(++n));
        if (step.stamp)
            setStamp(step.stamp);
        select(step.select);
        EXPECT_EQ(news->index, step.select);
        EXPECT_EQ(listLoads("11"), step.a);
        EXPECT_EQ(webLoads(), step.b);
        EXPECT_EQ(listLoads("13"), step.c);
        EXPECT_EQ(stampAsks("11"), step.askedA);
        EXPECT_EQ(stampAsks("12"), step.askedB);
        // The pager follows the selection to position × 375.
        EXPECT_EQ(news->scrollView->contentOffset().x, step.select * 375);
    }

    // The web channel got the session token and was laid out for the news home.
    auto web = std::dynamic_pointer_cast<NewsClassWebViewController>(news->pageAt(1));
    ASSERT_TRUE(web);
    // On the home's own host the token is appended as a query to the page address.
    EXPECT_EQ(web->webView()->url(), app.server().url(kWebChannelPath) + "?Token=tk");
    EXPECT_EQ(web->webView()->frame(), (platform::Rect{0, 0, 375, 667 - 150}));
    // The page title comes from the HTML title served in SetUp.
    EXPECT_EQ(web->title(), "B 页");
}

TEST_F(NewsHomeTest, AWebChannelOfAnotherHostLoadsWithoutTheToken)
{
    // A single channel whose Url is on another host and already has a query: the address is
    // expected unchanged, with no Token added.
    app.server().setReply(kColumnsPath, 200,
                          R"([{"Id":21,"Name":"外站","SortIndex":1,"Type":4,"Url":"http://localhost:9/x.html?a=1"}])");
    launch();
    // As the only channel it sits at position 0.
    auto web = std::dynamic_pointer_cast<NewsClassWebViewController>(home()->pageAt(0));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webView()->url(), "http://localhost:9/x.html?a=1");
}

TEST_F(NewsHomeTest, SwipingThePagerSelectsTheTitleOfItsPage)
{
    launch();
    auto news = home();
    // A 260-pt drag to the left, then the settle time, lands the pager on page 1, selects B's
    // title and loads its web page once.
    ASSERT_TRUE(app.ui().pan({300, 400}, {40, 400}));
    app.ui().wait(platform::ScrollView::kSettleDuration);
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(news->scrollView->contentOffset().x, 375);
    EXPECT_EQ(news->listBar->btnSeclect(), news->listBar->btnLists()[1]);
    EXPECT_EQ(webLoads(), 1u);

    // A short drag comes back to the same page: nothing more happens.
    ASSERT_TRUE(app.ui().pan({200, 400}, {180, 400}));
    app.ui().wait(platform::ScrollView::kSettleDuration);
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(news->scrollView->contentOffset().x, 375);
    EXPECT_EQ(webLoads(), 1u);
    // No time-stamp ask either: settling back on the page already shown counts as no new
    // selection.
    EXPECT_EQ(stampAsks("12"), 0u);
}

TEST_F(NewsHomeTest, SelectionsInAnotherScreensChannelBarAreNotTheNewsHomes)
{
    launch();
    auto news = home();
    // A second ListBar outside the home, with its own titles and a do-nothing click handler,
    // shares the window; its taps must leave the home's index, selected title and pager where they
    // were.
    auto other = std::make_shared<ListBar>(platform::Rect{0, 400, 375, 35});
    other->setVisibleItemList(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"甲", "乙", "丙"}));
    other->listBarItemClickBlock = [](const std::string&, int) {};
    app.window()->addSubview(other);

    ASSERT_TRUE(app.ui().tap(other->btnLists()[1]));
    ASSERT_TRUE(app.ui().tap(other->btnLists()[2]));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(news->index, 0);
    EXPECT_EQ(webLoads(), 0u);
    EXPECT_EQ(news->listBar->btnSeclect(), news->listBar->btnLists()[0]);
    EXPECT_EQ(news->scrollView->contentOffset().x, 0);
}

TEST_F(NewsHomeTest, PagesFollowTheirChannelsThroughTheEditorsChanges)
{
    launch();
    auto news = home();
    // Records each channel's page object at the start, so later checks prove pages move with their
    // channels instead of being rebuilt.
    std::map<std::string, std::shared_ptr<platform::ViewController>> pageOf;
    for (int i = 0; i < 3; ++i)
        pageOf[titles()[static_cast<std::size_t>(i)]] = news->pageAt(i);
    // Every title's page sits at the title's place in the pager, and the pager
    // shows the selected title's page.
    auto expectPagesInBarOrder = [&] {
        const auto bar = titles();
        EXPECT_EQ(news->scrollView->contentSize().width, static_cast<double>(bar.size()) * 375);
        for (std::size_t i = 0; i < bar.size(); ++i) {
            auto page = news->pageAt(static_cast<int>(i));
            ASSERT_EQ(page, pageOf[bar[i]]) << bar[i];
            EXPECT_EQ(page->view()->frame().x, static_cast<double>(i) * 375) << bar[i];
            EXPECT_FALSE(page->view()->isHidden()) << bar[i];
        }
        const auto& buttons = news->listBar->btnLists();
        // Only the selected button's position is checked; if no button is selected, this part
        // checks nothing.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == news->listBar->btnSeclect()) {
                EXPECT_EQ(news->index, static_cast<int>(i));
                EXPECT_EQ(news->scrollView->contentOffset().x, static_cast<double>(i) * 375);
            }
    };
    // Calls the editor's change handler directly, as the editor would, then waits for any requests
    // the change causes.
    auto edit = [&](ChannelOperationCode code, const std::string& name, int position) {
        news->detailList->operationFormItemBlock(code, name, position);
        ASSERT_TRUE(waitForRequests());
    };

    select(2); // C's first visit
    EXPECT_EQ(listLoads("13"), 1u);
    edit(ChannelOperationCode::MovedTo, "C", 0);
    EXPECT_EQ(titles(), (std::vector<std::string>{"C", "A", "B"}));
    expectPagesInBarOrder();
    // Position 2 is now B, seen before only while building: its first
    // selection loads it unasked.
    select(2);
    EXPECT_EQ(webLoads(), 1u);
    EXPECT_EQ(stampAsks("13"), 0u);
    // A is not reloaded: its one first-page load is still the one from building.
    EXPECT_EQ(listLoads("11"), 1u);

    // Removing the selected channel selects the first one that is left, C,
    // which has been visited: its time stamp is asked for.
    edit(ChannelOperationCode::Removed, "B", 0);
    EXPECT_EQ(titles(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(news->listBar->btnSeclect(), news->listBar->btnLists()[0]);
    EXPECT_EQ(stampAsks("13"), 1u);
    // Takes the newest time-stamp request asking for ClassifyIdx 13.
    const auto stamp = platform::testing::latestRequest(app.server(), kStampPath,
                                                        platform::testing::asking("ClassifyIdx", "13"));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->query, "NewspaperIdx=1&ClassifyIdx=13");
    // The removed channel's page object survives but is hidden, not left showing among the pages.
    EXPECT_TRUE(pageOf["B"]->view()->isHidden());
    expectPagesInBarOrder();

    // The position argument plays no part here: C goes from first to last.
    edit(ChannelOperationCode::MovedToEnd, "C", 0);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "C"}));
    expectPagesInBarOrder();

    // B comes back at the end with its own page, which remembers its visit.
    edit(ChannelOperationCode::Added, "B", 0);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "C", "B"}));
    expectPagesInBarOrder();
    select(2);
    EXPECT_EQ(stampAsks("12"), 1u);
    EXPECT_EQ(webLoads(), 2u); // 100 differs from the stored 0

    // Unknown names change nothing.
    edit(ChannelOperationCode::Removed, "Z", 0);
    edit(ChannelOperationCode::MovedTo, "Z", 1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "C", "B"}));
    expectPagesInBarOrder();
}

TEST_F(NewsHomeTest, ArrowOpensTheEditorWhereAPickedChannelIsShownAndClosesIt)
{
    launch();
    auto news = home();
    // The editor starts a full height above the screen: y = 99 - 667 = -568 and height 568, so its
    // bottom edge meets the pager's top at 99.
    const double h = 667;
    EXPECT_EQ(news->detailList->frame(), (platform::Rect{0, 99 - h, 375, h - 99}));
    // The arrow takes the last 40 pt of the bar row, x 335, from y 64 down to 99.
    EXPECT_EQ(news->arrow->frame(), (platform::Rect{375 - 40, 64, 40, 35}));

    ASSERT_TRUE(app.ui().tap(news->arrow));
    // 0.8 s lets the opening slide finish before its position is read.
    app.ui().wait(0.8);
    EXPECT_EQ(news->detailList->frame().y, 99);
    EXPECT_FALSE(news->deleteBar->isHidden());
    EXPECT_TRUE(app.ui().shows("我的频道"));

    // A tap on a tile of my channels picks it: its page shows and the editor closes.
    std::shared_ptr<ListItem> tileC;
    // Finds C's tile by name among the ListItem tiles of the editor's top list.
    for (const auto& tile : *news->detailList->topView)
        if (tile->itemName() == "C")
            tileC = tile;
    ASSERT_TRUE(tileC);
    ASSERT_TRUE(app.ui().tap(tileC));
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(0.8);
    EXPECT_EQ(news->listBar->btnSeclect(), news->listBar->btnLists()[2]);
    EXPECT_EQ(news->index, 2);
    EXPECT_EQ(listLoads("13"), 1u);
    EXPECT_EQ(news->scrollView->contentOffset().x, 2 * 375);
    EXPECT_TRUE(news->deleteBar->isHidden());
    // Closed again, the editor's bottom edge is back at or above the pager's top.
    EXPECT_LE(news->detailList->frame().maxY(), 99);
    EXPECT_FALSE(app.ui().shows("我的频道"));
}

TEST_F(NewsHomeTest, WindowButtonOpensTheGovernmentWindow)
{
    launch();
    // The button is found by its two-line title text.
    ASSERT_TRUE(app.ui().tap("政企\n之窗"));
    app.ui().wait(platform::Transition::kDuration);
    EXPECT_EQ(app.ui().navigationStack(),
              (std::vector<std::string>{"MainClassViewController", "ServicePageViewController"}));
    auto frame = std::dynamic_pointer_cast<BaseTabBarController>(app.window()->rootViewController());
    EXPECT_TRUE(frame->tabBar()->isHidden()) << "the pushed screen covers the tab bar";
}

TEST_F(NewsHomeTest, WithoutChannelsOnlyTheWindowButtonIsBuilt)
{
    // With an empty channel list the pager, bar, editor and arrow are not built and their pointers
    // stay null.
    app.server().setReply(kColumnsPath, 200, "[]");
    launch();
    auto news = home();
    EXPECT_FALSE(news->scrollView);
    EXPECT_FALSE(news->listBar);
    EXPECT_FALSE(news->detailList);
    EXPECT_FALSE(news->arrow);
    EXPECT_TRUE(app.ui().shows("政企\n之窗"));
}

namespace {

// WaitMilliseconds is written as a JSON string, so a case can pass text that is no number, such as
// "soon"; an empty url gives an advert with no page.
std::string advert(const std::string& wait, const std::string& url = "http://127.0.0.1/ui/Article/1201")
{
    return R"({"Id":1201,"ImgSrc":"/upload/adv/launch01.jpg","Title":"上线","Url":")" + url +
           R"(","WaitMilliseconds":")" + wait + R"("})";
}

// True only while the overlay exists and is still attached to a view; dismissal detaches it.
bool advertShows(const std::shared_ptr<MainClassViewController>& news)
{
    return news->adImgView && news->adImgView->superview();
}

} // namespace

TEST_F(NewsHomeTest, ATimeStampReplyNeverReachesAHomeThatHasGone)
{
    launch();
    select(1);
    select(0);
    // Holds B's time-stamp reply back 0.3 s so the home can be dropped while the ask is
    // outstanding.
    app.server().delay(kStampPath, 0.3);
    ASSERT_TRUE(app.ui().tap(home()->listBar->btnLists()[1])); // asks B's time stamp
    std::weak_ptr<MainClassViewController> gone = home();
    app.window()->setRootViewController(std::make_shared<platform::ViewController>());
    // Expiry shows nothing else, the pending ask included, keeps the home alive.
    ASSERT_TRUE(gone.expired());
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(stampAsks("12"), 1u);
    // Still the single load from B's first visit: B had not been asked before, so the reply of 100
    // would have reloaded it had a home been there to read it.
    EXPECT_EQ(webLoads(), 1u);
}

TEST_F(NewsHomeTest, AnAdvertParkedBeforeTheLoginShowsWhenTheHomeIsBuilt)
{
    launch();
    auto& common = CommonInstance::instance();
    // State an earlier screen leaves behind: the advert record to show and its wait, in
    // milliseconds as text.
    common.isLoginFirst = "1";
    common.isShowAdvNews = true;
    common.advListVO = std::make_shared<NewsListVO>();
    common.advListVO->newsUrl = app.server().url("/ui/Article/1201");
    common.advListVO->newsWaitMilliseconds = "2000";

    auto later = std::make_shared<MainClassViewController>();
    app.window()->setRootViewController(std::make_shared<platform::NavigationController>(later));
    // The new home takes the parked advert: the flag reads false and the overlay holds the very
    // same shared record.
    EXPECT_FALSE(common.isShowAdvNews);
    ASSERT_TRUE(advertShows(later));
    EXPECT_EQ(later->newsListvo, common.advListVO);
    // 2.5 s covers the 2000 ms wait plus the slide, after which the overlay is gone.
    app.ui().wait(2.5);
    EXPECT_FALSE(advertShows(later));
}

TEST_F(NewsHomeTest, LaunchAdvertSlidesAwayAfterItsWholeSeconds)
{
    struct Case {
        const char* wait;
        double staysFor; // seconds on the clock before the slide begins
    };
    // Waits are whole seconds of the millisecond text: 3500 → 3 s, 2999 → 2 s, 800 → 0 s; "soon",
    // which is no number, also gives 0, and those adverts start sliding at once.
    const Case cases[] = {{"3500", 3}, {"2999", 2}, {"800", 0}, {"soon", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        app.server().setReply(kAdvertPath, 200, advert(c.wait));
        launch();
        auto news = home();
        ASSERT_TRUE(advertShows(news));
        auto overlay = news->adImgView;
        EXPECT_EQ(overlay->superview(), app.window());
        if (c.staysFor > 0) {
            EXPECT_EQ(overlay->frame(), (platform::Rect{0, 0, 375, 667}));
            // 0.01 s before the wait ends the overlay is still in place; once it ends, the frame
            // already reads the slide's end, x = -375.
            app.ui().wait(c.staysFor - 0.01);
            EXPECT_EQ(overlay->frame().x, 0);
            app.ui().wait(0.01);
        }
        EXPECT_EQ(overlay->frame().x, -375); // sliding out to the left
        app.ui().wait(0.5);
        EXPECT_FALSE(advertShows(news));
        EXPECT_FALSE(overlay->superview());
        // Ends the process so the next case launches a fresh home against the next reply.
        app.endProcess();
    }
}

TEST_F(NewsHomeTest, TappingTheAdvertOpensItsArticleAndSkipOrSwipeDismissIt)
{
    app.server().setReply(kAdvertPath, 200, advert("3000"));
    launch();
    auto news = home();
    ASSERT_TRUE(advertShows(news));
    // A tap in the overlay's body opens the advert's article; its record id 1201 comes from the
    // reply's Id.
    ASSERT_TRUE(app.ui().tapAt({150, 400}));
    EXPECT_FALSE(advertShows(news));
    app.ui().wait(platform::Transition::kDuration);
    EXPECT_EQ(app.ui().navigationStack(),
              (std::vector<std::string>{"MainClassViewController", "NewsDetaViewController"}));
    auto detail = std::dynamic_pointer_cast<NewsDetaViewController>(app.ui().topScreen());
    ASSERT_TRUE(detail && detail->newsListVO());
    EXPECT_EQ(detail->newsListVO()->newsID, "1201");
    // Waiting past the advert's 3000 ms shows no later timer pushes or pops a screen.
    app.ui().wait(3);
    EXPECT_EQ(app.ui().navigationStack().size(), 2u);

    for (bool swipe : {false, true}) {
        SCOPED_TRACE(swipe ? "swipe" : "skip");
        // Each pass relaunches, so the advert, still with its 3000 ms wait, shows again.
        app.relaunch();
        news = home();
        ASSERT_TRUE(advertShows(news));
        if (swipe)
            ASSERT_TRUE(app.ui().pan({300, 400}, {100, 400}));
        else
            ASSERT_TRUE(app.ui().tapAt({375 - 30, 50}));
        app.ui().wait(0.5);
        EXPECT_FALSE(advertShows(news));
        EXPECT_EQ(app.ui().navigationStack(), std::vector<std::string>{"MainClassViewController"});
    }
}

TEST_F(NewsHomeTest, NoAdvertWithoutAPageOrWhenLaunchedForAPushMessage)
{
    // An advert whose Url is empty is not shown.
    app.server().setReply(kAdvertPath, 200, advert("3000", ""));
    launch();
    EXPECT_FALSE(advertShows(home()));
    app.endProcess();

    app.server().setReply(kAdvertPath, 200, advert("3000"));
    // Launch options carrying a remote notification's url keep the advert away even when it has a
    // page.
    launch({{"remoteNotification", {{"url", app.server().url("/ui/Article/9")}}}});
    EXPECT_FALSE(advertShows(home()));
}
