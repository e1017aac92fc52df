/*
 * Tests the flash sale screen that is pushed onto the mall tab. It loads one tab of goods at a
 * time from GrabProducts, shows a DDHHMMSS countdown to the sale's end or start, and reloads once
 * that target has passed. FlashSaleServer answers each GrapType with its own reply and can hold
 * one request until a Gate opens, which lets tests switch tabs while a reply is pending. The
 * fixture sets replies for both tabs after launch. open pushes a new screen onto the mall stack,
 * and settle waits for requests and a little UI time so each check sees answered requests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PagedList.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaPanicBuyingDetailViewController.h"
#include "mall/PanicBuyingDetailSectionHeaderView.h"
#include "mall/PanicBuyingTCell.h"
#include "orders/DuzedudaZozaSubmitOrdersViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/server/ServerArrivals.h"

namespace {

using nlohmann::json;
using FlashSale = DuzedudaZozaPanicBuyingDetailViewController;

// A time as the server writes it, `seconds` after the next whole second of the
// virtual clock: the app reads whole seconds, so the strip then shows
// `seconds` until the clock moves on by the rest of the current second.
std::string saleServerTime(int seconds)
{
    // The format carries milliseconds, but the whole second plus a whole number of seconds makes
    // them read zero. The formatter is static, so it is built only once.
    static const platform::DateFormatter format("yyyy-MM-dd'T'HH:mm:ss.SSS");
    return format.stringFromDate(std::floor(platform::Clock::now()) + 1 + seconds);
}

// One goods record. stock is json so a test can pass 0, -1 or null, and IsCollect alternates with
// the id: 0 for even ids, 1 for odd.
json saleGoods(int id, json stock = 5)
{
    return {{"ProductId", id},
            {"Title", "货" + std::to_string(id)},
            {"MerchantName", "店" + std::to_string(id)},
            {"Image", ""},
            {"OriginalPrice", "20"},
            {"PresentPrice", "12.5"},
            {"ExitCount", stock},
            {"Url", "http://127.0.0.1:1/goods?Id=" + std::to_string(id)},
            {"IsCollect", id % 2}};
}

// The flash sale at the stand-in server: one reply per tab, each held back
// on request until a gate opens.
class FlashSaleServer {
public:
    explicit FlashSaleServer(devserver::DevServer& server)
    {
        // Each request reads its tab from GrapType, defaulting to 0, takes that tab's reply and
        // removes any gate for the tab, so a gate holds only the next request. A tab with no reply
        // set gets a null JSON body.
        server.handle("GET", "/api/Merchant/GrabProducts", [this](const devserver::RecordedRequest& request) {
            const int tab = platform::json::intValue(request.queryValue("GrapType").value_or("0"));
            std::shared_ptr<Gate> gate;
            json reply;
            {
                std::lock_guard lock(mutex_);
                reply = replies_[tab];
                if (auto held = gates_.find(tab); held != gates_.end()) {
                    gate = held->second;
                    gates_.erase(held);
                }
            }
            // pass runs after the lock is released, so a request waiting at its gate does not also
            // keep setReply or hold waiting on the mutex.
            if (gate)
                gate->pass();
            return devserver::Reply{200, reply.dump()};
        });
    }

    void setReply(int tab, json reply)
    {
        std::lock_guard lock(mutex_);
        replies_[tab] = std::move(reply);
    }
    // Replaces any gate already set for this tab. The caller sees reached once a request arrives
    // and releases it with open.
    std::shared_ptr<Gate> hold(int tab)
    {
        std::lock_guard lock(mutex_);
        return gates_[tab] = std::make_shared<Gate>();
    }

private:
    // Guards both maps, since the request handler and the test both read and write them.
    std::mutex mutex_;
    std::map<int, json> replies_;
    std::map<int, std::shared_ptr<Gate>> gates_;
};

// Wraps data in a reply with Code 0 and an empty Message.
json saleReply(json data)
{
    return {{"Code", 0}, {"Message", ""}, {"Data", std::move(data)}};
}

class FlashSaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        // By default the running tab ends 86400 seconds ahead and holds stocks 5, 0, -1, 5 and
        // missing; the coming tab starts 3600 seconds ahead.
        server.setReply(0, saleReply({{"EndTime", saleServerTime(86400)},
                                 {"GrapProducts", {saleGoods(1), saleGoods(2, 0), saleGoods(3, -1), saleGoods(4), saleGoods(5, nullptr)}}}));
        server.setReply(1, saleReply({{"StartTime", saleServerTime(3600)}, {"GrapProducts", {saleGoods(11, 0), saleGoods(12)}}}));
    }
    void TearDown() override { app.stopServer(); }

    std::shared_ptr<platform::NavigationController> mallStack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        // Tab 2 of the root tab bar holds the mall navigation stack.
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(2));
    }

    std::shared_ptr<FlashSale> open()
    {
        EXPECT_TRUE(app.ui().selectTab(2));
        settle();
        // A fresh screen each time, pushed without animation and then settled so its first page
        // has been answered.
        auto screen = std::make_shared<FlashSale>();
        mallStack()->pushViewController(screen, false);
        settle();
        return screen;
    }

    void settle()
    {
        EXPECT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(0.01);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        EXPECT_TRUE(platform::testing::waitForRequests());
    }

    // The digits the strip shows, as the screen dump reads them from the cells'
    // windows on the digit image.
    static std::string digits(FlashSale& screen)
    {
        std::string shown;
        // The texts joined read as eight digits, two each for days, hours, minutes and seconds;
        // for example, 02030405 is 2 days, 3 hours, 4 minutes and 5 seconds.
        for (const auto& cell : screen.digitViews())
            shown += cell->dumpText();
        return shown;
    }

    std::size_t requestsOf(int tab)
    {
        std::size_t count = 0;
        // Counts requests for one tab by matching GrapType as text.
        for (const auto& request : app.server().requestsTo("/api/Merchant/GrabProducts"))
            if (request.queryValue("GrapType") == std::to_string(tab))
                ++count;
        return count;
    }

    std::shared_ptr<PanicBuyingTCell> row(FlashSale& screen, int index)
    {
        // Lays the table out first so it has built the cell for that row.
        screen.tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<PanicBuyingTCell>(screen.tableView->cellForRowAtIndexPath({0, index}));
    }

    AppHarness app;
    FlashSaleServer server{app.server()};
};

TEST_F(FlashSaleTest, OpensOnTheRunningSaleAndCountsDownDigitByDigit)
{
    // The end is 2 days, 3 hours, 4 minutes and 5 seconds ahead, which the strip shows as
    // 02030405.
    const std::string end = saleServerTime(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    server.setReply(0, saleReply({{"EndTime", end},
                             {"AnotherStartTime", "2026-03-05T10:00:00"},
                             {"GrapProducts", {saleGoods(1), saleGoods(2, 0), saleGoods(3, -1), saleGoods(4), saleGoods(5, nullptr)}}}));
    auto screen = open();
    auto asked = app.server().requestsTo("/api/Merchant/GrabProducts");
    ASSERT_EQ(asked.size(), 1u);
    // The first load asks for page 1 of 20 on the running tab, GrapType 0.
    EXPECT_EQ(asked[0].query, "NewspaperGroupIdx=1&Page=1&PageSize=20&GrapType=0");
    EXPECT_TRUE(app.ui().shows("抢 城"));
    // endTime keeps the server time with its T replaced by a space and the milliseconds cut: the
    // first 10 characters, a space, then the 8 characters of the time.
    EXPECT_EQ(screen->endTime, end.substr(0, 10) + " " + end.substr(11, 8));
    // All five records are shown, sold out or not.
    EXPECT_EQ(screen->shownModels().size(), 5u);

    screen->tableView->layoutIfNeeded();
    ASSERT_TRUE(screen->headerView);
    EXPECT_TRUE(screen->isCountingDown());
    EXPECT_EQ(digits(*screen), "02030405");
    EXPECT_EQ(screen->headerView->didStartPromptWordsLabel()->text(), "距离结束");
    EXPECT_EQ(screen->headerView->willStartPromptWordsLabel()->text(), "即将开抢");
    EXPECT_EQ(screen->headerView->willStartDateLabel()->text(), "2026-03-05 10:00:00");
    // While the running sale is shown, the countdown sits inside the started image; on the coming
    // tab it moves into the will-start image.
    EXPECT_TRUE(screen->countdownView()->isDescendantOf(*screen->headerView->didStartImage()));

    app.ui().wait(1);
    EXPECT_EQ(digits(*screen), "02030404");
    // Five more seconds from 02030404 borrow a minute: 04 seconds minus 5 gives 59 seconds and 03
    // minutes, so 02030359.
    app.ui().wait(5);
    EXPECT_EQ(digits(*screen), "02030359");
}

TEST_F(FlashSaleTest, TheCountdownReloadsOnceOneSecondPastItsTarget)
{
    // The end is two seconds ahead: the strip shows 00000002, then 1, then 0, with no reload
    // before the target has passed.
    server.setReply(0, saleReply({{"EndTime", saleServerTime(2)}, {"GrapProducts", {saleGoods(1)}}}));
    auto screen = open();
    screen->tableView->layoutIfNeeded();
    EXPECT_EQ(digits(*screen), "00000002");
    app.ui().wait(1);
    EXPECT_EQ(digits(*screen), "00000001");
    app.ui().wait(1);
    EXPECT_EQ(digits(*screen), "00000000");
    EXPECT_EQ(requestsOf(0), 1u);
    // Less than a second past the target the strip still reads zero and ticks on.
    app.ui().wait(1);
    EXPECT_TRUE(screen->isCountingDown());
    EXPECT_EQ(requestsOf(0), 1u);
    // One whole second past it: the timer stops and page 1 is asked for once.
    app.ui().wait(1);
    settle();
    EXPECT_EQ(requestsOf(0), 2u);
    EXPECT_EQ(app.server().requestsTo("/api/Merchant/GrabProducts").back().query,
              "NewspaperGroupIdx=1&Page=1&PageSize=20&GrapType=0");
    // The reply brings the same target back: zeros, and no further load.
    screen->tableView->layoutIfNeeded();
    app.ui().wait(5);
    settle();
    EXPECT_EQ(requestsOf(0), 2u);
    EXPECT_EQ(digits(*screen), "00000000");
    EXPECT_FALSE(screen->isCountingDown());
}

TEST_F(FlashSaleTest, TargetsThatArePastFarOffOrUnreadable)
{
    struct Case {
        const char* name;
        std::function<json()> endTime; // made when the reply is set
        const char* digits;
        bool counting;
    };
    // fixed wraps a constant in a function so that constant cases and clock-based cases share one
    // type.
    auto fixed = [](json text) { return [text] { return text; }; };
    // A past or unreadable target shows zeros and does not count. 31 days plus 3 days and 4 hours
    // ahead shows days 03 and hours 04, so 03040000.
    const Case cases[] = {
        {"five minutes and a fraction past", [] { return saleServerTime(-300); }, "00000000", false},
        {"a month and more ahead: months are not shown",
         [] { return saleServerTime(31 * 86400 + 3 * 86400 + 4 * 3600); }, "03040000", true},
        {"no time", fixed(nullptr), "00000000", false},
        {"blank", fixed("   "), "00000000", false},
        {"not a time", fixed("2026-13-45 99:99:99"), "00000000", false},
        {"short", fixed("2026-03-01 10:00"), "00000000", false},
    };
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json data = {{"GrapProducts", {saleGoods(1)}}};
        // A null time leaves EndTime out of the data altogether.
        if (json end = c.endTime(); !end.is_null())
            data["EndTime"] = end;
        server.setReply(0, saleReply(data));
        screen->paging()->pullDown();
        settle();
        const std::size_t asked = requestsOf(0);
        screen->tableView->layoutIfNeeded();
        EXPECT_EQ(digits(*screen), c.digits);
        EXPECT_EQ(screen->isCountingDown(), c.counting);
        // Two seconds later no new request may appear, so a past or unreadable target starts no
        // reload loop.
        app.ui().wait(2);
        settle();
        EXPECT_EQ(requestsOf(0), asked);
    }
}

TEST_F(FlashSaleTest, RowsShowStockPricesAndTheBuyButtonByTab)
{
    auto screen = open();
    struct Case {
        int row;
        bool buyShown;
        bool buyTappable;
        bool soldOutShown;
    };
    // Running tab: stock 5, 0, -1, 5, missing.
    const Case running[] = {{0, true, true, false}, {1, false, false, true}, {2, false, false, true},
                            {3, true, true, false}, {4, false, false, true}};
    for (const auto& c : running) {
        SCOPED_TRACE(c.row);
        auto cell = row(*screen, c.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(!cell->purchaseButton->isHidden(), c.buyShown);
        EXPECT_EQ(!cell->activityStateButton->isHidden(), c.soldOutShown);
        if (c.buyShown) {
            EXPECT_EQ(cell->purchaseButton->isUserInteractionEnabled(), c.buyTappable);
        }
        if (c.soldOutShown) {
            EXPECT_EQ(cell->activityStateButton->currentTitle(), "已抢完");
        }
        EXPECT_EQ(cell->purchaseButton->tag(), 200 + c.row);
        // Prices arrive as strings and are shown with two decimals, so 12.5 becomes 12.50 and 20
        // becomes 20.00.
        EXPECT_EQ(cell->currentPriceLabel->text(), "¥12.50");
        EXPECT_EQ(cell->orignPriceLabel->text(), "¥20.00");
        EXPECT_EQ(cell->goodsNameLabel->text(), "货" + std::to_string(c.row + 1));
    }

    // The buy button of the fourth row opens the order form for its goods.
    ASSERT_TRUE(app.ui().tap(row(*screen, 3)->purchaseButton));
    app.ui().wait(1);
    auto form = std::dynamic_pointer_cast<DuzedudaZozaSubmitOrdersViewController>(mallStack()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->goodsId(), "4");
    mallStack()->popViewControllerAnimated(false);
    app.ui().wait(0.1);

    // Coming tab: the buy button shows grey and takes no tap, sold out or not.
    server.setReply(1, saleReply({{"StartTime", saleServerTime(3600)},
                             {"AnotherStartTime", "2026-03-01T08:00:00"},
                             {"GrapProducts", {saleGoods(11, 0), saleGoods(12)}}}));
    // Calls the will-start handler directly with the header's button, as a tap would.
    screen->handleWillStartAction(*screen->headerView->willStartButton);
    settle();
    ASSERT_EQ(screen->shownGrapType(), FlashSale::kComing);
    for (int index : {0, 1}) {
        auto cell = row(*screen, index);
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->purchaseButton->isHidden());
        EXPECT_FALSE(cell->purchaseButton->isUserInteractionEnabled());
        EXPECT_TRUE(cell->activityStateButton->isHidden());
    }
    EXPECT_EQ(screen->headerView->willStartPromptWordsLabel()->text(), "距离开始");
    EXPECT_EQ(screen->headerView->didStartPromptWordsLabel()->text(), "已开抢");
    EXPECT_EQ(screen->headerView->didStartDateLabel()->text(), "2026-03-01 08:00:00");
    EXPECT_TRUE(screen->countdownView()->isDescendantOf(*screen->headerView->willStartImage()));
    // StartTime is 3600 seconds ahead, so the strip reads 00 days and 01 hour: 00010000.
    EXPECT_EQ(digits(*screen), "00010000");

    // A row of either tab opens its goods page from the mall list.
    screen->didSelectRowAtIndexPath(*screen->tableView, {0, 1});
    app.ui().wait(1);
    auto page = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(mallStack()->topViewController());
    ASSERT_TRUE(page);
    // Row 1 of the coming tab is goods 12; its IsCollect is 12 % 2 = 0.
    EXPECT_EQ(page->goodsId, "12");
    EXPECT_EQ(page->goodsTitle, "货12");
    // The page has loaded its address as the record gives it: another port of
    // an outlet host is not the outlet's origin, so no session token is added.
    EXPECT_EQ(page->h5_urlStr, "http://127.0.0.1:1/goods?Id=12");
    EXPECT_EQ(page->isCollect, "0");
    EXPECT_EQ(page->sourceType, GoodsDetailSourceType::kMallList);
    // Once the goods page is pushed, the countdown must have stopped.
    EXPECT_FALSE(screen->isCountingDown());
}

TEST_F(FlashSaleTest, ATabSwitchShowsTheOldTabUntilItsReplyAndDropsAnOverriddenOne)
{
    auto screen = open();
    // The reader switches to the coming sale and back before the coming reply.
    auto comingGate = server.hold(1);
    screen->handleWillStartAction(*screen->headerView->willStartButton);
    // reached confirms the request is waiting at the gate before the test acts.
    ASSERT_TRUE(platform::testing::waitFor([&] { return comingGate->reached(); }));
    // Meanwhile the list and its taps still belong to the running sale.
    screen->tableView->reloadData();
    // Until the coming reply lands, the table still reports the five running rows, and a buy tap
    // on row 3 orders goods 4.
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 5);
    screen->handlePurchaseAction(*row(*screen, 3)->purchaseButton);
    app.ui().wait(1);
    auto form = std::dynamic_pointer_cast<DuzedudaZozaSubmitOrdersViewController>(mallStack()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->goodsId(), "4");
    mallStack()->popViewControllerAnimated(false);

    // Switches back before the gate opens; the late coming reply must be dropped, leaving the
    // running tab with its five rows.
    screen->handleDidStartAction(*screen->headerView->didStartButton);
    comingGate->open();
    settle();
    EXPECT_EQ(screen->shownGrapType(), FlashSale::kRunning);
    EXPECT_EQ(screen->shownModels().size(), 5u);

    // A failed switch leaves the running sale in force for later pages.
    app.server().closeConnection("/api/Merchant/GrabProducts");
    screen->handleWillStartAction(*screen->headerView->willStartButton);
    settle();
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    EXPECT_EQ(screen->grapType, FlashSale::kRunning);
    app.server().clearFaults();
    // The count taken before the pull lets receivedRequests wait for exactly one more request.
    const auto asked = app.server().requestCount("/api/Merchant/GrabProducts");
    ASSERT_TRUE(app.ui().pullUp());
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/Merchant/GrabProducts", asked + 1));
    EXPECT_EQ(app.server().requestsTo("/api/Merchant/GrabProducts").back().queryValue("GrapType"), "0");
}

TEST_F(FlashSaleTest, AnyReplyIsReadWhateverItsCodeAndOnlyObjectsBecomeRecords)
{
    // Code 10001 with a message is not treated as an error: no alert appears and the records are
    // still read.
    server.setReply(0, {{"Code", 10001},
                        {"Message", "拒绝"},
                        {"Data", {{"GrapProducts", {saleGoods(1), 7, "x", nullptr, saleGoods(2)}}}}});
    auto screen = open();
    EXPECT_FALSE(app.ui().alert());
    ASSERT_EQ(screen->shownModels().size(), 3u);
    EXPECT_EQ(platform::json::intValue(screen->shownModels()[2]->ProductId), 2);

    // A body that is a JSON string empties the list and clears endTime.
    server.setReply(0, json("<html>"));
    ASSERT_TRUE(app.ui().pullDown());
    settle();
    EXPECT_TRUE(screen->shownModels().empty());
    EXPECT_EQ(screen->endTime, "");
}

} // namespace
