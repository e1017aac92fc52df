/*
 * Checks the coin order detail screen, which asks GetOrderDetail for one order, lays out key and
 * value rows in section 0 and a notice in section 1, and reacts to row taps. The fixture's open()
 * serves a given order body and shows a detail screen for the id "88&01". line() and notice() read
 * back what a row shows, whichever of three cell types lays it out. Delivered goods and a coupon
 * order are the two bodies, and refused, failed and unusable replies must leave the table empty.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/GoodsDetailSourceType.h"
#include "orders/OrangeCoinOrdersDetailRemarkTCell.h"
#include "orders/OrangeCoinOrdersDetailTCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/orders/OrderScreenFixture.h"
#include "user/OrangeCoinOrdersDetailViewController.h"
#include "user/OrangeCoinTotalPriceTCell.h"

namespace {

using Detail = OrangeCoinOrdersDetailViewController;
using KeyValue = std::pair<std::string, std::string>;

// Goods delivered to an address: ProductType is a number, CreateDateTime has a fractional second
// that the shown time drops, and Notice has two lines.
const nlohmann::json kDeliveredOrder = {
    {"CommodityName", "霁川保温杯"}, {"CommodityUrl", "http://coin/goods/701"}, {"CommodityIdx", 701},
    {"ProductType", 1},            {"OrderNo", "VU0001"},                   {"CreateDateTime", "2026-12-01T09:30:12.5"},
    {"ValidTime", "2027-12-31T23:59:59"}, {"UnitPrice", 100}, {"Count", 2}, {"TotalFee", 200},
    {"LeaveWord", "工作日送达"},   {"Notice", "七日内寄出。\n请保持电话畅通。"},
    {"UserAddress", {{"Name", "林小川"}, {"PhoneNum", "13800138000"}, {"Address", "霁川市滨江大道1号"}}}};

// A coupon: ProductType is text, the extraction code has twelve digits, the notice is only spaces,
// and there is no address.
const nlohmann::json kCouponOrder = {
    {"CommodityName", "霁川影城观影券"}, {"CommodityIdx", 702},      {"ProductType", "0"},
    {"OrderNo", "VU0002"},             {"ExtractionCode", "527100880002"}, {"CreateDateTime", "2026-12-05T20:05:44"},
    {"ValidTime", "2027-06-30T23:59:59"}, {"UnitPrice", 12}, {"Count", 1}, {"TotalFee", 12},
    {"Notice", "  "},                  {"UserAddress", nullptr}};

class CoinOrderDetailTest : public OrderScreenFixture {
protected:
    std::shared_ptr<Detail> open(const nlohmann::json& order)
    {
        // The handler plays a server whose order ids may hold an ampersand, so
        // that the test sees the app send one as one value; the stand-in's
        // door, which takes plain digits only, stands aside for it.
        app.server().setGate({});
        // The handler keeps its own copy of the order, so each open() serves the body it was given
        // even when a test opens twice.
        app.server().handle("GET", "/api/User/GetOrderDetail", [order](const devserver::RecordedRequest&) {
            return devserver::Reply{200, nlohmann::json{{"Code", 0}, {"Data", order}}.dump(), {}};
        });
        auto detail = std::make_shared<Detail>();
        detail->setOrderId("88&01");
        show(detail);
        return detail;
    }

    // The key and value a row of section 0 shows.
    static KeyValue line(Detail& detail, int row)
    {
        // Asks the screen itself for the cell, so the row is laid out as the table would lay it
        // out; a cell of any other type yields an empty pair, which no expected row equals.
        auto cell = detail.cellForRowAtIndexPath(*detail.tableView, {0, row});
        if (auto plain = std::dynamic_pointer_cast<OrangeCoinOrdersDetailTCell>(cell))
            return {plain->keyLabel->text(), plain->valueLabel->text()};
        if (auto remark = std::dynamic_pointer_cast<OrangeCoinOrdersDetailRemarkTCell>(cell))
            return {remark->keyLabel->text(), remark->valueLabel->text()};
        if (auto total = std::dynamic_pointer_cast<OrangeCoinTotalPriceTCell>(cell))
            return {total->keyLabel->text(), total->orangeCoinCountButton->currentTitle()};
        return {};
    }

    static std::string notice(Detail& detail)
    {
        // The notice is the text label of row 0 in section 1.
        return detail.cellForRowAtIndexPath(*detail.tableView, {1, 0})->textLabel()->text();
    }
};

} // namespace

TEST_F(CoinOrderDetailTest, GoodsForAnAddressShowElevenRowsWithTheConsigneeAndTheNotice)
{
    auto detail = open(kDeliveredOrder);
    auto asked = app.server().requestsTo("/api/User/GetOrderDetail");
    ASSERT_EQ(asked.size(), 1u);
    // The id with its ampersand reaches the server as one OrderIdx value, after the token.
    EXPECT_EQ(asked[0].queryParams,
              (std::vector<KeyValue>{{"Token", kSampleToken}, {"OrderIdx", "88&01"}}));
    EXPECT_EQ(detail->tableView->numberOfRowsInSection(0), 11);
    EXPECT_EQ(detail->tableView->numberOfRowsInSection(1), 1);
    // Row 7 is the total cell, whose value is its button title with a leading space; the shown
    // times replace the T with a space and drop the fraction.
    const std::vector<KeyValue> rows = {
        {"商品名称", "霁川保温杯"}, {"收货人姓名", "林小川"},     {"收货人电话", "13800138000"},
        {"收货人地址", "霁川市滨江大道1号"}, {"备注", "工作日送达"}, {"数量", "2"},
        {"单价", "100"},           {"支付vu", " 200"},          {"订单号", "VU0001"},
        {"有效时间", "2027-12-31 23:59:59"}, {"支付时间", "2026-12-01 09:30:12"}};
    for (int row = 0; row < 11; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(line(*detail, row), rows[static_cast<std::size_t>(row)]);
        const double height = detail->heightForRowAtIndexPath(*detail->tableView, {0, row});
        // The address and remark rows are 54 points high, and every other row is 34.
        EXPECT_EQ(height, row == 3 || row == 4 ? 54 : 34);
    }
    // The goods-name row shows a disclosure indicator, and the row below it shows none.
    EXPECT_EQ(detail->cellForRowAtIndexPath(*detail->tableView, {0, 0})->accessoryType(),
              platform::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(detail->cellForRowAtIndexPath(*detail->tableView, {0, 1})->accessoryType(),
              platform::TableViewCellAccessoryType::None);
    // The notice is a heading joined to the order's notice by a newline.
    EXPECT_EQ(notice(*detail), "兑换须知：\n七日内寄出。\n请保持电话畅通。");
    // The delivered notice spans three lines and the coupon's placeholder two, so the taller row
    // shows that the height grows with the lines; even two lines exceed 30.
    const double threeLines = detail->heightForRowAtIndexPath(*detail->tableView, {1, 0});
    auto coupon = open(kCouponOrder);
    const double twoLines = coupon->heightForRowAtIndexPath(*coupon->tableView, {1, 0});
    EXPECT_GT(threeLines, twoLines);
    EXPECT_GT(twoLines, 30);
}

TEST_F(CoinOrderDetailTest, ACouponShowsEightRowsItsCodeInBlocksAndANoticeForABlankOne)
{
    auto detail = open(kCouponOrder);
    // A coupon has no consignee or remark rows, so section 0 holds eight rows and the total moves
    // up to row 3.
    EXPECT_EQ(detail->tableView->numberOfRowsInSection(0), 8);
    EXPECT_EQ(line(*detail, 0), KeyValue("商品名称", "霁川影城观影券"));
    EXPECT_EQ(line(*detail, 3), KeyValue("支付vu", " 12"));
    // The twelve-digit code is shown in groups of four, each followed by a space, the last one
    // included.
    EXPECT_EQ(line(*detail, 4), KeyValue("兑换券码", "5271 0088 0002 "));
    EXPECT_EQ(line(*detail, 5), KeyValue("订单号", "VU0002"));
    EXPECT_EQ(line(*detail, 7), KeyValue("支付时间", "2026-12-05 20:05:44"));
    // A notice of only spaces counts as blank and gets the placeholder text.
    EXPECT_EQ(notice(*detail), "兑换须知：\n暂无兑换须知");
}

TEST_F(CoinOrderDetailTest, TheGoodsRowOpensTheCoinGoodsPageAndTheOrderNumberRowShowsTheNumber)
{
    auto detail = open(kDeliveredOrder);
    // For goods, row 8 is the order number; selecting it shows the number in an alert titled with
    // the row's key.
    detail->didSelectRowAtIndexPath(*detail->tableView, {0, 8});
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->title(), "订单号");
    EXPECT_EQ(app.ui().alert()->message(), "VU0001");
    app.ui().answerAlert("确认");
    detail->didSelectRowAtIndexPath(*detail->tableView, {0, 5});
    EXPECT_FALSE(app.ui().alert()) << "row 5 of goods is the count";

    // Row 0 pushes the goods page, with CommodityIdx as its id and the coin-store source.
    detail->didSelectRowAtIndexPath(*detail->tableView, {0, 0});
    app.ui().wait(1);
    auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(app.ui().topScreen());
    ASSERT_TRUE(goods);
    // rfind with position 0 matches only at the start, so this checks that the address begins with
    // the order's CommodityUrl.
    EXPECT_EQ(goods->h5_urlStr.rfind("http://coin/goods/701", 0), 0u);
    EXPECT_EQ(goods->goodsId, "701");
    EXPECT_EQ(goods->sourceType, GoodsDetailSourceType::kCoinStore);

    stack()->popToRootViewControllerAnimated(false);
    auto coupon = open(kCouponOrder);
    // For a coupon the order number sits at row 5.
    coupon->didSelectRowAtIndexPath(*coupon->tableView, {0, 5});
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "VU0002");
}

TEST_F(CoinOrderDetailTest, AFailedOrRefusedRequestLeavesAnEmptyTableUnderItsAlert)
{
    app.server().handle("GET", "/api/User/GetOrderDetail", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Code":10001,"Message":"订单不存在"})", {}};
    });
    auto refused = std::make_shared<Detail>();
    refused->setOrderId("1");
    show(refused);
    // A refusal leaves no rows and shows the reply's message.
    EXPECT_EQ(refused->tableView->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "订单不存在");
    app.ui().answerAlert("确认");

    // A closed connection also leaves both sections empty, shows the timeout message and releases
    // the progress indicator.
    app.server().closeConnection("/api/User/GetOrderDetail");
    auto failed = std::make_shared<Detail>();
    failed->setOrderId("1");
    show(failed);
    EXPECT_EQ(failed->tableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(failed->tableView->numberOfRowsInSection(1), 0);
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "请求超时, 请检查网络连接");
    EXPECT_FALSE(failed->weakProgressHUD);
    app.ui().answerAlert("确认");
    // Clears the closed connection so that the open() calls below reach their handler.
    app.server().clearFaults();

    // An accepted reply that carries no order lays out no empty one.
    for (const nlohmann::json& data : {nlohmann::json(), nlohmann::json::array({"8801"}), nlohmann::json("8801")}) {
        SCOPED_TRACE(data.dump());
        auto empty = open(data);
        EXPECT_EQ(empty->tableView->numberOfRowsInSection(0), 0);
        EXPECT_EQ(empty->tableView->numberOfRowsInSection(1), 0);
        EXPECT_FALSE(app.ui().alert());
    }
}
