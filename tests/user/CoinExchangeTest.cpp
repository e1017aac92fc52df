/*
 * Drives the coin-exchange screens through a recorded development server and checks what they show
 * and send. The submit form is opened for a goods id and lays out its sections from the
 * goods-detail reply. Its confirm button asks a question, and the answer decides whether the order
 * POST goes out. A reply carrying an order id stores it under "OrderId" and pushes the success
 * page, which then asks for that order's detail. The fixture clears "OrderId" in SetUp, open()
 * shows a form, and exchange() runs tap, alert, answer and request wait in that fixed order; tests
 * replace one path's reply with handle() when a case needs another body.
 */
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonInstance.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "tests/orders/OrderScreenFixture.h"
#include "user/DistributionInfomationTCell.h"
#include "user/OrangeCoinExchangeOKViewController.h"
#include "user/OrangeCoinSubmitOrdersViewController.h"
#include "user/OrangeCoinTotalPriceTCell.h"
#include "tests/server/ServerArrivals.h"

namespace {

using CoinForm = OrangeCoinSubmitOrdersViewController;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Wraps a JSON body as a status-200 reply carrying its dump and an empty third field, so the
// handlers below differ only in the JSON they return.
devserver::Reply coinReply(const nlohmann::json& body)
{
    return devserver::Reply{200, body.dump(), {}};
}

// Row counts of every section in order, so one comparison checks the section count and each
// section's rows together; a table with no sections gives an empty vector.
std::vector<int> coinRowsPerSection(platform::TableView& table)
{
    std::vector<int> rows;
    for (int s = 0; s < table.numberOfSections(); ++s)
        rows.push_back(table.numberOfRowsInSection(s));
    return rows;
}

class CoinExchangeTest : public OrderScreenFixture {
protected:
    // Removes "OrderId" after the base setup so that a value left by an earlier test cannot decide
    // the checks that an order was or was not stored.
    void SetUp() override
    {
        OrderScreenFixture::SetUp();
        platform::UserDefaults::standard().removeObject("OrderId");
    }

    // The goods id is set before show() because the form asks for the goods detail when shown; the
    // first test sees that request carry Id=701.
    std::shared_ptr<CoinForm> open(const std::string& goodsId)
    {
        auto form = std::make_shared<CoinForm>();
        form->setGoodsId(goodsId);
        show(form);
        return form;
    }

    // Presses the button row and answers the question.
    void exchange(const std::string& answer = "确认")
    {
        ASSERT_TRUE(app.ui().tap("确 认 兑 换"));
        ASSERT_TRUE(app.ui().alert());
        ASSERT_TRUE(app.ui().answerAlert(answer));
        // Waits until the order request has been answered, then wait(1) gives the form time to
        // push the success page or show an alert before the caller reads the screen.
        ASSERT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(1);
    }

    // Every recorded request to the order path in arrival order; an empty result means no order
    // was sent, as after a cancelled question.
    std::vector<devserver::RecordedRequest> orders() { return app.server().requestsTo("/api/User/GenerateIntegralOrders"); }
};

} // namespace

TEST(CoinTotalTest, TheTotalIsTheWholePriceTimesTheWholeCount)
{
    // The price is JSON so that one table covers numbers, numeric text, null and text that is not
    // a number.
    struct Case {
        nlohmann::json price;
        std::string count;
        long long total;
    };
    // Out-of-range products saturate rather than wrap: 9223372036854775807 × 2 stays at the long
    // long maximum and -9223372036854775807 × 2 at the minimum, while a null or non-numeric price
    // counts as 0, so its total is 0.
    const Case cases[] = {
        {100, "3", 300},
        {"12", "2", 24},
        // A fraction counts as its whole part, the price's before the count
        // multiplies it: never rounded, never the fraction times the count.
        {"12.5", "1", 12},
        {12.5, "3", 36},
        {"12.99", "2", 24},
        {"0.5", "1", 0},
        {"10", "2.9", 20},
        {nullptr, "2", 0},
        {"abc", "2", 0},
        {"9223372036854775807", "2", std::numeric_limits<long long>::max()},
        {"-9223372036854775807", "2", std::numeric_limits<long long>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price.dump() + " x " + c.count);
        SubmitOrdersGoodsDetailModel goods;
        goods.PresentPrice = c.price;
        goods.goodsCount = c.count;
        EXPECT_EQ(OrangeCoinTotalPriceTCell::totalCoins(goods), c.total);
    }

    // The same cell type labels itself by the setter that filled it: setOrderDetailModel with
    // TotalFee unset gives one key text and a title of a single space, and setExchangeOKModel with
    // TotalFee 300 gives the other key and " 300".
    OrangeCoinTotalPriceTCell row;
    auto order = std::make_shared<ExchangeOKOrderModel>();
    row.setOrderDetailModel(order);
    EXPECT_EQ(row.keyLabel->text(), "支付vu");
    EXPECT_EQ(row.orangeCoinCountButton->currentTitle(), " ");
    order->TotalFee = 300;
    row.setExchangeOKModel(order);
    EXPECT_EQ(row.keyLabel->text(), "总vu");
    EXPECT_EQ(row.orangeCoinCountButton->currentTitle(), " 300");
}

