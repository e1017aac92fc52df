/*
 * Tests drive the mall's search screens through an app harness whose local server answers each
 * request path with canned JSON. SetUp launches the app, installs replies for the goods search,
 * the shop search and the hot words, then opens the mall tab. Each test then pushes or taps its
 * way to a results or search screen and checks two things: the query the server recorded, and the
 * items, navigation or alerts the screen shows. A reply must be set before the action whose
 * request should get it, and `settle` must follow that action before anything is read. Gates and
 * held arrivals hold requests at the server so the order of the replies can be forced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "core/PagedList.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaSeachResultViewController.h"
#include "mall/DuzedudaZozaSearchResultSectionHeaderView.h"
#include "mall/DuzedudaZozaSearchViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "mall/HotSearchTCell.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"

namespace {

using nlohmann::json;
using Results = DuzedudaZozaSeachResultViewController;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

// Server paths: replies are keyed by them, and the recorded requests are looked up by them.
constexpr const char* kGoodsSearchPath = "/api/Merchant/QueryProductsSeach";
constexpr const char* kShopsSearchPath = "/api/Merchant/QueryMerchantsNew";
constexpr const char* kHotWordsPath = "/api/Merchant/SercherHistorys";

// Goods record whose fields come back on the detail page: id 4 yields goodsId "4", title "货4", and
// isCollect "1" from the constant 1.
json foundGoods(int id)
{
    return {{"ProductId", id}, {"Title", "货" + std::to_string(id)}, {"Image", "http://127.0.0.1:1/g.jpg"},
            {"PresentPrice", "9.9"}, {"OriginalPrice", "20"}, {"SaledCount", 1},
            {"Url", "http://127.0.0.1:1/goods?Id=" + std::to_string(id)}, {"IsCollect", 1}};
}

// Shop record; its IsCollect 0 and Image reach the shop page as "0" and the image URL.
json foundShop(int id)
{
    return {{"Idx", id}, {"Name", "店" + std::to_string(id)}, {"Image", "http://127.0.0.1:1/s.jpg"},
            {"Url", "http://127.0.0.1:1/shop?Id=" + std::to_string(id)}, {"IsCollect", 0}, {"Distance", "1500"}};
}

// Wraps the items under Data.Data. The Message is always the same text, so any code that alerts
// with the server's message shows it. The code is json so that a test can pass it as text ("0") as
// well as a number.
json resultsPage(std::vector<json> items, json code = 0)
{
    return {{"Code", std::move(code)}, {"Message", "服务器拒绝"}, {"Data", {{"Data", std::move(items)}}}};
}

// Ids run from `from` to `from + count - 1`, so manyOf(foundGoods, 4, 100) gives goods 100 to 103,
// and a count of 0 gives an empty list.
std::vector<json> manyOf(json (*make)(int), int count, int from = 1)
{
    std::vector<json> items;
    for (int i = from; i < from + count; ++i)
        items.push_back(make(i));
    return items;
}

// Ids 11 and 12 are what the requests carry as ClassifyID when these names are chosen.
std::vector<std::shared_ptr<ClassifyModel>> twoCategories()
{
    std::vector<std::shared_ptr<ClassifyModel>> list;
    for (auto [idx, name] : {std::pair{11, "美食"}, std::pair{12, "生鲜"}}) {
        auto record = std::make_shared<ClassifyModel>();
        record->initWithDictionary({{"Idx", idx}, {"Name", name}, {"Image", "http://127.0.0.1:1/c.png"}});
        list.push_back(record);
    }
    return list;
}

class MallSearchTest : public ::testing::Test {
protected:
    // Runs before every test, so every screen opened later starts from these replies and from the
    // mall tab.
    void SetUp() override
    {
        app.launch();
        setReply(kGoodsSearchPath, resultsPage(manyOf(foundGoods, 5)));
        setReply(kShopsSearchPath, resultsPage(manyOf(foundShop, 3)));
        // Hot words mix a text word, a number, a record without SearchName and a second text word;
        // the search screen is expected to keep only the two texts.
        setReply(kHotWordsPath, resultsPage({{{"SearchName", "山茶油"}}, {{"SearchName", 7}}, {{"Other", "x"}}, {{"SearchName", "绿茶"}}}));
        // Tab 2 is the mall; mallStack reads the same index.
        EXPECT_TRUE(app.ui().selectTab(2));
        settle();
    }
    // Stops the local server once the test has run.
    void TearDown() override { app.stopServer(); }

    // Replaces the reply for every later request to `path`, always with status 200; failures are
    // carried in the JSON Code.
    void setReply(const std::string& path, const json& reply) { app.server().setReply(path, 200, reply.dump()); }

    std::shared_ptr<platform::NavigationController> mallStack()
    {
        // The window's root is the tab bar; the mall's navigation stack is its third controller.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(2));
    }
    std::shared_ptr<platform::ViewController> top() { return mallStack()->topViewController(); }

    // Waits for outstanding requests first, then gives the UI half a second, so animations and
    // timers can run.
    void settle()
    {
        EXPECT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(0.5);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        EXPECT_TRUE(platform::testing::waitForRequests());
    }

    // The results as the mall home opens them for a category.
    std::shared_ptr<Results> openResults(const std::string& category, const std::string& text = "")
    {
        // The fields are set before the push because the push sends the first goods request, and
        // that request reads them.
        auto results = std::make_shared<Results>();
        results->goodsLeftText = category;
        results->classifys = twoCategories();
        results->searchText = text;
        // Unanimated push, so `settle` sees the first request without waiting for a transition.
        mallStack()->pushViewController(results, false);
        settle();
        return results;
    }

    // The latest goods search for `key` asks for the first page in the order
    // `type`. It is found by its text: a search the results cancelled (the
    // goods still on their way when the shops' first page empties them) may
    // reach the server after a newer one.
    void expectSearchedFirstPage(const std::string& key, const std::string& type)
    {
        const auto keyed = platform::testing::asking("Key", key);
        ASSERT_TRUE(platform::testing::receivedRequest(app.server(), kGoodsSearchPath, keyed, "Key " + key));
        // The newest request carrying this Key, not the newest overall, so a late cancelled
        // request with another text is passed over.
        const auto sent = platform::testing::latestRequest(app.server(), kGoodsSearchPath, keyed);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->queryValue("Page"), "1");
        EXPECT_EQ(sent->queryValue("Type"), type);
    }

    std::string lastQuery(const std::string& path, const std::string& name)
    {
        auto requests = app.server().requestsTo(path);
        // "(none)" means nothing reached the path and "(absent)" means the latest request lacked
        // the parameter, so a failed comparison shows which.
        return requests.empty() ? "(none)" : requests.back().queryValue(name).value_or("(absent)");
    }

    // Counts section 0, separators included: five goods lay out as two tiles, separator, two
    // tiles, separator, tile, which makes 7.
    int items(Results& results) { return results.numberOfItemsInSection(*results.collectionView(), 0); }

    AppHarness app;
};

TEST_F(MallSearchTest, TheFirstRequestCarriesTheCategoryTheOrderAndTheTextAsOneValue)
{
    // These coordinates come back as GPS_X and GPS_Y.
    CommonInstance::instance().lon = "120.1";
    CommonInstance::instance().lat = "30.2";
    struct Case {
        const char* category;
        const char* text;
        const char* classifyId;
        const char* rawKey; // as sent
    };
    // "全部分类" maps to id 0 and an unknown name to an empty id. A text holding &, = and # must be
    // percent-encoded so it stays one Key value and adds no Type.
    const Case cases[] = {
        {"美食", "", "11", ""},
        {"全部分类", "茶", "0", "%E8%8C%B6"},
        {"没有的分类", "", "", ""},
        {"全部分类", "a&Type=Top#x", "0", "a%26Type%3DTop%23x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category + std::string(" ") + c.text);
        auto results = openResults(c.category, c.text);
        auto sent = app.server().requestsTo(kGoodsSearchPath).back();
        EXPECT_EQ(sent.queryValue("ClassifyID"), c.classifyId);
        EXPECT_EQ(sent.queryValue("Key"), c.text);
        // Checks the raw query, so the encoded Key is seen between its neighbours rather than only
        // after decoding.
        EXPECT_NE(sent.query.find(std::string("&Key=") + c.rawKey + "&CityID=0&"), std::string::npos) << sent.query;
        EXPECT_EQ(sent.queryValue("Type"), "Distance");
        EXPECT_EQ(sent.queryValue("Page"), "1");
        EXPECT_EQ(sent.queryValue("PageSize"), "20");
        EXPECT_EQ(sent.queryValue("GPS_X"), "120.1");
        EXPECT_EQ(sent.queryValue("GPS_Y"), "30.2");
        EXPECT_EQ(sent.queryValue("Range"), "0");
        EXPECT_EQ(results->headerView->leftButton->currentTitle(), c.category);
        EXPECT_EQ(results->headerView->mySearchBar->text(), c.text);
        // Returns to the home screen so that each case pushes a fresh results screen.
        mallStack()->popToRootViewControllerAnimated(false);
        app.ui().wait(0.1);
    }
}

TEST_F(MallSearchTest, GoodsRunTwoToARowShopsOneARowAndATapOpensItsPage)
{
    auto results = openResults("全部分类");
    struct Case {
        int view;
        int records;
        int items;
    };
    // Records against items: goods 0→0 and 5→7, shops 0→0, 1→1 and 3→5 (a separator between
    // shops).
    for (const Case& c : {Case{Results::kGoods, 0, 0}, Case{Results::kGoods, 5, 7}, Case{Results::kShops, 0, 0},
                          Case{Results::kShops, 1, 1}, Case{Results::kShops, 3, 5}}) {
        SCOPED_TRACE(std::to_string(c.view) + "/" + std::to_string(c.records));
        // Set before the switch so the request the segment change sends gets this reply.
        setReply(c.view == Results::kShops ? kShopsSearchPath : kGoodsSearchPath,
                 resultsPage(manyOf(c.view == Results::kShops ? foundShop : foundGoods, c.records)));
        results->mySegment()->setSelectedSegmentIndex(c.view);
        results->handleSegmentAction();
        settle();
        EXPECT_EQ(items(*results), c.items);
    }
    // Shops: shop, separator, shop, separator, shop.
    EXPECT_FALSE(Results::shouldShowSeparatorForShopsItemAtIndexPath({0, 2}));
    EXPECT_TRUE(Results::shouldShowSeparatorForShopsItemAtIndexPath({0, 3}));
    // A tap on a separator opens nothing.
    results->didSelectItemAtIndexPath(*results->collectionView(), {0, 3});
    EXPECT_EQ(top(), results);
    // Index 4 is the third shop, id 3.
    results->didSelectItemAtIndexPath(*results->collectionView(), {0, 4});
    app.ui().wait(1);
    auto shopPage = std::dynamic_pointer_cast<DuzedudaZozaShopsDetailViewController>(top());
    ASSERT_TRUE(shopPage);
    EXPECT_EQ(shopPage->shopsId, "3");
    EXPECT_EQ(shopPage->shopsName, "店3");
    EXPECT_TRUE(shopPage->h5_urlStr.starts_with("http://127.0.0.1:1/shop?Id=3")) << shopPage->h5_urlStr;
    EXPECT_EQ(shopPage->isCollect, "0");
    EXPECT_EQ(shopPage->shopsImg, "http://127.0.0.1:1/s.jpg");
    mallStack()->popViewControllerAnimated(false);

    // Goods: item 4 shows the fourth record, past two tiles and a separator.
    setReply(kGoodsSearchPath, resultsPage(manyOf(foundGoods, 5)));
    results->mySegment()->setSelectedSegmentIndex(Results::kGoods);
    results->handleSegmentAction();
    settle();
    // Item 2 is the separator after the first two tiles.
    results->didSelectItemAtIndexPath(*results->collectionView(), {0, 2});
    EXPECT_EQ(top(), results);
    results->didSelectItemAtIndexPath(*results->collectionView(), {0, 4});
    app.ui().wait(1);
    auto goodsPage = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(top());
    ASSERT_TRUE(goodsPage);
    EXPECT_EQ(goodsPage->goodsId, "4");
    EXPECT_EQ(goodsPage->goodsTitle, "货4");
    EXPECT_EQ(goodsPage->isCollect, "1");
    EXPECT_EQ(goodsPage->sourceType, GoodsDetailSourceType::kMallList);
}

TEST_F(MallSearchTest, DropDownChoicesApplyToBothViewsAndTheListLeavesWithTheScreen)
{
    auto results = openResults("全部分类");
    auto header = results->headerView;
    ASSERT_TRUE(header);

    // The order list of the shops: "人气最高" asks for the most popular first.
    results->mySegment()->setSelectedSegmentIndex(Results::kShops);
    results->handleSegmentAction();
    settle();
    // Opening a drop-down list shows the table and stops the collection from scrolling until a
    // choice is made.
    results->handleRightAction(*header->rightButton);
    auto list = results->tableView();
    EXPECT_FALSE(list->isHidden());
    EXPECT_FALSE(results->collectionView()->isScrollEnabled());
    EXPECT_EQ(results->selectedButton, Results::kShopOrders);
    ASSERT_TRUE(app.ui().tap("人气最高"));
    settle();
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(results->collectionView()->isScrollEnabled());
    EXPECT_EQ(header->rightButton->currentTitle(), "人气最高");
    // The chosen order reaches the shops request as Type=Top.
    EXPECT_EQ(lastQuery(kShopsSearchPath, "Type"), "Top");

    // A category from the goods' list: its id, and the order stays.
    results->mySegment()->setSelectedSegmentIndex(Results::kGoods);
    results->handleSegmentAction();
    settle();
    // The order chosen in the shops view is kept when the goods view is searched.
    EXPECT_EQ(lastQuery(kGoodsSearchPath, "Type"), "Top");
    results->handleLeftAction(*header->leftButton);
    EXPECT_EQ(results->selectedButton, Results::kGoodsCategories);
    // The categories list puts the all-categories row before the two given categories.
    EXPECT_EQ(list->numberOfRowsInSection(0), 3); // 全部分类, 美食, 生鲜
    ASSERT_TRUE(app.ui().tap("生鲜"));
    settle();
    EXPECT_EQ(header->leftButton->currentTitle(), "生鲜");
    EXPECT_EQ(lastQuery(kGoodsSearchPath, "ClassifyID"), "12");
    results->mySegment()->setSelectedSegmentIndex(Results::kShops);
    results->handleSegmentAction();
    settle();
    // Category and order both carry over to the shops view.
    EXPECT_EQ(lastQuery(kShopsSearchPath, "ClassifyID"), "12");
    EXPECT_EQ(lastQuery(kShopsSearchPath, "Type"), "Top");

    // The list lives in the window: it goes when the screen goes.
    results->handleLeftAction(*header->leftButton);
    // Opened again here so that the screen is released while its list is still showing.
    EXPECT_TRUE(list->superview());
    // The test drops its own references, so after the pop only a leak could keep the screen alive.
    std::weak_ptr<Results> gone = results;
    results.reset();
    header.reset();
    mallStack()->popToRootViewControllerAnimated(false);
    app.ui().wait(1);
    EXPECT_FALSE(gone.lock());
    EXPECT_FALSE(list->superview());
}

TEST_F(MallSearchTest, RepliesAreReadByTheirCodeIntoTheViewTheyWereAskedFor)
{
    auto results = openResults("全部分类");
    // SetUp's five goods fill the goods view.
    ASSERT_EQ(results->paging()->rows(DuzedudaZozaSeachResultViewController::kGoods).size(), 5u);

    struct Case {
        const char* name;
        json code;
        int sent;          // goods in the reply
        std::size_t goods; // goods shown afterwards
        const char* alert; // nullptr: none
    };
    // A refusal keeps the old rows and shows the server's Message. 40001 loads the sent goods and
    // alerts with a fixed text. An unknown code changes nothing and stays silent. Code "0" as text
    // is read like 0.
    const Case cases[] = {
        {"refused", 10001, 2, 5, "服务器拒绝"},
        {"signed in elsewhere", 40001, 2, 2, "账号已在其他设备登陆，请重新登陆"},
        {"unknown code", 2, 1, 2, nullptr},
        {"code as text", "0", 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setReply(kGoodsSearchPath, resultsPage(manyOf(foundGoods, c.sent), c.code));
        ASSERT_TRUE(app.ui().pullDown());
        settle();
        EXPECT_EQ(results->paging()->rows(DuzedudaZozaSeachResultViewController::kGoods).size(), c.goods);
        auto alert = app.ui().alert();
        ASSERT_EQ(static_cast<bool>(alert), c.alert != nullptr);
        if (alert) {
            EXPECT_EQ(alert->message(), c.alert);
            // An alert with two buttons is dismissed with "取消", a single-button one with "确认".
            ASSERT_TRUE(app.ui().answerAlert(alert->buttonTitles().size() > 1 ? "取消" : "确认"));
        }
    }

    // A switch to the shops while the goods are on their way: in whichever
    // order the two replies come, the shops fill the shops view and the goods
    // view ends empty. Each reply is held at the server until the case lets it go.
    struct Order {
        const char* name;
        int first; // the view whose reply comes first
    };
    for (const Order& order : {Order{"goods first", Results::kGoods}, Order{"shops first", Results::kShops}}) {
        SCOPED_TRACE(order.name);
        results->mySegment()->setSelectedSegmentIndex(Results::kGoods);
        results->handleSegmentAction();
        settle();
        ASSERT_FALSE(results->paging()->rows(Results::kGoods).empty());
        setReply(kGoodsSearchPath, resultsPage(manyOf(foundGoods, 4, 100)));
        // One gate per view, indexed by the view's constant.
        const std::vector<std::shared_ptr<Gate>> gates{std::make_shared<Gate>(), std::make_shared<Gate>()};
        for (int view : {Results::kGoods, Results::kShops})
            app.server().steer(view == Results::kShops ? kShopsSearchPath : kGoodsSearchPath,
                               [gate = gates[static_cast<std::size_t>(view)]](const devserver::RecordedRequest&, devserver::Reply&) {
                                   gate->pass();
                                   // When a request reaches the path, the steer calls the gate's
                                   // `pass`. The test waits on `reached` and then opens the gates
                                   // one at a time.
                                   return devserver::DevServer::Steer{};
                               });
        // The pull starts a goods request, and the switch then starts a shops one while the goods
        // request is still open.
        results->paging()->pullDown();
        results->mySegment()->setSelectedSegmentIndex(Results::kShops);
        results->handleSegmentAction();
        ASSERT_TRUE(platform::testing::waitFor([&] { return gates[0]->reached() && gates[1]->reached(); }));
        const int second = order.first == Results::kShops ? Results::kGoods : Results::kShops;
        gates[static_cast<std::size_t>(order.first)]->open();
        // The second reply is let go only after the first view has finished loading, which fixes
        // the order.
        ASSERT_TRUE(platform::testing::waitFor([&] { return !results->paging()->loading(order.first); }));
        gates[static_cast<std::size_t>(second)]->open();
        settle();
        // Removes the steers so the next iteration's requests are not held.
        app.server().clearFaults();
        EXPECT_EQ(results->paging()->rows(Results::kShops).size(), 3u);
        EXPECT_TRUE(results->paging()->rows(Results::kGoods).empty());
        // Three shops and two separators.
        EXPECT_EQ(items(*results), 5);
    }
}

TEST_F(MallSearchTest, ASearchFromTheHomePushesResultsAndOneFromResultsHandsTheTextBack)
{
    auto home = std::dynamic_pointer_cast<DuzedudaZozaCViewController>(mallStack()->viewControllers().at(0));
    home->handleSearchAction();
    settle();
    auto search = std::dynamic_pointer_cast<DuzedudaZozaSearchViewController>(top());
    ASSERT_TRUE(search);
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kHotWordsPath, 1));
    // The hot words request is sent with an empty Key and a fixed first page.
    EXPECT_EQ(app.server().requestsTo(kHotWordsPath).back().query, "Key=&Page=1&PageSize=20&NewsPaperCodeIdx=1");
    // Only text words are kept.
    ASSERT_EQ(search->hotSearchTexts.size(), 1u);
    EXPECT_EQ(search->hotSearchTexts[0]->dataArray(), (std::vector<std::string>{"山茶油", "绿茶"}));
    ASSERT_TRUE(app.ui().tap("绿茶"));
    settle();
    auto results = std::dynamic_pointer_cast<Results>(top());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->searchText, "绿茶");
    EXPECT_EQ(results->goodsLeftText, "全部分类");
    ASSERT_TRUE(platform::testing::receivedRequest(app.server(), kGoodsSearchPath, platform::testing::asking("Key", "绿茶"),
                                                   "Key 绿茶"));
    EXPECT_EQ(lastQuery(kGoodsSearchPath, "Key"), "绿茶");
    EXPECT_EQ(search->mySearchBar()->text(), "绿茶");

    // The reader chooses an order and the shops, then searches again from the header.
    results->handleRightAction(*results->headerView->rightButton);
    ASSERT_TRUE(app.ui().tap("人气最高"));
    results->mySegment()->setSelectedSegmentIndex(Results::kShops);
    results->handleSegmentAction();
    settle();
    // Focusing the header's search bar pushes a search screen whose lastVC is this results screen.
    results->headerView->mySearchBar->becomeFirstResponder();
    app.ui().wait(1);
    auto again = std::dynamic_pointer_cast<DuzedudaZozaSearchViewController>(top());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lastVC.lock(), results);
    ASSERT_TRUE(app.ui().type("蜂蜜"));
    ASSERT_TRUE(app.ui().pressReturn());
    settle();
    // Return hands the text back to the same results screen, which goes back to the goods view but
    // keeps the order.
    ASSERT_EQ(top(), results);
    EXPECT_EQ(results->mySegment()->selectedSegmentIndex(), Results::kGoods);
    expectSearchedFirstPage("蜂蜜", "Top");
    EXPECT_EQ(results->headerView->mySearchBar->text(), "蜂蜜");

    // Back from a goods page asks for nothing; the back button returns home.
    const auto mark = markRequests(app.server());
    results->didSelectItemAtIndexPath(*results->collectionView(), {0, 0});
    app.ui().wait(1);
    mallStack()->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(receivedNothing(app.server(), kGoodsSearchPath, mark));
    // baseBack leaves the results screen; the search screen pushed earlier is not on the stack
    // when it does.
    results->baseBack();
    app.ui().wait(1);
    EXPECT_EQ(top(), home);
}

TEST_F(MallSearchTest, ANewSearchIsFoundByItsTextWhenOneTheResultsCancelledArrivesAfterIt)
{
    auto results = openResults("全部分类", "绿茶");
    // The goods in the new order are on the wire, held at the server's door,
    // when the shops' first page empties the goods and ends their request;
    // they come in after the new search's.
    auto late = std::make_shared<Gate>();
    // Only the 绿茶 request ordered by Top is held at arrival; the other goods requests pass as
    // usual.
    app.server().holdArrivals(kGoodsSearchPath, [late](const devserver::RecordedRequest& request) {
        if (request.queryValue("Key") == "绿茶" && request.queryValue("Type") == "Top")
            late->pass();
    });
    results->handleRightAction(*results->headerView->rightButton);
    ASSERT_TRUE(app.ui().tap("人气最高"));
    // The late request is waited for until it is at the server, so it was sent before the
    // cancelling switch.
    ASSERT_TRUE(platform::testing::waitFor([&] { return late->reached(); }));
    results->mySegment()->setSelectedSegmentIndex(Results::kShops);
    results->handleSegmentAction();
    settle();
    // The shops' first page has ended the goods request.
    ASSERT_FALSE(results->paging()->loading(Results::kGoods));
    results->headerView->mySearchBar->becomeFirstResponder();
    app.ui().wait(1);
    ASSERT_TRUE(app.ui().type("蜂蜜"));
    ASSERT_TRUE(app.ui().pressReturn());
    settle();
    // Counted before the release so that the held request's arrival shows as exactly one more.
    const auto received = app.server().requestCount(kGoodsSearchPath);
    late->open();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kGoodsSearchPath, received + 1));
    // The last recorded goods request is now the older 绿茶 search.
    ASSERT_EQ(lastQuery(kGoodsSearchPath, "Key"), "绿茶");

    expectSearchedFirstPage("蜂蜜", "Top");
    // SetUp's five goods lay out as 7 items.
    EXPECT_EQ(items(*results), 7);
}

TEST_F(MallSearchTest, EveryHotWordShowsWholeAndTakesItsTap)
{
    // Ten words: a fourth row with one word, below the three that a row of 120 holds.
    const std::vector<std::string> words = {"山茶油", "绿茶", "蜂蜜", "年糕", "杨梅", "黄鱼", "笋干", "米酒", "海苔", "香菇"};
    std::vector<json> reply;
    for (const auto& word : words)
        reply.push_back({{"SearchName", word}});
    setReply(kHotWordsPath, resultsPage(reply));
    auto home = std::dynamic_pointer_cast<DuzedudaZozaCViewController>(mallStack()->viewControllers().at(0));
    home->handleSearchAction();
    settle();
    auto search = std::dynamic_pointer_cast<DuzedudaZozaSearchViewController>(top());
    ASSERT_TRUE(search);
    search->tableView()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<HotSearchTCell>(search->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    const auto grid = row->collectionView;
    // Window coordinates (target nullptr), so each word's rectangle can be compared with the
    // grid's.
    const platform::Rect gridShown = grid->convertRectTo(grid->bounds(), nullptr);
    for (const auto& word : words) {
        SCOPED_TRACE(word);
        auto shown = app.ui().find(word);
        ASSERT_TRUE(shown);
        const platform::Rect at = shown->convertRectTo(shown->bounds(), nullptr);
        // A word counts as whole only when it lies vertically inside the grid and has non-zero
        // height.
        EXPECT_TRUE(at.y >= gridShown.y && at.maxY() <= gridShown.maxY() && at.height > 0)
            << "the grid from " << gridShown.y << " to " << gridShown.maxY() << " clips the word from " << at.y
            << " to " << at.maxY();
    }
    // The tenth word, alone on the fourth row, must take a tap too.
    ASSERT_TRUE(app.ui().tap("香菇"));
    settle();
    auto results = std::dynamic_pointer_cast<Results>(top());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->searchText, "香菇");
}

TEST_F(MallSearchTest, TheSearchCancelReturnsHomeAndAFailedHotWordsRequestAlerts)
{
    auto results = openResults("美食");
    auto search = std::make_shared<DuzedudaZozaSearchViewController>();
    // The results screen is set as the search screen's previous screen before the push.
    search->lastVC = results;
    // The hot words request fails by a closed connection, which the app reports as a timeout.
    app.server().closeConnection(kHotWordsPath);
    mallStack()->pushViewController(search, false);
    settle();
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请求超时, 请检查网络连接");
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    // Before any reply the row shows no words.
    search->tableView()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<HotSearchTCell>(search->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // The failed request left the hot words row empty.
    EXPECT_TRUE(row->dataSourceArray.empty());
    ASSERT_TRUE(app.ui().tap("取消"));
    app.ui().wait(1);
    // Cancel pops the results screen as well, leaving only the home screen.
    EXPECT_EQ(mallStack()->viewControllers().size(), 1u);
}

} // namespace
