/*
 * Checks the coin store screen, a collection view with a banner section and a goods section filled
 * by paged GET requests to the store path. The helpers build goods lists, banner lists and whole
 * replies. The fixture launches the app, pushes a store onto the launched screen's navigation
 * stack, and replies with the same body to every store request until the body is changed. settle()
 * waits for requests, moves the clock by the store's refresh end delay and waits again, so each
 * pull is fully answered before a test reads the store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseClassificationView.h"
#include "core/PagedList.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"
#include "user/OrangeCoinStoreCCell.h"
#include "user/OrangeCoinStoreViewController.h"
#include "tests/server/ServerArrivals.h"

namespace coin_store_test {

using nlohmann::json;
using Store = OrangeCoinStoreViewController;

constexpr const char* kStorePath = "/api/User/QueryIntegralCommodity";

// Goods with ids from through from + count − 1, each priced 100 × id and titled with its id:
// coinGoods(2, 4) gives ids 4 and 5 at 400 and 500.
json coinGoods(int count, int from = 1)
{
    json list = json::array();
    for (int i = from; i < from + count; ++i)
        list.push_back({{"Idx", i}, {"ProductType", 1}, {"Url", "http://127.0.0.1:1/coin?Id=" + std::to_string(i)},
                        {"Image", ""}, {"Title", "物" + std::to_string(i)}, {"PresentPrice", 100 * i}, {"State", "1"}});
    return list;
}

// Banner entries get Idx 900 + i, so banner(2) gives 901 and 902.
json banner(int entries)
{
    json top = json::array();
    for (int i = 1; i <= entries; ++i)
        top.push_back({{"Idx", 900 + i}, {"Url", "http://127.0.0.1:1/top" + std::to_string(i)}, {"Image", ""}});
    return top;
}

// Top is added only when it is not null, so page(list) sends no Top key at all.
json page(const json& list, const json& top = nullptr)
{
    json data = {{"List", list}};
    if (!top.is_null())
        data["Top"] = top;
    return {{"Code", 0}, {"Message", ""}, {"Data", data}};
}

class CoinStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        stack = app.ui().topScreen()->navigationController();
    }

    void setReply(const json& reply) { app.server().setReply(kStorePath, 200, reply.dump()); }
    void settle()
    {
        EXPECT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(Store::kRefreshEndDelay);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        EXPECT_TRUE(platform::testing::waitForRequests());
    }
    std::shared_ptr<Store> open(const json& firstPage)
    {
        setReply(firstPage);
        // Requests are cleared before the push so that counts read in a test start with the
        // store's own first request.
        app.server().clearRequests();
        auto store = std::make_shared<Store>();
        stack->pushViewController(store, false);
        settle();
        return store;
    }
    int items(Store& store, int section) { return store.numberOfItemsInSection(*store.collectionView(), section); }
    // The Page parameter of the latest store request, or an empty string if it had none.
    std::string lastPageAsked() { return app.server().requestsTo(kStorePath).back().queryValue("Page").value_or(""); }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};

TEST_F(CoinStoreTest, GoodsShowTwoToARowWithASeparatorBetweenRows)
{
    struct Case {
        int goods;
        int items;
    };
    // A separator sits between each pair of rows and never after the last: 3 goods give 2 +
    // separator + 1 = 4 items, 5 give 7, and 6 give 8.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 7}, {6, 8}};
    auto store = open(page(json::array()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        setReply(page(coinGoods(c.goods)));
        // pullDown reloads from the first page, replacing the goods of the case before.
        store->paging()->pullDown();
        settle();
        ASSERT_EQ(items(*store, Store::kGoodsSection), c.items);
        // Every third item is a separator; the others show the goods in order.
        int shown = 0;
        for (int item = 0; item < c.items; ++item) {
            auto cell = store->cellForItemAtIndexPath(*store->collectionView(), {Store::kGoodsSection, item});
            auto tile = std::dynamic_pointer_cast<OrangeCoinStoreCCell>(cell);
            // In this layout the items at 2, 5 and 8 are the separators.
            EXPECT_EQ(tile == nullptr, (item + 1) % 3 == 0) << "item " << item;
            if (tile) {
                EXPECT_EQ(tile->displayView->textLabel->text(), "物" + std::to_string(++shown));
            }
        }
        EXPECT_EQ(shown, c.goods);
    }
}

TEST_F(CoinStoreTest, PagesAddGoodsAndOnlyTheFirstPageSetsTheBanner)
{
    auto store = open(page(coinGoods(3), banner(2)));
    auto asked = app.server().requestsTo(kStorePath);
    ASSERT_EQ(asked.size(), 1u);
    // The first request asks for page 1 of 20 for newspaper group 1, with the parameters in that
    // order.
    EXPECT_EQ(asked[0].query, "NewspaperGroupIdx=1&Page=1&PageSize=20");
    EXPECT_TRUE(app.ui().shows("vu商城"));
    // Two banner entries still make one item, since the banner section counts one item for its
    // whole list.
    EXPECT_EQ(items(*store, Store::kBannerSection), 1);

    // A later page adds goods and leaves the banner, whatever its "Top" says.
    setReply(page(coinGoods(2, 4), json::array()));
    store->paging()->pullUp();
    settle();
    // Goods 4 and 5 join the first three.
    EXPECT_EQ(store->goodsModels().size(), 5u);
    EXPECT_EQ(items(*store, Store::kBannerSection), 1);

    // An empty page leaves the page where it was, so the next pull-up asks again.
    setReply(page(json::array()));
    // The first pull-up asked for page 2; an empty page 3 does not advance the page number, so the
    // next pull-up asks for 3 again.
    const auto pagesAsked = app.server().requestCount(kStorePath);
    store->paging()->pullUp();
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kStorePath, pagesAsked + 1));
    EXPECT_EQ(lastPageAsked(), "3");
    store->paging()->pullUp();
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kStorePath, pagesAsked + 2));
    EXPECT_EQ(lastPageAsked(), "3");
    EXPECT_EQ(store->goodsModels().size(), 5u);

    // A first page whose "Top" is empty, missing or null shows no banner.
    for (const json& top : {json::array(), json(nullptr), json("x")}) {
        SCOPED_TRACE(top.dump());
        setReply(page(coinGoods(1), banner(1)));
        store->paging()->pullDown();
        settle();
        ASSERT_EQ(items(*store, Store::kBannerSection), 1);
        json reply = page(coinGoods(1));
        if (!top.is_null())
            reply["Data"]["Top"] = top;
        setReply(reply);
        store->paging()->pullDown();
        settle();
        EXPECT_EQ(items(*store, Store::kBannerSection), 0);
        EXPECT_EQ(store->goodsModels().size(), 1u);
    }
}

TEST_F(CoinStoreTest, RefusedUnreadableAndFailedRepliesKeepWhatShows)
{
    auto store = open(page(coinGoods(4), banner(1)));
    struct Case {
        const char* name;
        std::string body;
        const char* alert; // the message of the alert shown, if any
    };
    // A refusal shows its message; a fractional or text Code and a body that is not JSON are
    // dropped without an alert.
    const Case cases[] = {
        {"refused", R"({"Code": 10001, "Message": "商城维护中"})", "商城维护中"},
        {"code as fraction", R"({"Code": 0.5, "Data": {"List": []}})", nullptr},
        {"code as word", R"({"Code": "OK", "Data": {"List": []}})", nullptr},
        {"not json", "<html>", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.server().setReply(kStorePath, 200, c.body);
        store->paging()->pullDown();
        settle();
        // In every case the four goods and the banner stay.
        EXPECT_EQ(store->goodsModels().size(), 4u);
        EXPECT_EQ(items(*store, Store::kBannerSection), 1);
        auto alert = app.ui().alert();
        EXPECT_EQ(alert != nullptr, c.alert != nullptr);
        if (alert) {
            EXPECT_EQ(alert->message(), c.alert);
            app.ui().answerAlert("确认");
        }
    }

    // A failed pull-up steps back to the page before it and says so.
    app.server().closeConnection(kStorePath);
    store->paging()->pullUp();
    settle();
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请求超时, 请检查网络连接");
    app.ui().answerAlert("取消");
    EXPECT_EQ(store->paging()->pageNumber(), 1);
    EXPECT_EQ(store->goodsModels().size(), 4u);
}

TEST_F(CoinStoreTest, ATileOpensItsGoodsPageAsCoinGoodsWithoutShareOrFavourite)
{
    auto store = open(page(coinGoods(3)));
    // The separator does nothing.
    store->didSelectItemAtIndexPath(*store->collectionView(), {Store::kGoodsSection, 2});
    EXPECT_EQ(stack->topViewController(), store);

    // Item 3 is the third goods, whose id and title the pushed page carries.
    store->didSelectItemAtIndexPath(*store->collectionView(), {Store::kGoodsSection, 3});
    app.ui().wait(1);
    auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(goods);
    // The goods page adds the session token to the address when it loads.
    EXPECT_TRUE(goods->h5_urlStr.starts_with("http://127.0.0.1:1/coin?Id=3")) << goods->h5_urlStr;
    EXPECT_EQ(goods->goodsId, "3");
    EXPECT_EQ(goods->goodsTitle, "物3");
    EXPECT_EQ(goods->sourceType, GoodsDetailSourceType::kCoinStore);
    EXPECT_EQ(goods->goodsPUSH, "goodsPUSH");
}

TEST_F(CoinStoreTest, TheTileShowsPriceAndStateAndAReusedTileForgetsTheFormerState)
{
    // One tile is reused for every case, as a collection view would reuse it.
    auto tile = BaseCollectionViewCell::create<OrangeCoinStoreCCell>();
    struct Case {
        json state;
        const char* shown;
    };
    // States "1" and "2" have their own texts; the number 3 and null show nothing.
    const Case cases[] = {{"1", "换购中"}, {"2", "已结束"}, {3, ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.dump());
        auto record = std::make_shared<OrangeCoinStoreModel>();
        // A state first, so that the case shows what replaces it.
        record->initWithDictionary({{"State", "2"}, {"PresentPrice", 12.5}, {"Title", "券"}});
        tile->setModel(record);
        record = std::make_shared<OrangeCoinStoreModel>();
        record->initWithDictionary({{"State", c.state}, {"PresentPrice", 300}, {"Title", "券"}});
        tile->setModel(record);
        EXPECT_EQ(tile->activityStateLabel->text(), c.shown);
        // The price label shows the new price with a leading space, not the earlier 12.5.
        EXPECT_EQ(tile->orangeCoinCountLabel->text(), " 300");
    }
}

} // namespace coin_store_test