TEST_F(CoinExchangeTest, GoodsForAnAddressShowConsigneeCountTotalAndRemark)
{
    auto form = open("701");
    EXPECT_EQ(app.server().requestsTo("/api/User/GetIntegralCommodityDetail").at(0).queryParams, (Pairs{{"Id", "701"}}));
    EXPECT_EQ(coinRowsPerSection(*form->tableView), (std::vector<int>{1, 2, 1, 1, 1}));
    EXPECT_TRUE(app.ui().shows("林小川"));
    EXPECT_TRUE(app.ui().shows("霁川保温杯"));
    EXPECT_TRUE(app.ui().shows("兑换数量"));
    EXPECT_TRUE(app.ui().shows("订单合计"));
    // The count starts at 1, so the total equals the price of 100 and " 100" appears twice.
    EXPECT_EQ(app.ui().findAll(" 100").size(), 2u) << "the price and the total";
    EXPECT_FALSE(app.ui().shows("订单提交后请尽快付款，超时订单将自动关闭")) << "there is nothing to pay";

    // Opening the address list inserts two sections; choosing another consignee closes it again
    // and moves the form's contact to that address's ID, 502.
    ASSERT_TRUE(app.ui().tap("arrow_highlighted"));
    EXPECT_EQ(coinRowsPerSection(*form->tableView), (std::vector<int>{1, 1, 2, 2, 1, 1, 1}));
    EXPECT_EQ(form->tableView->delegate()->heightForRowAtIndexPath(*form->tableView, {2, 1}), 83);
    ASSERT_TRUE(app.ui().tap("林大川"));
    EXPECT_EQ(coinRowsPerSection(*form->tableView).size(), 5u);
    EXPECT_EQ(platform::json::textValue(form->contactModel->ID), "502");
}

TEST_F(CoinExchangeTest, AnAcceptedReplyWithoutTheGoodsOffersNothingToExchange)
{
    // Each reply is accepted, but its Data is missing, null or an array, so no goods can be read;
    // the third also gives Code as the text "0".
    for (const nlohmann::json& reply : {nlohmann::json{{"Code", 0}}, nlohmann::json{{"Code", 0}, {"Data", nullptr}},
                                        nlohmann::json{{"Code", "0"}, {"Data", {701}}}}) {
        SCOPED_TRACE(reply.dump());
        app.server().handle("GET", "/api/User/GetIntegralCommodityDetail",
                            [reply](const devserver::RecordedRequest&) { return coinReply(reply); });
        auto form = open("701");
        // Every section must be empty, whatever number of sections the form keeps.
        for (int rows : coinRowsPerSection(*form->tableView))
            EXPECT_EQ(rows, 0);
        EXPECT_FALSE(app.ui().shows("确 认 兑 换"));
        // Pops the form so each case opens and reads its own.
        stack()->popViewControllerAnimated(false);
    }
}

