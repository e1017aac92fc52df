/*
 * Checks the rows and the back action of the payment success page for a paid order built by
 * OrderPayDetail::paidOrderRecord from one JSON detail. rowsOf shows a new page for the given
 * goodsType and reads every cell as "title: value", so each test compares the whole table in one
 * check.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/OrderPayDetail.h"
#include "orders/OrdersClassifyModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/orders/OrderScreenFixture.h"

namespace {

class PayOKViewControllerTest : public OrderScreenFixture {
protected:
    // The rows of the page as "title: value", section by section.
    std::vector<std::vector<std::string>> rowsOf(const nlohmann::json& detail, int goodsType)
    {
        auto page = std::make_shared<DuzedudaZozaPayOKViewController>();
        page->ordersModel = OrderPayDetail::paidOrderRecord(detail);
        page->goodsType = goodsType;
        show(page);
        std::vector<std::vector<std::string>> rows;
        auto& table = *page->tableView;
        for (int s = 0; s < table.numberOfSections(); ++s) {
            rows.emplace_back();
            for (int r = 0; r < table.numberOfRowsInSection(s); ++r) {
                // Cells are requested from the controller, not the table view, so every row is
                // read even when it is not on screen.
                auto cell = page->cellForRowAtIndexPath(table, {s, r});
                rows.back().push_back(cell->textLabel()->text() + ": " + cell->detailTextLabel()->text());
            }
        }
        return rows;
    }

    // ValidTime has a fraction of a second and ExtractionCode has ten characters; the tests expect
    // them shown as 2026-12-31 23:59:59 and ABCD 1234 EF.
    const nlohmann::json detail = nlohmann::json::parse(R"({"Price":12.5,"OrderName":"山茶油","OrderID":"9",
        "OrderNo":"QM9","ValidTime":"2026-12-31T23:59:59.5","ExtractionCode":"ABCD1234EF","Freight":8})");
};

} // namespace

TEST_F(PayOKViewControllerTest, PhysicalGoodsShowFreightAndTotal)
{
    using Rows = std::vector<std::vector<std::string>>;
    // goodsType 1 gives two sections, goods and trade number, then freight and total, with amounts
    // to two decimals, e.g. 12.5 shows as ¥ 12.50.
    EXPECT_EQ(rowsOf(detail, 1), (Rows{{"商        品: 山茶油", "交易单号: QM9"}, {"运        费: ¥ 8.00", "总        价: ¥ 12.50"}}));
    auto noFreight = detail;
    noFreight.erase("Freight");
    // With Freight removed, the freight row shows ¥0.00.
    EXPECT_EQ(rowsOf(noFreight, 1).at(1).at(0), "运        费: ¥0.00");
}

TEST_F(PayOKViewControllerTest, VouchersShowValidityCodeAndTotal)
{
    using Rows = std::vector<std::vector<std::string>>;
    // goodsType 0 adds a validity row and a section for the code in groups of four, and shows no
    // freight.
    EXPECT_EQ(rowsOf(detail, 0), (Rows{{"商        品: 山茶油", "交易单号: QM9", "有效时间: 2026-12-31 23:59:59"},
                                       {"消费券码: ABCD 1234 EF"},
                                       {"总        价: ¥ 12.50"}}));
    EXPECT_TRUE(app.ui().shows("恭喜您，支付成功！"));
}

TEST_F(PayOKViewControllerTest, BackLeavesTheOrderScreensForTheRoot)
{
    // root is the stack's first controller, taken before two more screens are pushed.
    auto root = stack()->viewControllers().front();
    show(std::make_shared<BaseViewController>());
    auto page = std::make_shared<DuzedudaZozaPayOKViewController>();
    page->ordersModel = OrderPayDetail::paidOrderRecord(detail);
    show(page);
    ASSERT_TRUE(app.ui().tap("backHomeImg"));
    app.ui().wait(1);
    // Back skips the screen in between and lands on root after the one-second wait.
    EXPECT_EQ(app.ui().topScreen(), root);
}
