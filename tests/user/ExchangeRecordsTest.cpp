#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CoinOrderScreen.h"
#include "core/CommonInstance.h"
#include "core/ScreenFactory.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/support/LaunchSupport.h"
#include "user/MyRecordBO.h"
#include "user/MyRecordCell.h"
#include "user/MyRecordViewController.h"

namespace exchange_records_test {

using nlohmann::json;
using platform::testing::waitForRequests;

constexpr const char* kRecordsPath = "/api/User/QueryMyIntegralOrders";

json exchange(int n)
{
    return {{"OrderId", "O" + std::to_string(n)}, {"CommodityIdx", n}, {"CommodityName", "物" + std::to_string(n)},
            {"CommodityUrl", "http://x/" + std::to_string(n)}, {"CommodityImage", "http://127.0.0.1:1/p.png"},
            {"TotalFee", 10 * n}, {"OrdersState", 1}};
}

// The reader's exchanges, 15 to a page; one page's reply can be held back
// until its gate opens. The handler owns what it answers from, as a reply may
// still be on its way when the test ends.
class RecordsServer {
public:
    explicit RecordsServer(devserver::DevServer& server)
    {
        server.handle("GET", kRecordsPath, [state = state_](const devserver::RecordedRequest& request) {
            const int page = std::stoi(request.queryValue("Page").value_or("1"));
            std::shared_ptr<Gate> gate;
            json list = json::array();
            {
                std::lock_guard lock(state->mutex);
                if (!state->raw.empty())
                    return devserver::Reply{200, state->raw};
                if (state->held.first == page)
                    gate = std::exchange(state->held, {}).second;
                for (int i = (page - 1) * 15; i < state->count && i < page * 15; ++i)
                    list.push_back(exchange(i + 1));
            }
            if (gate)
                gate->pass();
            return devserver::Reply{200, json{{"Code", 0}, {"Message", ""}, {"Data", {{"Data", list}}}}.dump()};
        });
    }
    void setCount(int count)
    {
        std::lock_guard lock(state_->mutex);
        state_->count = count;
    }
    // Every page answers with this text instead.
    void setRawReply(std::string text)
    {
        std::lock_guard lock(state_->mutex);
        state_->raw = std::move(text);
    }
    std::shared_ptr<Gate> hold(int page)
    {
        std::lock_guard lock(state_->mutex);
        state_->held = {page, std::make_shared<Gate>()};
        return state_->held.second;
    }

private:
    struct State {
        std::mutex mutex;
        int count = 0;
        std::pair<int, std::shared_ptr<Gate>> held;
        std::string raw;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Stands in for the coin order detail, which the exchange screens register.
class RecordedOrderScreen : public platform::ViewController, public CoinOrderScreen {
public:
    std::string className() const override { return "OrangeCoinOrdersDetailViewController"; }
    void setOrderId(const std::string& orderId) override { this->orderId = orderId; }
    std::string orderId;
};

class ExchangeRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
    }

    std::shared_ptr<MyRecordViewController> open()
    {
        auto screen = std::make_shared<MyRecordViewController>();
        app.server().clearRequests();
        stack->pushViewController(screen, false);
        settle();
        return screen;
    }
    void settle()
    {
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(MyRecordViewController::kShowDelay);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        EXPECT_TRUE(waitForRequests());
    }
    int rows(MyRecordViewController& screen)
    {
        return screen.myRecordTableView()->numberOfRowsInSection(0);
    }
    std::string lastPageAsked()
    {
        return app.server().requestsTo(kRecordsPath).back().queryValue("Page").value_or("");
    }

    AppHarness app;
    RecordsServer records{app.server()};
    std::shared_ptr<platform::NavigationController> stack;
};

TEST(MyRecordBOTest, AnExchangeBecomesACoinGoodsRecordByItsOwnKeys)
{
    const json list = json::parse(R"([
        {"OrderId": "88", "CommodityIdx": 3001, "CommodityName": "券", "CommodityUrl": "http://x/3001",
         "CommodityImage": "http://x/p.png", "TotalFee": 12.5, "OrdersState": "1", "Idx": "ignored", "Title": "ignored"},
        {"OrderId": 89, "CommodityName": null},
        "not an exchange", 7, null,
        {}
    ])");
    const auto records = MyRecordBO::getMyRecordListData(list);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->OrderId, "88");
    EXPECT_EQ(records[0]->Idx, 3001);
    EXPECT_EQ(records[0]->Title, "券");
    EXPECT_EQ(records[0]->Url, "http://x/3001");
    EXPECT_EQ(records[0]->Image, "http://x/p.png");
    EXPECT_EQ(records[0]->PresentPrice, 12.5);
    EXPECT_EQ(records[0]->State, "1");
    // A missing key leaves its field unset; a value comes as the reply had it.
    EXPECT_EQ(records[1]->OrderId, 89);
    EXPECT_TRUE(records[1]->Image.is_null());
    EXPECT_TRUE(records[2]->Title.is_null());

    for (const json& notAList : {json(nullptr), json::object(), json("x")})
        EXPECT_TRUE(MyRecordBO::getMyRecordListData(notAList).empty());
}