TEST_F(CoinExchangeTest, TheQuestionAndTheOrderCarryTheSameWholeCoins)
{
    auto form = open("701");
    // Two presses raise the count from 1 to 3, so the total at 100 a piece becomes 300.
    ASSERT_TRUE(app.ui().tap("increase_highlighted"));
    ASSERT_TRUE(app.ui().tap("increase_highlighted"));
    EXPECT_TRUE(app.ui().shows(" 300"));
    ASSERT_TRUE(app.ui().tap("给店铺留言"));
    // The remark holds an ampersand, spaces and an equals sign, which the order must carry as one
    // unchanged LeaveWord value.
    app.ui().type("请 & 周末=送");

    ASSERT_TRUE(app.ui().tap("确 认 兑 换"));
    ASSERT_TRUE(app.ui().alert());
    // The question has an empty title and names the same whole total that the total row shows.
    EXPECT_EQ(app.ui().alert()->title(), "");
    EXPECT_EQ(app.ui().alert()->message(), "此次兑换将使用 300vu, 确认兑换？");
    // Cancelling sends nothing: the order path stays empty after the requests settle.
    ASSERT_TRUE(app.ui().answerAlert("取消"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_TRUE(orders().empty());

    exchange();
    auto sent = orders();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryParams, (Pairs{{"Token", kSampleToken}}));
    // Price is the total of 300, not the unit price. Coupon_Idx is the goods id, Count the chosen
    // count and UserAddressIdx the consignee the form started with. The token goes in the query,
    // not in the form.
    EXPECT_EQ(sent[0].formFields, (Pairs{{"NewsPaperGroupId", platform::Settings::value("NewspaperGroupIdx")},
                                         {"Coupon_Idx", "701"},
                                         {"Count", "3"},
                                         {"Price", "300"},
                                         {"UserAddressIdx", "501"},
                                         {"LeaveWord", "请 & 周末=送"}}));
    // value_or("") turns a missing key into an empty id, which the next check rejects.
    const std::string orderId = platform::UserDefaults::standard().stringForKey("OrderId").value_or("");
    EXPECT_FALSE(orderId.empty());
    // The success page is on top, holds the stored id, and asks for that order's detail with the
    // token and OrderIdx.
    auto page = std::dynamic_pointer_cast<OrangeCoinExchangeOKViewController>(app.ui().topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->orderId, orderId);
    EXPECT_EQ(app.server().requestsTo("/api/User/GetOrderDetail").at(0).queryParams,
              (Pairs{{"Token", kSampleToken}, {"OrderIdx", orderId}}));
    // For goods the success page lays out sections of four rows and one row, and shows the
    // consignee's name and phone joined by a space.
    EXPECT_EQ(coinRowsPerSection(*page->tableView), (std::vector<int>{4, 1}));
    EXPECT_TRUE(app.ui().shows("兑换成功"));
    EXPECT_TRUE(app.ui().shows("林小川 13800138000"));
    EXPECT_TRUE(app.ui().shows("总vu"));
    // The form stays under the page; back from the page leaves the whole exchange.
    ASSERT_GE(stack()->viewControllers().size(), 2u);
    EXPECT_EQ(stack()->viewControllers()[stack()->viewControllers().size() - 2], form);
    // baseBack() pops both the page and the form, leaving only the first screen in the stack.
    page->baseBack();
    app.ui().wait(1);
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
}

TEST_F(CoinExchangeTest, ACouponCountsWholeCoinsAndSendsTheFirstAddress)
{
    auto form = open("702");
    // A coupon lays out three sections with no consignee cell and no remark cell, yet the count
    // row still shows.
    EXPECT_EQ(coinRowsPerSection(*form->tableView), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(form->tableView->delegate()->heightForHeaderInSection(*form->tableView, 2), 50);
    EXPECT_FALSE(app.ui().findByClass("SubmitOrdersContactsTCell"));
    EXPECT_FALSE(app.ui().findByClass("SubmitOrdersMessageBoardTCell"));
    EXPECT_TRUE(app.ui().shows("兑换数量"));
    // One press makes the count 2 and the total 24, the figure that both the question and Price
    // carry.
    ASSERT_TRUE(app.ui().tap("increase_highlighted"));
    ASSERT_TRUE(app.ui().tap("确 认 兑 换"));
    EXPECT_EQ(app.ui().alert()->message(), "此次兑换将使用 24vu, 确认兑换？");
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(1);
    EXPECT_EQ(orders().at(0).formValue("Price"), "24");
    // Without a consignee row the order still sends the first address, 501, and an empty
    // LeaveWord.
    EXPECT_EQ(orders().at(0).formValue("UserAddressIdx"), "501");
    EXPECT_EQ(orders().at(0).formValue("LeaveWord"), "");

    auto page = std::dynamic_pointer_cast<OrangeCoinExchangeOKViewController>(app.ui().topScreen());
    ASSERT_TRUE(page);
    // The coupon success page adds a third section, and section 1 opens with the coupon-code row.
    EXPECT_EQ(coinRowsPerSection(*page->tableView), (std::vector<int>{4, 1, 1}));
    EXPECT_EQ(page->tableView->cellForRowAtIndexPath({0, 3})->textLabel()->text(), "有效时间");
    EXPECT_EQ(page->tableView->cellForRowAtIndexPath({0, 3})->detailTextLabel()->text(), "2027-06-30 23:59:59");
    EXPECT_EQ(page->tableView->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "兑换券码");
    EXPECT_EQ(page->tableView->delegate()->heightForRowAtIndexPath(*page->tableView, {2, 0}), 40);
    EXPECT_TRUE(app.ui().shows(" 24"));
}

TEST_F(CoinExchangeTest, AFractionalPriceCountsAsItsWholePartInTheTotalTheQuestionAndTheOrder)
{
    // The server names coupon 702 at 12.5 coins: three cost 36, shown, asked
    // and sent alike, and the stand-in takes them at that price.
    app.server().handle("GET", "/api/User/GetIntegralCommodityDetail", [](const devserver::RecordedRequest&) {
        return coinReply({{"Code", 0},
                          {"Data",
                           {{"Idx", 702}, {"ProductType", 0}, {"Title", "霁川影城观影券"}, {"PresentPrice", "12.5"},
                            {"State", "1"}, {"OnceMaxCount", 5}, {"ValidTime", "2027-06-30T23:59:59"}}}});
    });
    open("702");
    ASSERT_TRUE(app.ui().tap("increase_highlighted"));
    ASSERT_TRUE(app.ui().tap("increase_highlighted"));
    // Three at 12.5 count as three at 12, so 36 is shown, never 37.5 or 37.
    EXPECT_TRUE(app.ui().shows(" 36"));
    ASSERT_TRUE(app.ui().tap("确 认 兑 换"));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "此次兑换将使用 36vu, 确认兑换？");
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(1);
    ASSERT_EQ(orders().size(), 1u);
    // The order's Price matches the figure shown and asked, 36.
    EXPECT_EQ(orders()[0].formValue("Price"), "36");
    EXPECT_TRUE(std::dynamic_pointer_cast<OrangeCoinExchangeOKViewController>(app.ui().topScreen()));
}

TEST_F(CoinExchangeTest, AnOrderIsOnlyStoredAndShownWithItsId)
{
    auto form = open("701");
    // No reply here has a usable id. Data is null or has no id; the id is null, empty, a list, a
    // boolean, negative, fractional, or digits with a trailing space; Code is not a number; or
    // Code refuses the order although an id is present.
    const nlohmann::json replies[] = {
        {{"Code", 0}, {"Data", nullptr}},
        {{"Code", 0}, {"Data", nlohmann::json::object()}},
        {{"Code", 0}, {"Data", {{"Order_Idx", nullptr}}}},
        {{"Code", 0}, {"Data", {{"Order_Idx", ""}}}},
        {{"Code", 0}, {"Data", {{"Order_Idx", {1, 2}}}}},
        // Ids are integers or digits: true is no order 1.
        {{"Code", 0}, {"Data", {{"Order_Idx", true}}}},
        {{"Code", 0}, {"Data", {{"Order_Idx", -3}}}},
        {{"Code", 0}, {"Data", {{"Order_Idx", 8.5}}}},
        {{"Code", 0}, {"Data", {{"Order_Idx", "88 "}}}},
        {{"Code", "01x"}},
        {{"Code", 10005}, {"Message", "您的vu不足"}, {"Data", {{"Order_Idx", "9"}}}},
    };
    for (const auto& body : replies) {
        SCOPED_TRACE(body.dump());
        app.server().handle("POST", "/api/User/GenerateIntegralOrders",
                            [body](const devserver::RecordedRequest&) { return coinReply(body); });
        exchange();
        // The form stays on top and nothing is stored for any of these replies.
        EXPECT_EQ(app.ui().topScreen(), form);
        EXPECT_FALSE(platform::UserDefaults::standard().stringForKey("OrderId"));
        // Only the refusing reply sets a Message; its alert is dismissed so the next exchange()
        // finds its own question.
        if (auto alert = app.ui().alert()) {
            EXPECT_EQ(alert->message(), "您的vu不足");
            app.ui().answerAlert("确认");
        }
    }
    // The reader can still confirm, and a reply with the id goes through.
    app.server().handle("POST", "/api/User/GenerateIntegralOrders", [](const devserver::RecordedRequest&) {
        return coinReply({{"Code", 0}, {"Data", {{"Order_Idx", 8801}}}});
    });
    exchange();
    // The integer id 8801 is stored as the text "8801", and the success page follows.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("OrderId"), "8801");
    EXPECT_TRUE(std::dynamic_pointer_cast<OrangeCoinExchangeOKViewController>(app.ui().topScreen()));
}

TEST_F(CoinExchangeTest, ALoginClearsTheConsigneeBeforeTheAddressesOfTheNewAccount)
{
    // The address list is empty for token T-NEW and holds one consignee for any other token, so a
    // consignee left over after the login would show.
    app.server().handle("GET", "/api/User/QueryAddress", [](const devserver::RecordedRequest& request) {
        nlohmann::json list = nlohmann::json::array();
        if (request.queryValue("Token") != "T-NEW")
            list.push_back({{"ID", "501"}, {"Name", "林小川"}, {"PhoneNum", "13800138000"}, {"Address", "滨江"}});
        return coinReply({{"Code", 0}, {"Data", {{"Data", list}}}});
    });
    // Every order is refused; the test reads only what the request carried.
    app.server().handle("POST", "/api/User/GenerateIntegralOrders", [](const devserver::RecordedRequest&) {
        return coinReply({{"Code", 10004}, {"Message", "请选择收货地址"}});
    });
    auto form = open("701");
    ASSERT_TRUE(app.ui().tap("arrow_highlighted"));
    // Changing the login token and posting refreshSubmitOrders makes the form leave address
    // editing and drop the consignee before the new list arrives.
    CommonInstance::instance().userBean.loginToken = "T-NEW";
    platform::NotificationCenter::defaultCenter().post("refreshSubmitOrders");
    EXPECT_FALSE(form->isEditingAddress);
    EXPECT_FALSE(app.ui().shows("林小川")) << "the account before's consignee goes at once";
    // The first wait settles the requests the refresh started; receivedRequest then waits for the
    // address request with the new token, and the second wait lets its reply be handled.
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(0.5);
    ASSERT_TRUE(platform::testing::receivedRequest(
        app.server(), "/api/User/QueryAddress",
        [](const devserver::RecordedRequest& request) { return request.queryValue("Token") == "T-NEW"; }, "Token T-NEW"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.server().requestsTo("/api/User/QueryAddress").back().queryValue("Token"), "T-NEW");
    exchange();
    // With the new account's empty list no address id is sent, and the order uses the new token.
    EXPECT_EQ(orders().at(0).formValue("UserAddressIdx"), "");
    EXPECT_EQ(orders().at(0).queryValue("Token"), "T-NEW");
}

TEST_F(CoinExchangeTest, TheSuccessPageKeepsItsHeaderAndNoRowsWhenTheOrderCannotBeRead)
{
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* alert;  // nullptr: no alert
    };
    // Each case serves GetOrderDetail differently: a refusal with a message, a Code that is not a
    // number, or a closed connection.
    const Case cases[] = {
        {"refused",
         [&] {
             app.server().handle("GET", "/api/User/GetOrderDetail", [](const devserver::RecordedRequest&) {
                 return coinReply({{"Code", 10001}, {"Message", "订单不存在"}});
             });
         },
         "订单不存在"},
        {"unreadable",
         [&] {
             app.server().handle("GET", "/api/User/GetOrderDetail",
                                 [](const devserver::RecordedRequest&) { return coinReply({{"Code", "zero"}}); });
         },
         nullptr},
        // The fault stays on the path, so it comes last.
        {"failed", [&] { app.server().closeConnection("/api/User/GetOrderDetail"); }, "请求超时, 请检查网络连接"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        // The id is set directly on a page shown without the form, so the page asks for order 8801
        // on its own.
        auto page = std::make_shared<OrangeCoinExchangeOKViewController>();
        page->orderId = "8801";
        show(page);
        // All three sections stay empty and the header view remains, whatever the reply.
        EXPECT_EQ(coinRowsPerSection(*page->tableView), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(app.ui().findByClass("PayOKTableHeaderView"));
        if (c.alert) {
            ASSERT_TRUE(app.ui().alert());
            EXPECT_EQ(app.ui().alert()->message(), c.alert);
            app.ui().answerAlert("确认");
        } else {
            EXPECT_FALSE(app.ui().alert());
        }
        // Returning to the root and waiting lets each case's requests and alerts end before the
        // next case's handler is set.
        stack()->popToRootViewControllerAnimated(false);
        app.ui().wait(0.5);
    }
}
