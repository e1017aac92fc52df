/*
 * Drives the order form screen through a fixture that runs a local stub server and a scripted UI.
 * Each test installs reply handlers with app.server().handle and then opens the screen. It acts
 * through taps and typing, then checks both the recorded requests, by path, and what the screen
 * shows. The tests cover loading goods and addresses, choosing or adding a consignee, and
 * confirming an order into the pay chooser. They also cover reaching the success page, failed or
 * refused loads, and a login change while addresses are still loading. Where a test installs no
 * handler, the fixture's own replies are used.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonInstance.h"
#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/DuzedudaZozaSubmitOrdersViewController.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/payView.h"
#include "platform/clients/AlipayClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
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
#include "tests/server/ServerArrivals.h"

namespace {

using Form = DuzedudaZozaSubmitOrdersViewController;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

// Every stubbed reply is an HTTP 200; success or refusal is told only by the JSON Code.
devserver::Reply reply(const nlohmann::json& body)
{
    return devserver::Reply{200, body.dump()};
}

// Builds an address list reply. For example, addresses(2) gives IDs "701" and "702", with names
// and phones ending in 1 and 2. A count of 0 gives an empty list.
nlohmann::json addresses(int count)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"ID", std::to_string(700 + i)}, {"Name", "收货人" + std::to_string(i)},
                        {"PhoneNum", "1380000000" + std::to_string(i)}, {"Address", "地址" + std::to_string(i)}});
    return {{"Code", 0}, {"Data", {{"Data", list}}}};
}

class SubmitOrdersViewControllerTest : public OrderScreenFixture {
protected:
    // The lambda captures `data` by value, so the handler can outlive this call and answer every
    // later goods request.
    void serveGoods(const nlohmann::json& data)
    {
        app.server().handle("GET", "/api/Merchant/GetSalesPromotionsDetail",
                            [data](const devserver::RecordedRequest&) { return reply({{"Code", 0}, {"Data", data}}); });
    }

    void serveAddresses(const nlohmann::json& body)
    {
        app.server().handle("GET", "/api/User/QueryAddress",
                            [body](const devserver::RecordedRequest&) { return reply(body); });
    }

    // The goods id is set before show. The goods request checked right after open already carries
    // it as SPId.
    std::shared_ptr<Form> open(const std::string& goodsId)
    {
        auto form = std::make_shared<Form>();
        form->setGoodsId(goodsId);
        show(form);
        return form;
    }

    // Row counts per section give a compact picture of which sections the form shows, e.g. {1, 4,
    // 2, 1, 1, 1}.
    std::vector<int> rowsPerSection(Form& form)
    {
        std::vector<int> rows;
        for (int s = 0; s < form.tableView->numberOfSections(); ++s)
            rows.push_back(form.tableView->numberOfRowsInSection(s));
        return rows;
    }

    // An ASSERT here ends only this helper, not the calling test. The half-second wait gives the
    // screen time to act on the replies.
    void confirm()
    {
        ASSERT_TRUE(app.ui().tap("确 认 支 付"));
        ASSERT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(0.5);
    }

    // Physical goods at 9.9 with 5 freight. One piece totals 14.90; three pieces total 3 × 9.9 + 5
    // = 34.70.
    const nlohmann::json material = {{"Title", "山茶油"},  {"MerchantsTitle", "霁川好物店"}, {"ProductType", "1"},
                                     {"PresentPrice", "9.9"}, {"OnceMaxCount", 5},          {"Freight", "5"}};
};

} // namespace

TEST_F(SubmitOrdersViewControllerTest, LoadsGoodsAndAddressesTogetherAndShowsThePhysicalShapes)
{
    serveGoods(material);
    serveAddresses(addresses(3));
    auto form = open("1001");
    auto goods = app.server().requestsTo("/api/Merchant/GetSalesPromotionsDetail");
    ASSERT_EQ(goods.size(), 1u);
    // The goods request carries the id first and then the token, in that order.
    EXPECT_EQ(goods[0].queryParams, (Pairs{{"SPId", "1001"}, {"Token", kSampleToken}}));
    EXPECT_EQ(app.server().requestsTo("/api/User/QueryAddress").at(0).queryParams,
              (Pairs{{"Token", kSampleToken}, {"IsOnlyDefault", "false"}, {"Page", "1"}, {"PageSize", "20"}}));
    // With a consignee, the form shows six sections.
    EXPECT_EQ(rowsPerSection(*form), (std::vector<int>{1, 4, 2, 1, 1, 1}));
    EXPECT_TRUE(app.ui().shows("收货人1"));
    EXPECT_TRUE(app.ui().shows("¥5"));
    // 9.9 + 5 freight = 14.90, shown in two places.
    EXPECT_EQ(app.ui().findAll("¥14.90").size(), 2u);

    // Opening the address list adds two sections, one of three rows for the three served
    // addresses. Picking an entry closes the list again.
    ASSERT_TRUE(app.ui().tap("arrow_highlighted"));
    EXPECT_EQ(rowsPerSection(*form), (std::vector<int>{1, 1, 3, 4, 2, 1, 1, 1}));
    ASSERT_TRUE(app.ui().tap("收货人2"));
    EXPECT_EQ(rowsPerSection(*form).size(), 6u);
    EXPECT_EQ(platform::json::textValue(form->contactModel->ID), "702");
    EXPECT_TRUE(app.ui().shows("收货人2"));
    EXPECT_FALSE(app.ui().shows("收货人1"));
}

TEST_F(SubmitOrdersViewControllerTest, ConfirmSendsTheQuantityAndTheTotalShownAndOpensTheChooser)
{
    // Requests from this mark on are what receivedNothing checks.
    const auto mark = markRequests(app.server());
    serveGoods(material);
    auto form = open("1001");
    // Two taps take the quantity from 1 to 3.
    ASSERT_TRUE(app.ui().tap("increase_highlighted"));
    ASSERT_TRUE(app.ui().tap("increase_highlighted"));
    EXPECT_EQ(app.ui().findAll("¥34.70").size(), 2u);
    ASSERT_TRUE(app.ui().tap("给店铺留言"));
    // The & and = must reach the server as part of the one form field, not split it.
    app.ui().type("请 & 尽快=发货");
    app.server().handle("POST", "/api/Pay/GenerateOrders", [](const devserver::RecordedRequest&) {
        return reply({{"Code", 0}, {"Data", {{"Order_Idx", 88}, {"PayWays", {"zfb"}}, {"Price", "34.70"}}}});
    });
    confirm();

    auto sent = app.server().requestsTo("/api/Pay/GenerateOrders");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryParams, (Pairs{{"Token", kSampleToken}}));
    // Form fields are compared in order; Coupon_Idx carries the goods id.
    EXPECT_EQ(sent[0].formFields, (Pairs{{"NewsPaperGroupId", platform::Settings::value("NewspaperGroupIdx")},
                                         {"Coupon_Idx", "1001"},
                                         {"Count", "3"},
                                         {"Price", "34.70"},
                                         {"UserAddressIdx", "501"},
                                         {"LeaveWord", "请 & 尽快=发货"}}));
    // The order id is stored as text even though it was served as the number 88.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("OrderId"), "88");
    EXPECT_EQ(CommonInstance::instance().payWayArray, nlohmann::json({"zfb"}));
    // Only "zfb" was offered, so the chooser disables the WeChat button and keeps the other
    // enabled.
    ASSERT_FALSE(form->payView_->isHidden());
    EXPECT_FALSE(form->payView_->weChatBtn->isEnabled());
    EXPECT_TRUE(form->payView_->payTreBtn->isEnabled());

    // Every confirm makes a new order, and the newest is the one confirmed later.
    app.server().handle("POST", "/api/Pay/GenerateOrders", [](const devserver::RecordedRequest&) {
        // This time the id arrives as text, and both pay ways are offered.
        return reply({{"Code", 0}, {"Data", {{"Order_Idx", "89"}, {"PayWays", {"wx", "zfb"}}, {"Price", "0.000"}}}});
    });
    form->payView_->setHidden(true);
    confirm();
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("OrderId"), "89");
    // A zero price still opens the chooser, and no pay detail is asked for.
    EXPECT_FALSE(form->payView_->isHidden()) << "0.000 is a price to pay";
    EXPECT_TRUE(receivedNothing(app.server(), "/api/Pay/GetOrderPayDetail", mark));

    // A reply without the order's id opens no chooser and keeps the stored order.
    // Nor does an id of another kind: true is no order 1.
    for (const nlohmann::json& data : {nlohmann::json{{"PayWays", {"zfb"}}, {"Price", "34.70"}}, nlohmann::json("89"),
                                       nlohmann::json{{"Order_Idx", true}, {"PayWays", {"zfb"}}, {"Price", "34.70"}}}) {
        // In turn: no Order_Idx, a bare text as Data, and an Order_Idx of true.
        SCOPED_TRACE(data.dump());
        app.server().handle("POST", "/api/Pay/GenerateOrders",
                            [data](const devserver::RecordedRequest&) { return reply({{"Code", 0}, {"Data", data}}); });
        // Hiding the chooser first means a visible chooser afterwards could only come from this
        // confirm.
        form->payView_->setHidden(true);
        confirm();
        EXPECT_EQ(platform::UserDefaults::standard().stringForKey("OrderId"), "89");
        EXPECT_TRUE(form->payView_->isHidden());
    }
}

// Runs on the fixture's own replies, then answers the payment from the client stub and follows the
// flow to the success page.
TEST_F(SubmitOrdersViewControllerTest, APaidOrderGoesFromAlipayToTheSuccessPage)
{
    auto form = open("1001");
    confirm();
    ASSERT_TRUE(app.ui().tap("payTreImg"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    // With no stored id, both sides compare as "" rather than throwing.
    const std::string orderId = platform::UserDefaults::standard().stringForKey("OrderId").value_or("");
    EXPECT_EQ(app.server().requestsTo("/api/Pay/PrePay").at(0).queryValue("OrderID"), orderId);
    ASSERT_TRUE(platform::AlipayClient::shared().answerPayment(9000));
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(1);
    auto page = std::dynamic_pointer_cast<DuzedudaZozaPayOKViewController>(app.ui().topScreen());
    ASSERT_TRUE(page);
    // Goods type 1 here; the free voucher test below expects 0.
    EXPECT_EQ(page->goodsType, 1);
    EXPECT_EQ(page->ordersModel->OrderID, orderId);
    EXPECT_TRUE(app.ui().shows("¥ 17.50"));
}

// Goods 2002 is a free voucher with no consignee or message section. Confirming it skips the
// chooser, asks for the order's pay detail, and goes on to the success page.
TEST_F(SubmitOrdersViewControllerTest, AFreeVoucherGoesStraightToTheSuccessPageOnceTheServerVouchesForIt)
{
    auto form = open("2002");
    EXPECT_EQ(rowsPerSection(*form), (std::vector<int>{3, 2, 1, 1}));
    EXPECT_FALSE(app.ui().findByClass("SubmitOrdersContactsTCell"));
    EXPECT_FALSE(app.ui().findByClass("SubmitOrdersMessageBoardTCell"));
    confirm();
    // With no message section, LeaveWord is still sent, empty.
    EXPECT_EQ(app.server().requestsTo("/api/Pay/GenerateOrders").at(0).formValue("LeaveWord"), "");
    EXPECT_TRUE(form->payView_->isHidden());
    auto detail = app.server().requestsTo("/api/Pay/GetOrderPayDetail");
    ASSERT_EQ(detail.size(), 1u);
    // The whole query is compared, so its field order, Token before OrderId, matters.
    EXPECT_EQ(detail[0].query,
              std::string("Token=") + kSampleToken + "&OrderId=" + platform::UserDefaults::standard().stringForKey("OrderId").value_or(""));
    auto page = std::dynamic_pointer_cast<DuzedudaZozaPayOKViewController>(app.ui().topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->goodsType, 0);
    // Good until the end of the 90th day after it was bought today.
    EXPECT_EQ(page->ordersModel->ValidTime,
              platform::DateFormatter("yyyy-MM-dd").stringFromDate(platform::Clock::now() + 90 * 86400.0) + " 23:59:59");

    // Only an order detail, an object, is a paid order.
    stack()->popViewControllerAnimated(false);
    // The form is back on top for the confirms below.
    app.ui().wait(1);
    // Data as a text, an array, or true: none of these is an object, so none should open the
    // success page.
    for (const nlohmann::json& data : {nlohmann::json("not an order"), nlohmann::json::array({1}), nlohmann::json(true)}) {
        SCOPED_TRACE(data.dump());
        app.server().handle("GET", "/api/Pay/GetOrderPayDetail", [data](const devserver::RecordedRequest&) {
            return reply({{"Code", 0}, {"Data", data}});
        });
        confirm();
        EXPECT_EQ(app.ui().topScreen(), form);
    }

    // A detail the server refuses is no paid order.
    app.server().handle("GET", "/api/Pay/GetOrderPayDetail", [](const devserver::RecordedRequest&) {
        // Code 10001 is refused even though Data is an order object, and its Message is shown in
        // an alert.
        return reply({{"Code", 10001}, {"Message", "订单不存在"}, {"Data", {{"OrderID", "1"}}}});
    });
    confirm();
    EXPECT_EQ(app.ui().topScreen(), form);
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "订单不存在");
}

TEST_F(SubmitOrdersViewControllerTest, ARefusedOrFailedLoadLeavesTheTableEmpty)
{
    const auto mark = markRequests(app.server());
    // Every goods request is refused with a message, and the table keeps its four empty sections.
    app.server().handle("GET", "/api/Merchant/GetSalesPromotionsDetail", [](const devserver::RecordedRequest&) {
        return reply({{"Code", 10001}, {"Message", "该商品已下架"}});
    });
    auto refused = open("1001");
    EXPECT_EQ(rowsPerSection(*refused), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "该商品已下架");
    // The alert is dismissed and its screen left before the second open, so the next checks see
    // the new screen.
    app.ui().answerAlert("确认");
    app.ui().back();

    // Dropping the connection turns the goods request into a network failure, which shows a
    // timeout alert and clears networkQueue.
    app.server().closeConnection("/api/Merchant/GetSalesPromotionsDetail");
    auto failed = open("1001");
    EXPECT_EQ(rowsPerSection(*failed), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "请求超时, 请检查网络连接");
    EXPECT_FALSE(failed->networkQueue);

    // Without the goods there is nothing to order.
    failed->handleConfirmPaymentAction(*std::make_shared<platform::Button>());
    // Calling the confirm action on the empty form shows a toast and sends no order.
    EXPECT_EQ(app.ui().toastText(), "系统错误");
    EXPECT_TRUE(receivedNothing(app.server(), "/api/Pay/GenerateOrders", mark));
}

// Addresses for any token other than T-NEW are held back 300 ms, so the old account's reply
// arrives after the new account's empty one.
TEST_F(SubmitOrdersViewControllerTest, ANewLoginDropsTheConsigneeOfTheAccountBefore)
{
    // The old account's addresses come late; the new account has none.
    app.server().handle("GET", "/api/User/QueryAddress", [](const devserver::RecordedRequest& request) {
        if (request.queryValue("Token") == "T-NEW")
            return reply({{"Code", 0}, {"Data", {{"Data", nlohmann::json::array()}}}});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return reply(addresses(2));
    });
    serveGoods(material);
    // Pushed without the fixture's show, then waited on until goods have loaded, so the address
    // request is still pending when the login changes.
    auto form = std::make_shared<Form>();
    form->setGoodsId("1001");
    stack()->pushViewController(form, false);
    ASSERT_TRUE(platform::testing::waitFor([&] { return form->goodsModel != nullptr; }));
    // The address list is open when the refresh notification arrives; the refresh must close it at
    // once.
    ASSERT_TRUE(app.ui().tap("arrow_highlighted"));
    CommonInstance::instance().userBean.loginToken = "T-NEW";
    platform::NotificationCenter::defaultCenter().post("refreshSubmitOrders");
    EXPECT_FALSE(form->isEditingAddress);
    // Two address requests in all: the first under the old token, the second under T-NEW.
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/User/QueryAddress", 2));
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(0.5);

    // The two questions leave in one turn and may reach the server in either order.
    std::vector<std::string> tokens;
    for (const auto& request : app.server().requestsTo("/api/User/QueryAddress"))
        tokens.push_back(request.queryValue("Token").value_or(""));
    // Sorted, because the two requests may arrive in either order.
    std::sort(tokens.begin(), tokens.end());
    EXPECT_EQ(tokens, (std::vector<std::string>{"T-NEW", kSampleToken}));
    EXPECT_TRUE(form->contactsModels.empty());
    EXPECT_FALSE(app.ui().shows("收货人1"));
    // The late list must not refill contactsModels, so the order goes with an empty UserAddressIdx
    // and the new token.
    confirm();
    EXPECT_EQ(app.server().requestsTo("/api/Pay/GenerateOrders").at(0).formValue("UserAddressIdx"), "");
    EXPECT_EQ(app.server().requestsTo("/api/Pay/GenerateOrders").at(0).queryValue("Token"), "T-NEW");
}

TEST_F(SubmitOrdersViewControllerTest, ANewAddressIsFetchedAndBecomesTheConsignee)
{
    serveGoods(material);
    auto form = open("1001");
    ASSERT_TRUE(app.ui().tap("arrow_highlighted"));
    // Adding an address opens a separate screen; saving it returns here.
    ASSERT_TRUE(app.ui().tap("add"));
    app.ui().wait(1);
    ASSERT_EQ(app.ui().topScreen()->className(), "DuzedudaZozaAddNewAddressViewController");
    const char* values[] = {"新收货人", "13700137000", "321000", "新地址9号"};
    const char* labels[] = {"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："};
    for (int i = 0; i < 4; ++i) {
        auto label = app.ui().find(labels[i]);
        ASSERT_TRUE(label);
        // Each label's parent row holds the input field as its second subview; at() throws if that
        // layout changes.
        app.ui().tap(label->superview()->subviews().at(1));
        app.ui().type(values[i]);
    }
    ASSERT_TRUE(app.ui().tap("保存"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(1);
    // Saving makes the form fetch addresses once more, for two requests in all.
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/User/QueryAddress", 2));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.ui().topScreen(), form);
    EXPECT_EQ(app.server().requestsTo("/api/User/QueryAddress").size(), 2u);
    EXPECT_EQ(rowsPerSection(*form).size(), 6u);
    // The new address becomes the consignee, and the list then holds three.
    EXPECT_EQ(platform::json::textValue(form->contactModel->Name), "新收货人");
    EXPECT_EQ(form->contactsModels.size(), 3u);
}