TEST_F(ExchangeRecordsTest, PagesOfFifteenAddUpAndAnEmptyPageIsPassedOver)
{
    records.setCount(18);
    auto screen = open();
    ASSERT_EQ(app.server().requestsTo(kRecordsPath).size(), 1u);
    EXPECT_EQ(app.server().requestsTo(kRecordsPath)[0].query, "Page=1&PageSize=15&Token=T-1");
    EXPECT_TRUE(app.ui().shows("兑换记录"));
    EXPECT_EQ(rows(*screen), 15);

    screen->paging()->pullUp();
    settle();
    EXPECT_EQ(rows(*screen), 18);

    // There is no end of the list: the page after an empty one is asked for next.
    screen->paging()->pullUp();
    settle();
    EXPECT_EQ(lastPageAsked(), "3");
    EXPECT_EQ(rows(*screen), 18);
    screen->paging()->pullUp();
    settle();
    EXPECT_EQ(lastPageAsked(), "4");

    // A row shows the goods' picture, name and coins paid.
    auto cell = std::dynamic_pointer_cast<MyRecordCell>(
        screen->cellForRowAtIndexPath(*screen->myRecordTableView(), {0, 16}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->recordTitLab->text(), "物17");
    EXPECT_EQ(cell->recordPreLab->text(), "170");
    // Every row, of either page, stands 130 points high in the table.
    const auto table = screen->myRecordTableView();
    const double top = table->rectForRowAtIndexPath({0, 0}).y;
    for (int row : {0, 14, 15, 17}) {
        SCOPED_TRACE(row);
        const auto rect = table->rectForRowAtIndexPath({0, row});
        EXPECT_EQ(rect.height, 130);
        EXPECT_EQ(rect.y - top, row * 130.0);
    }
}

TEST_F(ExchangeRecordsTest, RowsShowASecondAfterTheReplyAndAPullDownReplacesThemOnlyThen)
{
    records.setCount(20);
    auto screen = open();
    screen->paging()->pullUp();
    settle();
    ASSERT_EQ(rows(*screen), 20);

    records.setCount(2);
    screen->paging()->pullDown();
    EXPECT_TRUE(waitForRequests());
    // The reply is in; the table and the records a tap opens change together a second later.
    EXPECT_EQ(screen->myRecordArray().size(), 20u);
    EXPECT_EQ(rows(*screen), 20);
    app.ui().wait(0.5);
    EXPECT_EQ(rows(*screen), 20);
    ScreenFactory::registerScreen("OrangeCoinOrdersDetailViewController",
                                  [] { return std::make_shared<RecordedOrderScreen>(); });
    screen->didSelectRowAtIndexPath(*screen->myRecordTableView(), {0, 5});
    auto detail = std::dynamic_pointer_cast<RecordedOrderScreen>(stack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderId, "O6");
    stack->popViewControllerAnimated(false);
    app.ui().wait(0.5);
    EXPECT_EQ(rows(*screen), 2);
    EXPECT_EQ(screen->myRecordArray().size(), 2u);
}

TEST_F(ExchangeRecordsTest, APageStillOnItsWayWhenAPullDownStartsIsDropped)
{
    records.setCount(20);
    auto screen = open();
    auto gate = records.hold(2);
    screen->paging()->pullUp();
    ASSERT_TRUE(platform::testing::waitFor([&] { return gate->reached(); }));
    screen->paging()->pullDown();
    gate->open();
    settle();
    // Page 1 alone, once: the cancelled page 2 neither adds its rows nor steps the page back.
    EXPECT_EQ(rows(*screen), 15);
    EXPECT_EQ(screen->paging()->pageNumber(), 1);
    screen->paging()->pullUp();
    settle();
    EXPECT_EQ(lastPageAsked(), "2");
    EXPECT_EQ(rows(*screen), 20);
}

TEST_F(ExchangeRecordsTest, FailedAndRefusedPagesKeepTheRows)
{
    records.setCount(15);
    auto screen = open();

    // A failed page 2 steps back, so the next pull-up asks for page 2 again; nothing shows.
    app.server().closeConnection(kRecordsPath);
    screen->paging()->pullUp();
    settle();
    EXPECT_EQ(screen->paging()->pageNumber(), 1);
    EXPECT_EQ(rows(*screen), 15);
    EXPECT_EQ(app.ui().toastText(), "");

    // A failed page 1 stays on page 1.
    screen->paging()->pullDown();
    settle();
    EXPECT_EQ(screen->paging()->pageNumber(), 1);
    EXPECT_EQ(rows(*screen), 15);
    app.server().clearFaults();

    // A refusal shows its message and does not step the page back.
    records.setRawReply(R"({"Code": 10002, "Message": "暂时无法查询"})");
    screen->paging()->pullUp();
    EXPECT_TRUE(waitForRequests());
    EXPECT_EQ(app.ui().toastText(), "暂时无法查询");
    settle();
    EXPECT_EQ(screen->paging()->pageNumber(), 2);
    EXPECT_EQ(rows(*screen), 15);

    // An ended session asks for a new login and ends the session.
    records.setRawReply(R"({"Code": "40001", "Message": "登录已失效"})");
    screen->paging()->pullDown();
    settle();
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "登录已失效");
    EXPECT_FALSE(CommonInstance::instance().isLogin);
    EXPECT_EQ(rows(*screen), 15);
}

TEST_F(ExchangeRecordsTest, ARowOpensTheCoinOrderDetailOfItsExchange)
{
    records.setCount(3);
    auto screen = open();
    ScreenFactory::registerScreen("OrangeCoinOrdersDetailViewController",
                                  [] { return std::make_shared<RecordedOrderScreen>(); });
    screen->didSelectRowAtIndexPath(*screen->myRecordTableView(), {0, 1});
    app.ui().wait(1);
    auto detail = std::dynamic_pointer_cast<RecordedOrderScreen>(stack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderId, "O2");
}

} // namespace exchange_records_test
