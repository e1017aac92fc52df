/*
 * Drives the order detail screen against scripted server replies and checks what it shows, what it
 * asks the server and what it reports to its delegate. Each test opens a detail through open(),
 * which builds the listed model and attaches DetailReports as delegate, so every report lands in
 * reports->seen in the order it was made. serveOrder sets the detail reply for the details opened
 * after it. rowsOf and buttonOf read the table's row counts and the header button of section 2.
 * tapStateButton scrolls before tapping so that header is laid out. RefundAnswerTest reuses the
 * same helpers with a server fault installed before the refund is sent.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonInstance.h"
#include "mall/DuzedudaZozaCommentViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "orders/DuzedudaZozaOrdersDetailViewController.h"
#include "orders/DuzedudaZozaOrdersDetailViewControllerDelegate.h"
#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/OrdersDetailSectionHeaderView.h"
#include "orders/payView.h"
#include "platform/clients/AlipayClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "tests/orders/OrderScreenFixture.h"
#include "tests/server/IdleConnections.h"
#include "tests/server/ServerArrivals.h"

namespace {

using Detail = DuzedudaZozaOrdersDetailViewController;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

// What the detail tells the list, in the order it tells it.
class DetailReports : public DuzedudaZozaOrdersDetailViewControllerDelegate {
public:
    // Writes each payment report as one string, e.g. paid false and commented true gives "payment
    // - commented", so a test can compare the whole sequence with one vector.
    void passTheStateOfPayment(bool paid, bool commented, const std::shared_ptr<OrdersClassifyModel>&) override
    {
        seen.push_back(std::string("payment ") + (paid ? "paid" : "-") + (commented ? " commented" : ""));
    }
    // A false flag is written as "-" rather than dropped, so a report with a false flag still
    // shows up in the sequence.
    void passTheStateOfNonPaymentStateChanged(bool closed) override { seen.push_back(closed ? "closed" : "-"); }
    void passTheStateOfUnusedStateChanged(bool asked) override { seen.push_back(asked ? "refund" : "-"); }
    // Tests compare this against an exact list, so both order and duplicates count.
    std::vector<std::string> seen;
};

// The same reports object is given to every detail a test opens, so seen collects reports from all
// of them within one test.
class OrdersDetailViewControllerTest : public OrderScreenFixture {
protected:
    // Opens the detail of an order of the stand-in server, as the list does.
    std::shared_ptr<Detail> open(const std::string& orderId)
    {
        auto detail = std::make_shared<Detail>();
        // The model carries only OrderID, as the list hands it over; everything else must come
        // from the detail request.
        auto listed = std::make_shared<OrdersClassifyModel>();
        listed->initWithDictionary({{"OrderID", orderId}});
        detail->model = listed;
        detail->orderId = orderId;
        detail->delegate = reports;
        show(detail);
        return detail;
    }

    // Serves one order as the detail reply, whatever is asked.
    void serveOrder(const nlohmann::json& order)
    {
        // The handler ignores the request and wraps order under Data with Code 0; the table test
        // calls this once per case and expects each new detail to show that case's order.
        app.server().handle("GET", "/api/Pay/GetOrderPayDetail", [order](const devserver::RecordedRequest&) {
            return devserver::Reply{200, nlohmann::json({{"Code", 0}, {"Data", order}}).dump()};
        });
    }

    // One entry per section, e.g. {7, 4, 1}; the failure cases expect {0, 0, 0}, so the three
    // sections remain even when no order is loaded.
    static std::vector<int> rowsOf(Detail& detail)
    {
        std::vector<int> rows;
        for (int s = 0; s < detail.tableView->numberOfSections(); ++s)
            rows.push_back(detail.tableView->numberOfRowsInSection(s));
        return rows;
    }

    // The state button's title, or "none" when the last section has no button.
    static std::string buttonOf(Detail& detail)
    {
        // Asks the controller for the header of section 2 directly, so it works whether or not the
        // section is visible; a header of another type gives "none", and a button without a Normal
        // title gives "".
        auto header = std::dynamic_pointer_cast<OrdersDetailSectionHeaderView>(
            detail.viewForHeaderInSection(*detail.tableView, 2));
        return header ? header->payButton->title(platform::ControlState::Normal).value_or("") : "none";
    }

    // Brings the last section into view, as a person scrolls down to it, and taps its button.
    bool tapStateButton(Detail& detail, const std::string& title)
    {
        // Section 2 is scrolled to the bottom without animation, so its header exists before the
        // tap searches for the title.
        detail.tableView->scrollToRowAtIndexPath({2, 0}, platform::TableViewScrollPosition::Bottom, false);
        // Returns false when no visible control has that title, and the tests assert on it.
        return app.ui().tap(title);
    }

    std::shared_ptr<DetailReports> reports = std::make_shared<DetailReports>();
};

} // namespace

TEST_F(OrdersDetailViewControllerTest, SectionsAndTheStateButtonFollowTheKindAndState)
{
    // rows is the expected row count per section; button is the expected header title, or "none"
    // when the header has no button.
    struct Case {
        int orderType;
        int status;
        std::string price;
        std::vector<int> rows;
        std::string button;
    };
    // At the same status the two kinds differ in the first section, e.g. unpaid gives 5 rows for
    // kind 0 and 10 for kind 1, and kind 0 status 4 or kind 1 status 1 leaves it empty; the second
    // section has 4 rows for kind 0 at statuses 1, -2 and -4, and 2 otherwise.
    const Case cases[] = {
        {0, 1, "29.90", {7, 4, 1}, "申请退款"},
        {0, 0, "29.90", {5, 2, 1}, "付 款"},
        {0, 2, "29.90", {7, 2, 1}, "评 论"},
        {0, 3, "29.90", {7, 2, 1}, "已评论"},
        {0, -2, "29.90", {7, 4, 1}, "退款处理中......"},
        {0, -3, "29.90", {7, 2, 1}, "已退款"},
        {0, -4, "29.90", {7, 4, 1}, "拒绝退款"},
        {0, -1, "29.90", {5, 2, 1}, "none"},
        {0, 4, "29.90", {0, 2, 1}, "none"},
        {1, 0, "30.00", {10, 2, 1}, "付 款"},
        {1, 1, "30.00", {0, 2, 1}, "申请退款"},
        {1, 2, "30.00", {12, 2, 1}, "评 论"},
        {1, -1, "30.00", {10, 2, 1}, "none"},
    };
    for (const auto& c : cases) {
        // Labels a failure with its kind and status, since every case runs in one test.
        SCOPED_TRACE(std::to_string(c.orderType) + " " + std::to_string(c.status));
        // Every case uses order 7, so each detail must show the reply set by its own serveOrder
        // call.
        serveOrder({{"OrderID", "7"}, {"OrderType", c.orderType}, {"OrderStatus", c.status}, {"Price", c.price}});
        auto detail = open("7");
        EXPECT_EQ(rowsOf(*detail), c.rows);
        EXPECT_EQ(buttonOf(*detail), c.button);
        // Popping the detail before the next case keeps only one detail on the stack at a time.
        stack()->popViewControllerAnimated(false);
    }
}

TEST_F(OrdersDetailViewControllerTest, AsksForTheOrderAndShowsItsRows)
{
    // Without serveOrder, the reply for 31002 comes from the server's default handling, which the
    // card number, payment way and time below belong to.
    auto detail = open("31002");
    auto asked = app.server().requestsTo("/api/Pay/GetOrderPayDetail");
    ASSERT_EQ(asked.size(), 1u);
    // The query must hold exactly these three pairs in this order, the last read from the
    // NewspaperGroupIdx setting.
    EXPECT_EQ(asked[0].query, std::string("OrderId=31002&Token=") + kSampleToken +
                                  "&NewsPaperGroupId=" + platform::Settings::value("NewspaperGroupIdx"));
    // The trailing space is part of the expected text: the number is shown in groups of four, each
    // followed by a space.
    EXPECT_TRUE(app.ui().shows("8866 2026 1209 0210 "));
    EXPECT_TRUE(app.ui().shows("支付宝支付"));
    EXPECT_TRUE(app.ui().shows("2026-12-09 15:41:27"));

    // The order number row tells the number again; the goods and shop rows open their pages.
    detail->didSelectRowAtIndexPath(*detail->tableView, {1, 2});
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->title(), "订单号");
    EXPECT_EQ(app.ui().alert()->message(), "QM20261209031002");
    app.ui().answerAlert("确认");
    // Section 0 row 0 pushes the goods page with the goods id, title and sourceType 1 taken from
    // the order.
    detail->didSelectRowAtIndexPath(*detail->tableView, {0, 0});
    auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(stack()->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->goodsId, "2001");
    EXPECT_EQ(goods->goodsTitle, "云雾茶庄双人品茗券");
    EXPECT_EQ(goods->sourceType, 1);
    // Popping returns to the detail so the next selection acts on it.
    stack()->popViewControllerAnimated(false);
    // Section 0 row 1 pushes the shop page instead.
    detail->didSelectRowAtIndexPath(*detail->tableView, {0, 1});
    auto shop = std::dynamic_pointer_cast<DuzedudaZozaShopsDetailViewController>(stack()->topViewController());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->shopsId, "302");
    EXPECT_EQ(shop->shopsName, "云雾茶庄");
}

TEST_F(OrdersDetailViewControllerTest, ABlankNoticeReadsAsNoNotice)
{
    // A Notice made only of spaces must count as absent, so the fallback text is shown instead of
    // a blank.
    serveOrder({{"OrderID", "7"}, {"OrderType", 0}, {"OrderStatus", 1}, {"Notice", "  "}});
    open("7");
    EXPECT_TRUE(app.ui().shows("消费须知：\n暂无消费须知"));
}

TEST_F(OrdersDetailViewControllerTest, PaysAnUnpaidOrderAndOpensTheSuccessPage)
{
    auto detail = open("31001");
    // A leftover value is stored first, so the check after the tap proves the tap overwrote it.
    platform::UserDefaults::standard().setString("OrderId", "stale");
    ASSERT_TRUE(tapStateButton(*detail, "付 款"));
    // The confirmation asks about this order, so it is stored before the chooser shows.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("OrderId"), "31001");
    // The tap also fills the shared payWayArray with the methods offered for this order.
    EXPECT_EQ(CommonInstance::instance().payWayArray, nlohmann::json({"wx", "zfb"}));
    ASSERT_FALSE(detail->payView_->isHidden());
    // Tapping the Alipay image sends the prepayment, which must carry this order's id.
    ASSERT_TRUE(app.ui().tap("payTreImg"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.server().requestsTo("/api/Pay/PrePay").at(0).queryValue("OrderID"), "31001");
    // After the wallet answers with 9000, the detail sends its confirmation, and half a second
    // later the success page is on top.
    ASSERT_TRUE(platform::AlipayClient::shared().answerPayment(9000));
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(0.5);

    auto page = std::dynamic_pointer_cast<DuzedudaZozaPayOKViewController>(stack()->topViewController());
    ASSERT_TRUE(page);
    // The success page is given goodsType 1 and shows the order's name and number.
    EXPECT_EQ(page->goodsType, 1);
    EXPECT_TRUE(app.ui().shows("霁川山茶油礼盒"));
    EXPECT_TRUE(app.ui().shows("QM20261210031001"));

    // The list hears of the payment when the detail is left.
    EXPECT_TRUE(reports->seen.empty());
    stack()->popViewControllerAnimated(false);
    stack()->popViewControllerAnimated(false);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"payment paid"}));
}

TEST_F(OrdersDetailViewControllerTest, ARefusedPrepaymentClosesTheOrderAtOnce)
{
    // Every prepayment is refused with code 10001, and its message must be shown unchanged.
    app.server().handle("POST", "/api/Pay/PrePay", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Code":10001,"Message":"订单已超时关闭"})"};
    });
    auto detail = open("31004");
    ASSERT_TRUE(tapStateButton(*detail, "付 款"));
    ASSERT_TRUE(app.ui().tap("payTreImg"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "订单已超时关闭");
    // Dismissing the alert closes the order on screen: the list hears "closed", the button
    // disappears and the state text changes.
    app.ui().answerAlert(0);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(buttonOf(*detail), "none");
    EXPECT_TRUE(app.ui().shows("已关闭"));
}

TEST_F(OrdersDetailViewControllerTest, ARefundIsAskedOnlyOnConfirmAndARefusalSaysWhy)
{
    // mark records where the request log stood, so receivedNothing only looks at requests made
    // after it.
    const auto mark = markRequests(app.server());
    auto detail = open("31002");
    ASSERT_TRUE(tapStateButton(*detail, "申请退款"));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "您确定要退款吗");
    // Cancelling must send nothing; waitForRequests lets any stray request arrive before the
    // check.
    app.ui().answerAlert("取消");
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_TRUE(receivedNothing(app.server(), "/api/Pay/Order/Refund", mark));

    ASSERT_TRUE(tapStateButton(*detail, "申请退款"));
    app.ui().answerAlert("确认");
    ASSERT_TRUE(platform::testing::waitForRequests());
    auto asked = app.server().requestsTo("/api/Pay/Order/Refund");
    ASSERT_EQ(asked.size(), 1u);
    // The refund carries only the order id and token, without the newspaper group that the detail
    // request carries.
    EXPECT_EQ(asked[0].query, std::string("OrderId=31002&Token=") + kSampleToken);
    // The order shows its refund under way without being asked for again.
    EXPECT_EQ(buttonOf(*detail), "退款处理中......");
    EXPECT_TRUE(app.ui().shows("退款中"));
    // Still one detail request, so the new state comes from the refund reply and not from asking
    // for the order again.
    EXPECT_EQ(app.server().requestsTo("/api/Pay/GetOrderPayDetail").size(), 1u);
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"refund"}));
    stack()->popViewControllerAnimated(false);

    // From here every refund is refused, with Code given as a string; the message must still be
    // shown.
    app.server().handle("GET", "/api/Pay/Order/Refund", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Code":"20001","Message":"该券已核销，不能退款"})"};
    });
    auto refused = open("31009");
    ASSERT_TRUE(tapStateButton(*refused, "申请退款"));
    app.ui().answerAlert("确认");
    ASSERT_TRUE(platform::testing::waitForRequests());
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "该券已核销，不能退款");
    // After a refusal the button keeps its title, so the refund can be asked for again.
    EXPECT_EQ(buttonOf(*refused), "申请退款");
}

namespace {

// The refund reaches the server, which makes it, and what comes back tells
// nothing of it.
struct RefundAnswer {
    const char* name;
    // Applied to the server after the detail has loaded, so only the refund's answer is changed.
    std::function<void(devserver::DevServer&)> fault;
};

// Lets gtest print a case by its name instead of by the bytes of the std::function.
void PrintTo(const RefundAnswer& answer, std::ostream* out)
{
    *out << answer.name;
}

// A refund's answer as the server sent it, with another status and body.
std::function<void(devserver::DevServer&)> refundAnsweredBy(int status, std::string body)
{
    // status and body are captured by value, so the returned lambdas stay valid after
    // refundAnsweredBy returns.
    return [status, body](devserver::DevServer& server) {
        server.steer("/api/Pay/Order/Refund", [status, body](const devserver::RecordedRequest&, devserver::Reply& reply) {
            // Overwrites the reply with the given status and body and an HTML content type.
            reply = devserver::Reply{status, body, "text/html; charset=utf-8", {}};
            return devserver::DevServer::Steer{};
        });
    };
}

// Combines the detail helpers with one RefundAnswer parameter per instance listed below.
class RefundAnswerTest : public OrdersDetailViewControllerTest, public ::testing::WithParamInterface<RefundAnswer> {};

} // namespace

// The empty prefix and the name generator give the instances the names Lost, GatewayTimeOutPage
// and PageThatIsNotJson.
INSTANTIATE_TEST_SUITE_P(
    , RefundAnswerTest,
    ::testing::Values(
        RefundAnswer{"Lost", [](devserver::DevServer& server) { server.loseAnswer("/api/Pay/Order/Refund"); }},
        RefundAnswer{"GatewayTimeOutPage",
                     refundAnsweredBy(504, "<html><body><h1>504 Gateway Time-out</h1></body></html>")},
        RefundAnswer{"PageThatIsNotJson", refundAnsweredBy(200, "<html><body>系统维护中</body></html>")}),
    [](const ::testing::TestParamInfo<RefundAnswer>& info) { return std::string(info.param.name); });

TEST_P(RefundAnswerTest, AnAnswerThatTellsNothingLeavesTheRefundSentOnceAndTheOrderShowsWhatTheServerHolds)
{
    auto detail = open("31002");
    // The app holds idle connections to the server, which libcurl would send
    // the refund again on when one ends with nothing.
    GetParam().fault(app.server());
    // With idle connections left open, a resend by the client would reach the server and raise the
    // count checked below.
    ASSERT_TRUE(platform::testing::leaveIdleConnections(app.server()));
    ASSERT_TRUE(tapStateButton(*detail, "申请退款"));
    app.ui().answerAlert("确认");
    ASSERT_TRUE(platform::testing::waitForRequests());
    // The extra wait gives any resend or follow-up request time to arrive before counting.
    app.ui().wait(0.5);

    // Exactly one refund reached the server, whichever fault was chosen.
    EXPECT_EQ(app.server().requestCount("/api/Pay/Order/Refund"), 1u);
    ASSERT_TRUE(app.ui().alert());
    // Every fault gives the same timeout message and never the refusal text.
    EXPECT_EQ(app.ui().alert()->message(), "请求超时, 请检查网络连接");
    EXPECT_FALSE(app.ui().shows("该订单当前不能退款"));
    // The order was asked again, and shows the refund the server made; the
    // list was told to ask for its orders again.
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/GetOrderPayDetail", 2));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.server().requestsTo("/api/Pay/GetOrderPayDetail").size(), 2u);
    EXPECT_EQ(buttonOf(*detail), "退款处理中......");
    // The list still hears exactly one refund report.
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"refund"}));
}

TEST_F(OrdersDetailViewControllerTest, ACommentFromTheHeaderMarksTheOrderCommented)
{
    auto detail = open("31003");
    ASSERT_TRUE(tapStateButton(*detail, "评 论"));
    app.ui().wait(0.5);
    auto comment = std::dynamic_pointer_cast<DuzedudaZozaCommentViewController>(stack()->topViewController());
    ASSERT_TRUE(comment);
    // The comment page is given the ids and name that the detail read from order 31003, plus the
    // order id.
    EXPECT_EQ(comment->commentID, "1002");
    EXPECT_EQ(comment->commentType, "2");
    EXPECT_EQ(comment->shopsName, "高山云雾绿茶");
    EXPECT_EQ(comment->orderID, "31003");

    // The success notice is posted while the comment page is on top; the header already shows the
    // commented title once that page is popped.
    platform::NotificationCenter::defaultCenter().post(DuzedudaZozaCommentViewController::kCommentSucceedNotification);
    stack()->popViewControllerAnimated(false);
    EXPECT_EQ(buttonOf(*detail), "已评论");
    stack()->popViewControllerAnimated(false);
    // Leaving the detail sends a payment report with paid false and commented true.
    EXPECT_EQ(reports->seen, (std::vector<std::string>{"payment - commented"}));
}

TEST_F(OrdersDetailViewControllerTest, FailuresAndRefusalsOfTheDetailLeaveItEmpty)
{
    struct Case {
        std::string body;
        std::string alert;
    };
    // Covers a refusal, an ended session, a non-numeric Code, a body that is not JSON and accepted
    // replies with no order object; only the first two raise an alert.
    const Case cases[] = {
        {R"({"Code":10001,"Message":"订单不存在"})", "订单不存在"},
        {R"({"Code":40001,"Message":"x"})", "账号已在其他设备登陆，请重新登陆"},
        {R"({"Code":"OK","Data":{"OrderType":1}})", ""},
        {"<html>", ""},
        // An accepted reply that carries no order shows no empty one.
        {R"({"Code":0})", ""},
        {R"({"Code":0,"Data":null})", ""},
        {R"({"Code":"0","Data":["31002"]})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        app.server().handle("GET", "/api/Pay/GetOrderPayDetail",
                            [c](const devserver::RecordedRequest&) { return devserver::Reply{200, c.body}; });
        auto detail = open("7");
        EXPECT_EQ(rowsOf(*detail), (std::vector<int>{0, 0, 0}));
        // When there is no alert the message compares as "", which matches the empty expected
        // value.
        EXPECT_EQ(app.ui().alert() ? app.ui().alert()->message() : "", c.alert);
        // Answering clears the alert so the next case starts without one.
        if (app.ui().alert())
            app.ui().answerAlert(0);
        stack()->popViewControllerAnimated(false);
    }
    // Last, the connection is dropped without a reply, which must give the timeout alert.
    app.server().closeConnection("/api/Pay/GetOrderPayDetail");
    open("7");
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "请求超时, 请检查网络连接");
}
