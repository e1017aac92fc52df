/*
 * Exercises the mall tab's home, a collection of four sections: banner, category grid, subjects
 * and hot recommendations. The sections are filled from the Index reply and grow page by page from
 * GetHotRecommend on pull-up. MallServer answers both endpoints from the data a test sets, twenty
 * goods a page, and can hold one request behind a Gate or send raw text in place of JSON. The
 * fixture builds it against the harness server before launch, so the first load already sees its
 * data. Tests select the tab and call settle after every pull, so replies and the refresh-end
 * delay have passed before they read sections, paging state or recorded requests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PagedList.h"
#include "mall/ClassifyCCell.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaFeaturesDetailViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaSeachResultViewController.h"
#include "mall/DuzedudaZozaSearchViewController.h"
#include "mall/RecommendCCell.h"
#include "mall/RecommendSectionHeaderView.h"
#include "mall/TypesettingCCell.h"
#include "platform/clients/ClientEvents.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/ui/LabelDrawing.h"
#include "tests/server/ServerArrivals.h"

namespace {

using nlohmann::json;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

// Idx 100+i and a name ending in i let tests check categories by position, e.g. item 7 of the open
// grid is named with 7.
json category(int i)
{
    return {{"Idx", 100 + i}, {"Image", "http://127.0.0.1:1/c" + std::to_string(i) + ".png"},
            {"Name", "类" + std::to_string(i)}};
}

json categories(int count)
{
    json list = json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(category(i));
    return list;
}

// ProductId is 5000+i and the title ends in i, so a record's position can be read back from the
// id. IsCollect alternates 0 and 1, which makes goods 3 a favourite.
json goods(int i)
{
    return {{"MerchantIdx", 7},
            {"ProductId", 5000 + i},
            {"Image", "http://127.0.0.1:1/g" + std::to_string(i) + ".jpg"},
            {"Title", "货" + std::to_string(i)},
            {"OriginalPrice", "20.00"},
            {"PresentPrice", "12.5"},
            {"SaledCount", i},
            {"ProductType", 1},
            {"Url", "http://127.0.0.1:1/goods?Id=" + std::to_string(5000 + i)},
            {"IsCollect", i % 2}};
}

// Goods from..from+count-1; a `from` of 100 gives ids from 5100, which tells a later reply from an
// earlier one.
std::vector<json> goodsList(int count, int from = 0)
{
    std::vector<json> list;
    for (int i = from; i < from + count; ++i)
        list.push_back(goods(i));
    return list;
}

// The mall's two lists at the stand-in server: the home's first page (its
// sections, with the first 20 goods as "HotRecommends") and the later pages of
// the goods by Page. A page can be held back until a gate opens, and a reply
// can be replaced by raw text.
class MallServer {
public:
    // Index is answered as page 1 so hold(1) can hold a pull-down's first page. A missing Page
    // query reads as 0, which slices to an empty list.
    explicit MallServer(devserver::DevServer& server)
    {
        server.handle("GET", "/api/Merchant/Index",
                      [this](const devserver::RecordedRequest&) { return answer(1, [this] { return indexReply(); }); });
        server.handle("GET", "/api/Merchant/GetHotRecommend", [this](const devserver::RecordedRequest& request) {
            int page = platform::json::intValue(request.queryValue("Page").value_or("0"));
            return answer(page, [this, page] {
                return json{{"Code", 0}, {"Data", {{"Data", slice(page)}}}};
            });
        });
    }

    void setSections(json sections)
    {
        std::lock_guard lock(mutex_);
        sections_ = std::move(sections);
    }
    void setGoods(std::vector<json> goods)
    {
        std::lock_guard lock(mutex_);
        goods_ = std::move(goods);
    }
    void setRawReply(std::string text)
    {
        std::lock_guard lock(mutex_);
        raw_ = std::move(text);
    }
    // A new gate for the page replaces any earlier one. answer removes it when that page's request
    // arrives, so a gate holds one request only.
    std::shared_ptr<Gate> hold(int page)
    {
        std::lock_guard lock(mutex_);
        return gates_[page] = std::make_shared<Gate>();
    }

private:
    // The body is built under the lock, raw text taking precedence over the JSON reply, and any
    // gate for the page is taken out there. The lock is released before pass: the held request
    // waits at the gate until the test opens it, and meanwhile setGoods and other requests must
    // still take the lock.
    template <class Make>
    devserver::Reply answer(int page, Make make)
    {
        std::shared_ptr<Gate> gate;
        std::string body;
        {
            std::lock_guard lock(mutex_);
            body = raw_.empty() ? make().dump() : raw_;
            if (auto held = gates_.find(page); held != gates_.end()) {
                gate = held->second;
                gates_.erase(held);
            }
        }
        if (gate)
            gate->pass();
        return devserver::Reply{200, body};
    }

    // Called with the lock held.
    json indexReply()
    {
        // HotRecommends is always set from the goods list, so a HotRecommends key given to
        // setSections would be overwritten.
        json reply = sections_;
        reply["HotRecommends"] = slice(1);
        return reply;
    }
    // Page p yields goods (p-1)*20 up to p*20-1, clipped to the list. With 26 goods, page 1 gives
    // 0–19, page 2 gives 20–25 and page 3 nothing. For p below 1 the page >= 1 test ends the loop
    // at once, before the wrapped start index is used.
    json slice(int page)
    {
        json items = json::array();
        for (std::size_t i = std::size_t(page - 1) * 20; page >= 1 && i < goods_.size() && i < std::size_t(page) * 20; ++i)
            items.push_back(goods_[i]);
        return items;
    }

    std::mutex mutex_;
    json sections_ = json::object();
    std::vector<json> goods_;
    std::string raw_;
    // Keyed by page number, with the Index request counting as page 1.
    std::map<int, std::shared_ptr<Gate>> gates_;
};

// The page begins and ends that the usage-analytics client heard of the page `name`.
std::vector<std::string> pageEvents(const std::string& name)
{
    std::vector<std::string> calls;
    for (const auto& event : platform::ClientEvents::shared().of("analytics"))
        if (event.args.value("name", "") == name)
            calls.push_back(event.call);
    return calls;
}

class MallHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ten categories make the grid fold, and 26 goods leave six for page 2. The subjects give
        // kind 1 once as a number and once as text, then kind 2 with Idx 21; the tap tests rely on
        // this order.
        mall.setSections({{"MerchantSlider",
                           {{{"Image", "http://127.0.0.1:1/b.jpg"}, {"Title", "横幅"}, {"Url", "http://127.0.0.1:1/goods?Id=9"},
                             {"IsCollect", 1}, {"TypeIndex", 9}}}},
                          {"Classifys", categories(10)},
                          {"Subjects",
                           {{{"SortyType", 1}, {"Title", "抢购"}, {"Idx", 0}, {"Image", ""}},
                            {{"SortyType", "1"}, {"Title", "抢购二"}, {"Idx", 1}, {"Image", ""}},
                            {{"SortyType", 2}, {"Title", "春茶"}, {"Idx", 21}, {"Image", ""}}}}});
        mall.setGoods(goodsList(26));
        // Launch comes after the data is set, so the home's first Index request already gets the
        // full reply.
        app.launch();
    }
    // The server's handlers belong to `mall`, which goes before the harness.
    void TearDown() override { app.stopServer(); }

    // The mall's navigation stack is tab 2 of the window's tab bar controller; at() throws if
    // there are fewer tabs.
    std::shared_ptr<platform::NavigationController> mallStack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(2));
    }

    // The mall tab chosen as a reader does, with its first page loaded.
    std::shared_ptr<DuzedudaZozaCViewController> openHome()
    {
        EXPECT_TRUE(app.ui().selectTab(2));
        settle();
        return std::dynamic_pointer_cast<DuzedudaZozaCViewController>(mallStack()->viewControllers().at(0));
    }

    void settle()
    {
        ASSERT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(DuzedudaZozaCViewController::kRefreshEndDelay);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        ASSERT_TRUE(platform::testing::waitForRequests());
    }

    // Asks the data source directly, so the count holds whether or not the cells are on screen.
    int items(DuzedudaZozaCViewController& home, int section)
    {
        return home.numberOfItemsInSection(*home.collectionView(), section);
    }

    // Reads as many names as the grid shows items, so on a folded grid the eighth name is the
    // unfold item's.
    std::vector<std::string> categoryNames(DuzedudaZozaCViewController& home)
    {
        std::vector<std::string> names;
        for (int i = 0; i < items(home, DuzedudaZozaCViewController::kClassifySection); ++i)
            names.push_back(platform::json::textValue(home.classifyModels.at(std::size_t(i))->Name));
        return names;
    }

    // Requests in the order the server saw them: "index" for each first page, the Page value for
    // each later page, "?" when Page is missing.
    std::vector<std::string> pagesAsked()
    {
        std::vector<std::string> pages;
        for (const auto& request : app.server().requests()) {
            if (request.path == "/api/Merchant/Index")
                pages.push_back("index");
            else if (request.path == "/api/Merchant/GetHotRecommend")
                pages.push_back(request.queryValue("Page").value_or("?"));
        }
        return pages;
    }

    std::shared_ptr<platform::ViewController> top() { return mallStack()->topViewController(); }
    void backToHome() { mallStack()->popToRootViewControllerAnimated(false); }

    AppHarness app;
    MallServer mall{app.server()};
};

// The Index query carries MenuTypeInClassify, NewsPaperCodeIdx and cityID. The folded grid shows 8
// items and there are 3 subjects. A pull-up then asks for page 2 at 20 a page and adds the last 6
// goods, so 26 records end with ProductId 5025 and the page number becomes 2.
TEST_F(MallHomeTest, TheFirstPageFillsTheFourSectionsAndLaterPagesAddRecommendations)
{
    auto home = openHome();
    ASSERT_TRUE(home);
    auto index = app.server().requestsTo("/api/Merchant/Index");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].query, "MenuTypeInClassify=1&NewsPaperCodeIdx=1&cityID=0");

    EXPECT_EQ(items(*home, 0), 1);
    EXPECT_EQ(items(*home, 1), 8);
    EXPECT_EQ(items(*home, 2), 3);
    EXPECT_EQ(items(*home, 3), 29); // 20 tiles, 9 separators
    EXPECT_TRUE(app.ui().shows("    横幅"));
    EXPECT_TRUE(app.ui().shows("展开"));
    EXPECT_FALSE(home->paging()->header()->isRefreshing());

    ASSERT_TRUE(app.ui().pullUp());
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Merchant/GetHotRecommend", 1));
    auto later = app.server().requestsTo("/api/Merchant/GetHotRecommend");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].query, "NewsPaperCodeIdx=1&Page=2&PageSize=20");
    EXPECT_EQ(home->recommendModels().size(), 26u);
    EXPECT_EQ(platform::json::intValue(home->recommendModels().back()->ProductId), 5025);
    EXPECT_EQ(home->paging()->pageNumber(), 2);
}

TEST_F(MallHomeTest, TheGridShowsEightItemsFoldedAndEveryCategoryWithTheFoldItemOpen)
{
    struct Case {
        int categories;
        int folded;   // items of the folded grid
        bool unfolds; // whether the grid has the unfold item
    };
    // Up to eight categories show as they are. From nine, the folded grid shows seven categories
    // plus the unfold item at 7, and the open grid shows all categories plus a fold item after
    // them, e.g. 10 categories give 11 items.
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {7, 7, false}, {8, 8, false}, {9, 8, true}, {10, 8, true}};
    auto home = openHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categories);
        mall.setSections({{"Classifys", categories(c.categories)}});
        ASSERT_TRUE(app.ui().pullDown());
        settle();
        ASSERT_EQ(items(*home, 1), c.folded);
        EXPECT_EQ(home->realClassifyModels().size(), std::size_t(c.categories));
        if (!c.unfolds)
            continue;
        EXPECT_EQ(categoryNames(*home).back(), "展开");
        // Item 7 of the folded grid is the unfold item; in the open grid the fold item sits at
        // index categories, so tapping it folds back to 8.
        home->handleClassifyAction({1, 7});
        EXPECT_TRUE(home->isOpen);
        ASSERT_EQ(items(*home, 1), c.categories + 1);
        EXPECT_EQ(categoryNames(*home).back(), "收起");
        EXPECT_EQ(categoryNames(*home)[7], "类7");
        home->handleClassifyAction({1, c.categories});
        EXPECT_FALSE(home->isOpen);
        EXPECT_EQ(items(*home, 1), 8);
        EXPECT_EQ(categoryNames(*home)[7], "展开");
    }
}

TEST_F(MallHomeTest, TheReaderUnfoldsTheGridAndAPullDownFoldsItWithoutLosingACategory)
{
    auto home = openHome();
    ASSERT_TRUE(app.ui().tap("展开"));
    app.ui().wait(0.1);
    EXPECT_TRUE(app.ui().shows("类9"));
    EXPECT_TRUE(app.ui().shows("收起"));

    // A pull-down whose first page fails leaves every category, folded again.
    app.server().closeConnection("/api/Merchant/Index");
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    EXPECT_FALSE(home->isOpen);
    EXPECT_EQ(items(*home, 1), 8);
    EXPECT_EQ(home->realClassifyModels().size(), 10u);
    EXPECT_EQ(categoryNames(*home)[7], "展开");

    // Item 7 is a real category once the grid is open: it opens its results.
    home->handleClassifyAction({1, 7});
    home->handleClassifyAction({1, 7});
    auto results = std::dynamic_pointer_cast<DuzedudaZozaSeachResultViewController>(top());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->goodsLeftText, "类7");
    // The results screen receives every category, not just the folded eight.
    EXPECT_EQ(results->classifys.size(), 10u);
}

TEST_F(MallHomeTest, RecommendationsRunTwoToARowWithASeparatorBetweenRows)
{
    struct Case {
        int records;
        int items;
    };
    auto home = openHome();
    // Records pair up, with a separator item before each later pair, so n records give n + (n-1)/2
    // items in integer division. For example, 5 records give 7 items: 0, 1, separator, 2, 3,
    // separator, 4. The expected list is built the same way, -1 marking a separator.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 5}, Case{5, 7}}) {
        SCOPED_TRACE(c.records);
        mall.setGoods(goodsList(c.records));
        ASSERT_TRUE(app.ui().pullDown());
        settle();
        ASSERT_EQ(items(*home, 3), c.items);
        std::vector<int> shown;
        for (int item = 0; item < c.items; ++item)
            shown.push_back(DuzedudaZozaCViewController::isSeparatorItem(item)
                                ? -1
                                : int(DuzedudaZozaCViewController::recordIndexOfItem(item)));
        std::vector<int> expected;
        for (int r = 0; r < c.records; ++r) {
            if (r > 0 && r % 2 == 0)
                expected.push_back(-1);
            expected.push_back(r);
        }
        EXPECT_EQ(shown, expected);
        auto collection = home->collectionView();
        auto header = std::dynamic_pointer_cast<RecommendSectionHeaderView>(
            home->viewForSupplementaryElementOfKind(*collection, platform::CollectionView::kSectionHeader, {3, 0}));
        ASSERT_TRUE(header);
        // The section header shows its title only when there are records; with none its label is
        // empty.
        EXPECT_EQ(header->nameLabel->text(), c.records ? "热门推荐" : "");
    }
}

TEST_F(MallHomeTest, BannerAndSubjectSectionsFollowTheReply)
{
    auto home = openHome();
    mall.setSections({{"MerchantSlider", json::array()},
                      {"Subjects", {{{"SortyType", 2}, {"Idx", 1}}, {{"SortyType", 2}, {"Idx", 2}}}}});
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    // An empty slider list leaves the banner section without items and isHavingScroll false.
    EXPECT_EQ(items(*home, 0), 0);
    EXPECT_FALSE(home->isHavingScroll);

    // Two subjects: the half-width second one stands at the left inset.
    home->collectionView()->layoutIfNeeded();
    auto second = home->collectionView()->cellForItemAtIndexPath({2, 1});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->frame().x, 10);
    auto tile = std::dynamic_pointer_cast<TypesettingCCell>(second);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->imageView->frame(), (platform::Rect{0, 0, second->frame().width, second->frame().height}));

    // A reply without the home's lists shows an empty home.
    mall.setRawReply("<html>busy</html>");
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    for (int section = 0; section < 4; ++section)
        EXPECT_EQ(items(*home, section), 0) << section;
}

TEST_F(MallHomeTest, EachTapOpensItsScreenWithWhatItNeeds)
{
    auto home = openHome();
    struct Case {
        const char* name;
        std::function<void()> tap;
        const char* screen; // nullptr: nothing opens
    };
    // Each case calls a handler directly, waits, checks the top screen and what it received, then
    // pops back to the home. Subject kind 1 opens panic buying whether it came as a number or as
    // text. The separator item and indexes past the last item open nothing, leaving the home on
    // top.
    const Case cases[] = {
        {"category", [&] { home->handleClassifyAction({1, 2}); }, "DuzedudaZozaSeachResultViewController"},
        {"subject kind 1 as a number", [&] { home->handleTypesettingAction({2, 0}); },
         "DuzedudaZozaPanicBuyingDetailViewController"},
        {"subject kind 1 as text", [&] { home->handleTypesettingAction({2, 1}); },
         "DuzedudaZozaPanicBuyingDetailViewController"},
        {"subject page", [&] { home->handleTypesettingAction({2, 2}); }, "DuzedudaZozaFeaturesDetailViewController"},
        {"subject past the last", [&] { home->handleTypesettingAction({2, 3}); }, nullptr},
        {"recommendation", [&] { home->handleRecommendAction({3, 4}); }, "DuzedudaZozaGoodsDetailViewController"},
        {"separator", [&] { home->handleRecommendAction({3, 5}); }, nullptr},
        {"recommendation past the last", [&] { home->handleRecommendAction({3, 40}); }, nullptr},
        {"search box", [&] { home->handleSearchAction(); }, "DuzedudaZozaSearchViewController"},
        {"category past the last", [&] { home->handleClassifyAction({1, 30}); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        app.ui().wait(1);
        EXPECT_EQ(top()->className(), c.screen ? c.screen : "DuzedudaZozaCViewController");
        // Only one of these casts succeeds, depending on which screen the case opened, so each
        // block checks that screen's fields.
        if (auto results = std::dynamic_pointer_cast<DuzedudaZozaSeachResultViewController>(top())) {
            EXPECT_EQ(results->goodsLeftText, "类2");
            EXPECT_EQ(results->classifys.size(), 10u);
            EXPECT_EQ(results->searchText, "");
        }
        if (auto subject = std::dynamic_pointer_cast<DuzedudaZozaFeaturesDetailViewController>(top())) {
            EXPECT_EQ(subject->navigationBarTitle, "春茶");
            EXPECT_EQ(subject->sid, "21");
        }
        if (auto page = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(top())) {
            // Item 4 of the rows shows record 3.
            EXPECT_EQ(page->goodsId, "5003");
            // The page has loaded its address as the record gives it: another
            // port of an outlet host is not the outlet's origin, so no token.
            EXPECT_EQ(page->h5_urlStr, "http://127.0.0.1:1/goods?Id=5003");
            EXPECT_EQ(page->isCollect, "1");
            EXPECT_EQ(page->goodsImg, "http://127.0.0.1:1/g3.jpg");
            EXPECT_EQ(page->goodsTitle, "货3");
            EXPECT_EQ(page->sourceType, GoodsDetailSourceType::kMallList);
        }
        if (auto search = std::dynamic_pointer_cast<DuzedudaZozaSearchViewController>(top())) {
            EXPECT_EQ(search->classifys.size(), 10u);
            EXPECT_EQ(search->lastVC.lock(), home);
        }
        backToHome();
        app.ui().wait(1);
    }
}

// Taps go through the UI here. Opening a category's results ends the home's page view in
// analytics, and the pushed screen hides the tab bar until the reader goes back.
TEST_F(MallHomeTest, TheReaderTapsTilesAndTheSearchBox)
{
    auto home = openHome();
    ASSERT_TRUE(app.ui().tap("类1"));
    // The results show their progress over the window until their first page has come.
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(1);
    EXPECT_EQ(top()->className(), "DuzedudaZozaSeachResultViewController");
    EXPECT_EQ(pageEvents("霁川DuzedudaZozaCViewController"), (std::vector<std::string>{"beginPage", "endPage"}));
    // The screens pushed from the home cover the tab bar; back on the home it shows again.
    EXPECT_FALSE(app.ui().findByClass("TabBar"));
    ASSERT_TRUE(app.ui().back());
    app.ui().wait(1);
    EXPECT_TRUE(app.ui().findByClass("TabBar"));

    ASSERT_TRUE(app.ui().tap("请输入商户名或商品名"));
    app.ui().wait(1);
    EXPECT_EQ(top()->className(), "DuzedudaZozaSearchViewController");
    backToHome();
    app.ui().wait(1);

    // Scrolling down brings the recommendation tile on screen, so the tap by title reaches it; the
    // tile's goods id is 5001.
    home->collectionView()->setContentOffset({0, 600});
    ASSERT_TRUE(app.ui().tap("货1"));
    app.ui().wait(1);
    auto page = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->goodsId, "5001");
}

TEST_F(MallHomeTest, PagingStepsBackOnAnEmptyOrFailedPageAndNeverAddsAPageTwice)
{
    // With 40 goods, page 2 brings all of them. Page 3 is then empty, so the page number stays at
    // 2; a failed page 3 does the same after its alert. With 45 goods the next pull-up asks for
    // page 3 again and adds 5.
    mall.setGoods(goodsList(40));
    auto home = openHome();
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(home->recommendModels().size(), 40u);

    // Past the last page: nothing added, the page steps back.
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(home->paging()->pageNumber(), 2);
    EXPECT_EQ(home->recommendModels().size(), 40u);

    // A failed page steps back too and shows the failure alert.
    app.server().closeConnection("/api/Merchant/GetHotRecommend");
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "请求超时, 请检查网络连接");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确认"}));
    ASSERT_TRUE(app.ui().answerAlert("取消"));
    EXPECT_EQ(home->paging()->pageNumber(), 2);
    EXPECT_EQ(home->recommendModels().size(), 40u);

    app.server().clearFaults();
    mall.setGoods(goodsList(45));
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(home->recommendModels().size(), 45u);
    // Page 3 is asked for again after the empty and the failed answer.
    auto pages = pagesAsked();
    ASSERT_GE(pages.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + 3), (std::vector<std::string>{"index", "2", "3"}));
    EXPECT_EQ(pages.back(), "3");

    // A failed first page keeps the home as it was, its three pages counted:
    // the next pull-up asks for page 4, so no goods come twice.
    app.server().closeConnection("/api/Merchant/Index");
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    EXPECT_EQ(home->paging()->pageNumber(), 3);
    EXPECT_EQ(home->recommendModels().size(), 45u);
    app.server().clearFaults();
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    EXPECT_EQ(pagesAsked().back(), "4");
    EXPECT_EQ(home->recommendModels().size(), 45u);
}

TEST_F(MallHomeTest, APullUpWhileTheFirstPageLoadsWaitsForIt)
{
    auto home = openHome();
    // The pull-down's Index request is held at the gate. The pull-up issued meanwhile must not
    // request page 2 until that first page has come, yet both indicators still end after the
    // delay.
    auto gate = mall.hold(1);
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(platform::testing::waitFor([&] { return gate->reached(); }));
    home->paging()->pullUp();
    // The indicators end after a second, whether or not the reply has come.
    app.ui().wait(DuzedudaZozaCViewController::kRefreshEndDelay);
    EXPECT_FALSE(home->paging()->header()->isRefreshing());
    EXPECT_FALSE(home->paging()->footer()->isRefreshing());
    // Two index requests: the one from opening the tab and the held pull-down.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"index", "index"}));

    gate->open();
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"index", "index", "2"}));
    EXPECT_EQ(home->recommendModels().size(), 26u);
    EXPECT_EQ(home->realClassifyModels().size(), 10u);
    EXPECT_EQ(home->paging()->pageNumber(), 2);
}

TEST_F(MallHomeTest, APullDownDropsTheRepliesOfEarlierRequests)
{
    struct Case {
        const char* name;
        int heldPage;
    };
    // One request is held, a pull-up's page 2 or a pull-down's first page, and then a new
    // pull-down brings three other goods. Opening the gate afterwards must leave those three and
    // page 1, because the held reply is dropped.
    for (const Case& c : {Case{"later page", 2}, Case{"earlier first page", 1}}) {
        SCOPED_TRACE(c.name);
        mall.setGoods(goodsList(26));
        auto home = openHome();
        auto gate = mall.hold(c.heldPage);
        if (c.heldPage == 2)
            ASSERT_TRUE(app.ui().pullUp());
        else
            ASSERT_TRUE(app.ui().pullDown());
        ASSERT_TRUE(platform::testing::waitFor([&] { return gate->reached(); }));
        app.ui().wait(DuzedudaZozaCViewController::kRefreshEndDelay);

        mall.setGoods(goodsList(3, 100));
        ASSERT_TRUE(app.ui().pullDown());
        ASSERT_TRUE(platform::testing::waitFor([&] { return home->recommendModels().size() == 3; }));
        gate->open();
        settle();
        ASSERT_EQ(home->recommendModels().size(), 3u);
        EXPECT_EQ(platform::json::intValue(home->recommendModels().front()->ProductId), 5100);
        EXPECT_EQ(home->paging()->pageNumber(), 1);
    }
}

TEST_F(MallHomeTest, AGoodsTileShowsItsPricesAndSoldCount)
{
    struct Case {
        json present;
        json original;
        json sold;
        const char* presentText;
        const char* originalText;
        const char* soldText;
    };
    // Prices show as ¥ with two decimals whether given as text or number, rounding 99.999 to
    // 100.00. Text that is no number and null both show 0.00. A null sold count is shown as
    // (null).
    const Case cases[] = {
        {"12.5", "20", 3, "¥12.50", "¥20.00", "已售3"},
        {12.5, 99.999, "1024", "¥12.50", "¥100.00", "已售1024"},
        {"abc", nullptr, nullptr, "¥0.00", "¥0.00", "已售(null)"},
    };
    auto cell = BaseCollectionViewCell::create<RecommendCCell>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presentText);
        auto record = std::make_shared<RecommendModel>();
        record->initWithDictionary({{"PresentPrice", c.present}, {"OriginalPrice", c.original}, {"SaledCount", c.sold}});
        cell->setModel(record);
        EXPECT_EQ(cell->currentPriceLabel->text(), c.presentText);
        EXPECT_EQ(cell->originalPriceLabel->text(), c.originalText);
        EXPECT_EQ(cell->soldCountLabel->text(), c.soldText);
        // The original price is attributed text in two runs, the first struck through.
        ASSERT_TRUE(cell->originalPriceLabel->attributedText());
        ASSERT_EQ(cell->originalPriceLabel->attributedText()->runs().size(), 2u);
        EXPECT_EQ(cell->originalPriceLabel->attributedText()->runs()[0].strikethrough, 1);

        // The price line: the original price 5 points after the present one, the
        // number sold from there to the tile's right edge.
        const auto current = cell->currentPriceLabel->frame();
        const auto original = cell->originalPriceLabel->frame();
        const auto sold = cell->soldCountLabel->frame();
        EXPECT_EQ(original.x, current.maxX() + 5);
        EXPECT_EQ(original.height, current.height);
        EXPECT_EQ(sold.x, original.maxX());
        EXPECT_DOUBLE_EQ(sold.maxX(), RecommendCCell::itemSize().width);
    }
}

// A sold count or a category name too long for its label shrinks until the
// whole of it is drawn within the label, on the 375-point screen the lengths
// that a size scaled by the widths alone cut with "…".
TEST_F(MallHomeTest, ALongSoldCountOrCategoryNameIsDrawnWholeInItsLabel)
{
    struct Sold {
        const char* price;
        long long sold;
    };
    auto tile = BaseCollectionViewCell::create<RecommendCCell>();
    // Long sold counts and large prices both leave the count less room; the trace names the texts
    // and the label width of a failing case.
    for (const Sold& c : {Sold{"12.5", 1234567}, Sold{"12.5", 12345678}, Sold{"12.5", 123456789012},
                          Sold{"16777216", 1}, Sold{"16777216", 12}, Sold{"16777216", 12345}}) {
        auto record = std::make_shared<RecommendModel>();
        record->initWithDictionary({{"PresentPrice", c.price}, {"OriginalPrice", c.price}, {"SaledCount", c.sold}});
        tile->setModel(record);
        SCOPED_TRACE(tile->currentPriceLabel->text() + " " + tile->soldCountLabel->text() + " in " +
                     std::to_string(tile->soldCountLabel->frame().width));
        EXPECT_TRUE(label_drawing::drawsItsWholeText(*tile->soldCountLabel));
    }

    auto category = BaseCollectionViewCell::create<ClassifyCCell>();
    // Names mix CJK, Latin with an ampersand, an emoji and a short name, so the shrink is checked
    // across kinds of glyphs.
    for (const char* name : {"山茶油礼盒子们", "Tea & Oil Gifts", "霁川山茶油🎁礼盒", "手工艺品"}) {
        SCOPED_TRACE(name);
        auto record = std::make_shared<ClassifyModel>();
        record->initWithDictionary({{"Idx", 1}, {"Image", "FoundMoreImg"}, {"Name", name}});
        category->setModel(record);
        EXPECT_TRUE(label_drawing::drawsItsWholeText(*category->textLabel));
    }
}

TEST_F(MallHomeTest, TheUnfoldItemShowsTheBundleImageWithoutADownload)
{
    auto home = openHome();
    // Requests are cleared and marked after the home has loaded, so any request seen later comes
    // from setting the unfold item's model.
    app.server().clearRequests();
    const auto mark = markRequests(app.server());
    auto cell = BaseCollectionViewCell::create<ClassifyCCell>();
    // The unfold item's model takes its image from the app bundle: the image is set and no
    // download reaches the server.
    cell->setModel(home->allClassifyModel());
    settle();
    ASSERT_TRUE(cell->imageView->image());
    EXPECT_TRUE(receivedNothing(app.server(), mark));
    EXPECT_EQ(cell->textLabel->text(), "展开");
}

} // namespace
