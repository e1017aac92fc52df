/*
 * Tests the orders list screen against the sample server: its four segments, the dots that mark
 * segments with pending orders, paging, and the actions started from its rows. Each test opens the
 * list on the visible stack through the fixture and then works it by taps and pulls, or by calling
 * its methods where the progress overlay would block a tap. Server handlers replace the sample
 * replies to script slow, refused, empty or late pages, and settle() waits for answers, moves the
 * clock and waits again. Assertions read the table rows through listOf for the selected segment,
 * the dots through their view tags, and the count of list requests. A last group checks one reused
 * row cell across every order state.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "mall/DuzedudaZozaCommentViewController.h"
#include "orders/DuzedudaZozaOrdersDetailViewController.h"
#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/OrdersClassifyCell.h"
#include "orders/OrdersClassifyCellDelegate.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/OrdersClassifyTViewController.h"
#include "orders/payView.h"
#include "platform/clients/AlipayClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/graphics/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/orders/OrderScreenFixture.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/Gate.h"

namespace {

using Orders = OrdersClassifyTViewController;

// Wraps a JSON body as a status-200 reply with the body as its text.
devserver::Reply ordersReply(const nlohmann::json& body)
{
    return devserver::Reply{200, body.dump()};
}

// A page of `count` orders named "订单<first>" onwards, in the given state.
nlohmann::json orderPage(int first, int count, int status = 0)
{
    // For example, orderPage(1, 3, 1) yields 订单1 to 订单3, all in state 1.
    nlohmann::json orders = nlohmann::json::array();
    for (int i = first; i < first + count; ++i)
        orders.push_back({{"OrderID", std::to_string(i)}, {"OrderName", "订单" + std::to_string(i)},
                          {"OrderStatus", status}, {"OrderType", 0}, {"Price", "1.00"}, {"Count", 1}});
    // Every count is zero, so a 全部 reply built here would clear the dots, and the orders sit under
    // Data.Data as the list reads them.
    return {{"Code", 0},
            {"Data", {{"PayWays", {"zfb"}}, {"UnpaidCount", 0}, {"NotUsedCount", 0}, {"UnCommentCount", 0}, {"Data", orders}}}};
}

// Records each option press as "status@row", e.g. "0@3" for an unpaid order at row 3.
class RowPresses : public OrdersClassifyCellDelegate {
public:
    void optionAction(int orderStatus, const platform::IndexPath& at) override
    {
        seen.push_back(std::to_string(orderStatus) + "@" + std::to_string(at.row));
    }
    std::vector<std::string> seen;
};

// What a row shows of its order: the state text, the use text, the voucher
// code and the option button, each only when shown.
std::string orderRowShows(const OrdersClassifyCell& cell)
{
    std::string shows;
    // Parts are joined with " | ", and a disabled option button gets " (off)". A closed order, for
    // instance, shows "已关闭 | 付  款 (off)".
    auto add = [&shows](const std::string& part) { shows += (shows.empty() ? "" : " | ") + part; };
    if (!cell.tradeStatus->isHidden())
        add(cell.tradeStatus->text());
    if (!cell.useStatusLabel->isHidden())
        add(cell.useStatusLabel->text());
    if (!cell.couponLabel->isHidden())
        add(cell.couponLabel->text());
    if (!cell.optionButton->isHidden())
        add(cell.optionButton->title(platform::ControlState::Normal).value_or("")
            + (cell.optionButton->isEnabled() ? "" : " (off)"));
    return shows;
}

// The texts and the button of a row that a person reads, each as drawn in the
// row with nothing else of the row in front of it: false when one covers another.
bool orderRowDrawsEachPartUncovered(OrdersClassifyCell& cell)
{
    const std::vector<std::shared_ptr<platform::View>> parts = {cell.nameLabel, cell.priceLabel, cell.tradeStatus,
                                                                cell.useStatusLabel, cell.optionButton, cell.couponLabel};
    // The cell is laid out at a fixed 375 × 75 and rendered at scale 2, so each point of a part's
    // box covers two pixels per side in the images.
    cell.setFrame({0, 0, 375, 75});
    cell.layoutIfNeeded();
    auto whole = platform::ViewRenderer::image(cell, 2);
    for (const auto& part : parts) {
        // The coupon label is not checked on its own, but it is still hidden while each other part
        // is drawn alone.
        if (part->isHidden() || part == cell.couponLabel)
            continue;
        // The hidden states are saved before hiding every other part and restored right after the
        // lone render, so each part is drawn alone and the next part sees the cell as it was.
        std::vector<bool> hidden;
        for (const auto& other : parts) {
            hidden.push_back(other->isHidden());
            if (other != part)
                other->setHidden(true);
        }
        auto alone = platform::ViewRenderer::image(cell, 2);
        for (std::size_t i = 0; i < parts.size(); ++i)
            parts[i]->setHidden(hidden[i]);
        // The part's bounds are converted into the cell's coordinates, then scaled by 2 to pixels.
        // Any pixel that differs between the whole row and the lone part means another part draws
        // over it.
        const platform::Rect box = part->convertRectTo(part->bounds(), &cell);
        for (int y = static_cast<int>(box.y * 2); y < static_cast<int>(box.maxY() * 2); ++y)
            for (int x = static_cast<int>(box.x * 2); x < static_cast<int>(box.maxX() * 2); ++x)
                if (whole->pixelAt(x, y) != alone->pixelAt(x, y)) {
                    ADD_FAILURE() << "something lies over the " << part->className() << " at (" << x / 2 << ","
                                  << y / 2 << ")";
                    return false;
                }
    }
    return true;
}

class OrdersClassifyTViewControllerTest : public OrderScreenFixture {
protected:
    // Pushes a new list and waits until its first requests are answered.
    std::shared_ptr<Orders> open()
    {
        auto list = std::make_shared<Orders>();
        show(list);
        return list;
    }

    // The names of the orders the list shows, top first.
    static std::vector<std::string> namesOf(Orders& list)
    {
        std::vector<std::string> names;
        auto& table = *list.usingTableView;
        // Rows are read from the list of the selected segment, so the names follow the segment the
        // table shows.
        for (int r = 0; r < table.numberOfRowsInSection(0); ++r)
            names.push_back(platform::json::textValue(list.listOf(list.segment->selectedSegmentIndex()).at(r)->OrderName));
        return names;
    }

    // Which of the three dots show, as "1 0 1".
    static std::string dotsOf(Orders& list)
    {
        std::string dots;
        for (int i = 0; i < 3; ++i)
            dots += std::string(i ? " " : "") + (list.segment->viewWithTag(Orders::kFirstDotTag + i)->isHidden() ? "0" : "1");
        return dots;
    }

    std::size_t listRequests() { return app.server().requestCount("/api/Pay/QueryUserOrders"); }

    void settle()
    {
        ASSERT_TRUE(platform::testing::waitForRequests());
        // 1.1 seconds lets timed steps such as a refresh strip sliding back finish.
        app.ui().wait(1.1);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        ASSERT_TRUE(platform::testing::waitForRequests());
    }
};

} // namespace

TEST_F(OrdersClassifyTViewControllerTest, EachSegmentAsksByItsTypeAndTheDotsFollowTheAllReply)
{
    auto list = open();
    auto asked = app.server().requestsTo("/api/Pay/QueryUserOrders");
    // The first load asks once, for Type=0, page 1 and 20 per page, with the signed-in token and
    // the configured group.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query, std::string("Token=") + kSampleToken + "&NewspaperGroupIdx=" +
                                  platform::Settings::value("NewspaperGroupIdx") + "&Type=0&Page=1&PageSize=20");
    EXPECT_EQ(namesOf(*list).size(), 9u);
    EXPECT_EQ(dotsOf(*list), "1 1 1");
    // The table keeps its place under the segments, with no inset for the bars
    // above (at most its refresh header's, held open while the list loads).
    EXPECT_EQ(list->usingTableView->frame().y, 107);
    EXPECT_LT(list->usingTableView->contentInset().top, 64);

    struct Case {
        std::string segment;
        std::string type;
        std::vector<std::string> names;
        std::string dots; // right after the tap, before the reply
    };
    // Tapping a segment hides its own dot right away: after 未付款 only the first dot is off, and by
    // 未评论 all three are off. The replies of these segments leave the dots as they are. Types map
    // as 未付款 -1, 未使用 1 and 未评论 2, and 全部 asks for 0.
    const Case cases[] = {
        {"未付款", "-1", {"霁川山茶油礼盒", "云雾茶庄双人品茗券"}, "0 1 1"},
        {"未使用", "1", {"云雾茶庄双人品茗券", "云雾茶庄双人品茗券"}, "0 0 1"},
        {"未评论", "2", {"高山云雾绿茶"}, "0 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        ASSERT_TRUE(app.ui().tap(c.segment));
        EXPECT_EQ(dotsOf(*list), c.dots);
        settle();
        // The request is found by its Type rather than by position, and then the latest request is
        // checked to carry the same Type.
        ASSERT_TRUE(platform::testing::receivedRequest(
            app.server(), "/api/Pay/QueryUserOrders",
            [type = std::string(c.type)](const devserver::RecordedRequest& r) { return r.queryValue("Type") == type; },
            std::string("Type ") + c.type));
        EXPECT_EQ(app.server().requestsTo("/api/Pay/QueryUserOrders").back().queryValue("Type"), c.type);
        EXPECT_EQ(namesOf(*list), c.names);
        // Only a reply of the 全部 list sets the dots.
        EXPECT_EQ(dotsOf(*list), c.dots);
    }
    ASSERT_TRUE(app.ui().tap("全部"));
    settle();
    EXPECT_EQ(dotsOf(*list), "1 1 1");

    // A reply without Data clears the counts and the dots and keeps the list.
    app.server().handle("GET", "/api/Pay/QueryUserOrders",
                        [](const devserver::RecordedRequest&) { return ordersReply({{"Code", 0}, {"Data", nullptr}}); });
    // After the handler is replaced, a pull-down asks for 全部 again, and its null Data must clear
    // the dots without emptying the nine rows.
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_EQ(dotsOf(*list), "0 0 0");
    EXPECT_EQ(namesOf(*list).size(), 9u);
}

TEST_F(OrdersClassifyTViewControllerTest, RepliesFillOnlyTheSegmentAndLoadTheyAskedFor)
{
    // The 全部 list answers slowly; the 未付款 list at once.
    app.server().handle("GET", "/api/Pay/QueryUserOrders", [](const devserver::RecordedRequest& request) {
        if (request.queryValue("Type") == "0") {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return ordersReply(orderPage(1, 3, 1));
        }
        return ordersReply(orderPage(100, 1, 0));
    });
    // The progress overlay keeps a finger off the list while it loads, so the
    // screen is worked directly here, as its controls would.
    auto list = std::make_shared<Orders>();
    stack()->pushViewController(list, false);
    list->segment->setSelectedSegmentIndex(1);
    list->segmentValueChanged();
    settle();
    // The slow 全部 page lands in segment 0's list, three orders, and not in the 未付款 list the table
    // shows.
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"订单100"}));
    EXPECT_EQ(list->listOf(0).size(), 3u);
    ASSERT_TRUE(app.ui().tap("全部"));
    settle();
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"订单1", "订单2", "订单3"}));

    // A second page still on its way when the list is pulled down again is
    // dropped. It is held at the server's door, and comes in only after the
    // pages asked for below, as one already on the wire may.
    app.server().handle("GET", "/api/Pay/QueryUserOrders", [](const devserver::RecordedRequest& request) {
        if (request.queryValue("Page") == "2")
            return ordersReply(orderPage(21, 1));
        return ordersReply(orderPage(1, 20));
    });
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_EQ(namesOf(*list).size(), 20u);
    auto late = std::make_shared<Gate>();
    // Only the first page-2 request is held at the gate, and the exchange makes the check pass
    // just once. The gate's reached() shows the request is in flight before the list is pulled
    // down again.
    app.server().holdArrivals("/api/Pay/QueryUserOrders", [late, first = std::make_shared<std::atomic<bool>>(true)](
                                                              const devserver::RecordedRequest& request) {
        if (request.queryValue("Page") == "2" && first->exchange(false))
            late->pass();
    });
    list->paging()->pullUp();
    ASSERT_TRUE(platform::testing::waitFor([&] { return late->reached(); }));
    // This pull-down starts over from page 1 while the held page 2 is still outstanding, so the
    // stale page must not be appended.
    list->paging()->pullDown();
    settle();
    EXPECT_EQ(namesOf(*list).size(), 20u);
    // Pulling up past the end asks for the next page each time and keeps the list.
    app.server().handle("GET", "/api/Pay/QueryUserOrders",
                        [](const devserver::RecordedRequest&) { return ordersReply(orderPage(1, 0)); });
    // Requests held at the gate are counted only once they pass, so asked excludes the held page
    // 2. Each pull-up adds one, and opening the gate adds the third.
    const auto asked = app.server().requestCount("/api/Pay/QueryUserOrders");
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/QueryUserOrders", asked + 1));
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/QueryUserOrders", asked + 2));
    late->open();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/QueryUserOrders", asked + 3));
    // The page the last pull-up asked for is found by its number, not as the
    // server's latest, which is the dropped page 2.
    EXPECT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/QueryUserOrders",
                                                    platform::testing::asking("Page", "3"), "Page 3", 1));
    // Empty pages and the late page 2 both leave the 20 rows from the last pull-down.
    EXPECT_EQ(namesOf(*list).size(), 20u);
}

TEST_F(OrdersClassifyTViewControllerTest, EveryRowActsOnTheOrderItShowsAfterARefusedSwitch)
{
    // 全部 holds 订单1..3; 未付款 holds 订单2 and 订单1, and refuses when asked again.
    auto unpaidAsked = std::make_shared<std::atomic<int>>(0);
    // The first 未付款 reply lists 订单2 before 订单1, the reverse of 全部, so a row that acted on the 全部
    // list at its own index would name the wrong order. Later 未付款 requests are refused with code
    // 10001.
    app.server().handle("GET", "/api/Pay/QueryUserOrders", [unpaidAsked](const devserver::RecordedRequest& request) {
        if (request.queryValue("Type") != "-1")
            return ordersReply(orderPage(1, 3));
        if ((*unpaidAsked)++ > 0)
            return ordersReply({{"Code", 10001}, {"Message", "稍后再试"}});
        auto page = orderPage(2, 1);
        page["Data"]["Data"].push_back(orderPage(1, 1)["Data"]["Data"][0]);
        return ordersReply(page);
    });
    auto list = open();
    // The second 未付款 is refused, so the table keeps the two rows from the first 未付款 reply, and
    // those rows must still act on their own orders.
    for (const char* tab : {"未付款", "全部", "未付款"}) {
        ASSERT_TRUE(app.ui().tap(tab));
        settle();
    }
    auto& table = *list->usingTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        auto cell = std::dynamic_pointer_cast<OrdersClassifyCell>(table.cellForRowAtIndexPath({0, r}));
        ASSERT_TRUE(cell);
        const std::string shown = cell->nameLabel->text();
        // OrderId is set to a stale value before each tap, so the check shows that the tap itself
        // wrote the order of the row tapped.
        platform::UserDefaults::standard().setString("OrderId", "stale");
        ASSERT_TRUE(app.ui().tap(cell->optionButton));
        EXPECT_EQ("订单" + platform::UserDefaults::standard().stringForKey("OrderId").value_or(""), shown);
        // The pay view is hidden again so the next row's button can be tapped.
        list->payView_->setHidden(true);
    }
    auto cell = std::dynamic_pointer_cast<OrdersClassifyCell>(table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app.ui().tap(cell->nameLabel));
    auto detail = std::dynamic_pointer_cast<DuzedudaZozaOrdersDetailViewController>(stack()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ("订单" + detail->orderId, cell->nameLabel->text());
}

TEST_F(OrdersClassifyTViewControllerTest, PaysFromARowAndShowsTheOrderThatWasPaid)
{
    auto list = open();
    ASSERT_TRUE(app.ui().tap("未付款"));
    settle();
    platform::UserDefaults::standard().setString("OrderId", "stale");
    // The second unpaid order: a voucher.
    ASSERT_TRUE(app.ui().tap(app.ui().findAll("付  款").at(1)));
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("OrderId"), "31004");
    EXPECT_EQ(CommonInstance::instance().payWayArray, nlohmann::json({"wx", "zfb"}));
    ASSERT_FALSE(list->payView_->isHidden());
    ASSERT_TRUE(app.ui().tap("payTreImg"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.server().requestsTo("/api/Pay/PrePay").at(0).queryValue("OrderID"), "31004");

    // The list reloads meanwhile and no longer holds the order at that row.
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    // 9000 is the result code passed to the payment client's answer, and the paid page is expected
    // to follow it.
    ASSERT_TRUE(platform::AlipayClient::shared().answerPayment(9000));
    ASSERT_TRUE(platform::testing::waitForRequests());
    app.ui().wait(0.5);
    auto page = std::dynamic_pointer_cast<DuzedudaZozaPayOKViewController>(stack()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->goodsType, 0);
    EXPECT_EQ(platform::json::textValue(page->ordersModel->OrderNo), "QM20261128031004");
    EXPECT_TRUE(app.ui().shows("云雾茶庄双人品茗券"));
}

TEST_F(OrdersClassifyTViewControllerTest, ARefusedPrepaymentReloadsTheUnpaidOrders)
{
    app.server().handle("POST", "/api/Pay/PrePay", [](const devserver::RecordedRequest&) {
        return ordersReply({{"Code", 10001}, {"Message", "订单已超时关闭"}});
    });
    auto list = open();
    ASSERT_TRUE(app.ui().tap("未付款"));
    settle();
    const auto before = listRequests();
    ASSERT_TRUE(app.ui().tap(app.ui().findAll("付  款").at(0)));
    ASSERT_TRUE(app.ui().tap("payTreImg"));
    ASSERT_TRUE(platform::testing::waitForRequests());
    // Answering the refusal alert must reload the unpaid list exactly once, asking Type -1.
    ASSERT_TRUE(app.ui().answerAlert(0));
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/QueryUserOrders", before + 1));
    EXPECT_EQ(listRequests(), before + 1);
    EXPECT_EQ(app.server().requestsTo("/api/Pay/QueryUserOrders").back().queryValue("Type"), "-1");
}

TEST_F(OrdersClassifyTViewControllerTest, CommentsFromARowAndReloadsOnceWhenTheCommentIsPublished)
{
    auto list = open();
    ASSERT_TRUE(app.ui().tap("未评论"));
    settle();
    ASSERT_TRUE(app.ui().tap("评  论"));
    app.ui().wait(0.5);
    auto comment = std::dynamic_pointer_cast<DuzedudaZozaCommentViewController>(stack()->topViewController());
    ASSERT_TRUE(comment);
    // The comment screen is filled from the tapped row of the sample 未评论 list.
    EXPECT_EQ(comment->commentID, "1002");
    EXPECT_EQ(comment->commentType, "2");
    EXPECT_EQ(comment->shopsName, "高山云雾绿茶");
    EXPECT_EQ(comment->orderID, "31003");
    // Coming back twice still leaves one observation.
    stack()->popViewControllerAnimated(false);
    show(std::make_shared<BaseViewController>());
    stack()->popViewControllerAnimated(false);
    settle();
    const auto before = listRequests();
    platform::NotificationCenter::defaultCenter().post(DuzedudaZozaCommentViewController::kCommentSucceedNotification);
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/QueryUserOrders", before + 1));
    EXPECT_EQ(listRequests(), before + 1);
    EXPECT_EQ(app.server().requestsTo("/api/Pay/QueryUserOrders").back().queryValue("Type"), "2");
}

TEST_F(OrdersClassifyTViewControllerTest, WhatTheDetailReportsReloadsTheSegmentsItTouches)
{
    struct Case {
        std::string segment;
        std::string event;
        bool reloads;
    };
    // A paid report reloads 全部 and 未付款 but not 未使用. A comment reloads only 未评论, and a closed order
    // only 未付款. A refund, sent through passTheStateOfUnusedStateChanged, reloads 未使用 and 全部 but
    // not 未付款.
    const Case cases[] = {
        {"全部", "paid", true},       {"未付款", "paid", true},       {"未使用", "paid", false},
        {"未评论", "commented", true}, {"未付款", "commented", false}, {"未付款", "closed", true},
        {"未评论", "closed", false},   {"未使用", "refund", true},     {"全部", "refund", true},
        {"未付款", "refund", false},
    };
    auto list = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment + " " + c.event);
        ASSERT_TRUE(app.ui().tap(c.segment));
        settle();
        const auto before = listRequests();
        if (c.event == "paid")
            list->passTheStateOfPayment(true, false, nullptr);
        else if (c.event == "commented")
            list->passTheStateOfPayment(false, true, nullptr);
        else if (c.event == "closed")
            list->passTheStateOfNonPaymentStateChanged(true);
        else
            list->passTheStateOfUnusedStateChanged(true);
        settle();
        // Exactly one reload where the segment is touched and none otherwise, counted after the
        // tap's own load has settled.
        EXPECT_EQ(listRequests(), before + (c.reloads ? 1 : 0));
    }
}

TEST_F(OrdersClassifyTViewControllerTest, ARowOpensItsOrderAsTheDetailReportsTo)
{
    auto list = open();
    ASSERT_TRUE(app.ui().tap("高山云雾绿茶"));
    app.ui().wait(0.5);
    auto detail = std::dynamic_pointer_cast<DuzedudaZozaOrdersDetailViewController>(stack()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderId, "31003");
    // The detail holds the list as its delegate through a weak pointer, so the detail's reports
    // reach this list without keeping it alive.
    EXPECT_EQ(detail->delegate.lock().get(), static_cast<DuzedudaZozaOrdersDetailViewControllerDelegate*>(list.get()));
}

TEST_F(OrdersClassifyTViewControllerTest, AnEndedSessionAsksToLogInAndTheListReloadsAfterwards)
{
    auto list = open();
    // Code "10001" as a string is an ordinary refusal: there is no alert and the nine rows stay.
    app.server().handle("GET", "/api/Pay/QueryUserOrders", [](const devserver::RecordedRequest&) {
        return ordersReply({{"Code", "10001"}, {"Message", "x"}, {"Data", nullptr}});
    });
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_FALSE(app.ui().alert());
    EXPECT_EQ(namesOf(*list).size(), 9u);

    // Code 40001 ends the session: an alert asks to log in again, and confirming it pushes the
    // login screen.
    app.server().handle("GET", "/api/Pay/QueryUserOrders", [](const devserver::RecordedRequest&) {
        return ordersReply({{"Code", 40001}, {"Message", "x"}, {"Data", nullptr}});
    });
    ASSERT_TRUE(app.ui().tap("未使用"));
    settle();
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "账号已在其他设备登陆，请重新登陆");
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    app.ui().wait(0.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack()->topViewController()));

    app.server().handle("GET", "/api/Pay/QueryUserOrders",
                        [](const devserver::RecordedRequest&) { return ordersReply(orderPage(1, 2, 1)); });
    const auto before = listRequests();
    // Coming back from the login screen reloads the segment that was showing, 未使用 with Type 1,
    // exactly once, and its rows replace the list.
    stack()->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Pay/QueryUserOrders", before + 1));
    EXPECT_EQ(listRequests(), before + 1);
    EXPECT_EQ(app.server().requestsTo("/api/Pay/QueryUserOrders").back().queryValue("Type"), "1");
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"订单1", "订单2"}));
}

TEST(OrdersClassifyCellTest, ARowShowsWhatItsOrdersStateAllowsAndNothingOfTheOrderBefore)
{
    struct Case {
        nlohmann::json status;
        nlohmann::json code;
        std::string shows;
        bool presses;
    };
    // Only 0 (pay) and 2 (comment) have a live button. -1 and 3 show it disabled, and -4 and 4
    // show nothing. The code is shown in groups of four, each full group followed by a space, so
    // "ABCD1234" ends in a space.
    const Case cases[] = {
        {0, nullptr, "付  款", true},
        {-1, nullptr, "已关闭 | 付  款 (off)", false},
        {1, "ABCD1234EF", "未使用 |  券号:ABCD 1234 EF", false},
        {-2, "ABCD1234", "退款中 |  券号:ABCD 1234 ", false},
        {-3, nullptr, "已退款", false},
        {2, nullptr, "已使用 | 评  论", true},
        {3, nullptr, "已使用 | 已评论 (off)", false},
        {-4, "ABCD", "", false},
        {4, nullptr, "", false},
    };
    // One cell shows every order in turn, as a reused row does.
    auto cell = std::make_shared<OrdersClassifyCell>();
    auto owner = std::make_shared<RowPresses>();
    cell->delegate = owner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        auto order = std::make_shared<OrdersClassifyModel>();
        order->initWithDictionary({{"OrderStatus", c.status}, {"ExtractionCode", c.code}, {"Price", 12.5},
                                   {"Count", 2}, {"OrderName", "山茶油"}});
        // Row 3 is what the delegate must report as the order's position.
        order->indexPath = {0, 3};
        cell->setModel(order);
        EXPECT_EQ(orderRowShows(*cell), c.shows);
        EXPECT_TRUE(orderRowDrawsEachPartUncovered(*cell));
        // The price is shown with a space after the sign and two decimals, whatever the state.
        EXPECT_EQ(cell->priceLabel->text(), "¥ 12.50");
        EXPECT_EQ(cell->countLabel->text(), "数量:2");
        owner->seen.clear();
        // handlePayAction reports to the delegate only when the state has a live button, as
        // "status@row".
        cell->handlePayAction();
        EXPECT_EQ(owner->seen.size(), c.presses ? 1u : 0u);
        if (c.presses) {
            EXPECT_EQ(owner->seen[0], c.status.dump() + "@3");
        }
    }
}
