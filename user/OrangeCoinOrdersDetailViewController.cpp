/*
 * Shows one coin exchange order in two sections. Section 0 holds the order rows: 11 for delivered
 * goods, where rows 3 and 4 are remark cells and row 7 is the total, or 8 for a coupon, where row
 * 3 is the total. Section 1 holds a notice cell whose height is measured from its content. Rows
 * come from the order and contact models held by the base page. A blank notice is replaced in the
 * model before either filling or measuring. Taps on row 0 and on the order number row push the
 * goods page or show an alert.
 */
#include "user/OrangeCoinOrdersDetailViewController.h"

#include "core/NSString_CreateNewString.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/GoodsDetailSourceType.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrangeCoinOrdersDetailRemarkTCell.h"
#include "orders/OrangeCoinOrdersDetailTCell.h"
#include "orders/OrderFormRows.h"
#include "orders/OrdersDetailAdaptionCell.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "user/OrangeCoinTotalPriceTCell.h"

using CoinOrderDetail = OrangeCoinOrdersDetailViewController;

namespace {

constexpr int kCoinDetailGoodsRows = 11;
constexpr int kCoinDetailCouponRows = 8;
// Height of every section 0 row except the remark rows.
constexpr double kCoinDetailRowHeight = 34;

} // namespace

void CoinOrderDetail::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("订单详情", true);
    makeTable(true);
    OrderFormRows::registerRow<OrangeCoinOrdersDetailRemarkTCell>(*tableView);
    OrderFormRows::registerRow<OrangeCoinOrdersDetailTCell>(*tableView);
    OrderFormRows::registerRow<OrangeCoinTotalPriceTCell>(*tableView);
    OrderFormRows::registerRow<OrdersDetailAdaptionCell>(*tableView);
    loadOrder(true);
}

// --- The table ------------------------------------------------------------------------------

CoinOrderDetail::Row CoinOrderDetail::rowAt(const platform::IndexPath& indexPath) const
{
    // Delivered goods: rows 3 and 4 are Remark, 7 is Total, and the rest are Line. Coupon: only
    // row 3 is special, as Total.
    if (order.isDeliveredGoods()) {
        if (indexPath.row == 3 || indexPath.row == 4)
            return Row::Remark;
        return indexPath.row == 7 ? Row::Total : Row::Line;
    }
    return indexPath.row == 3 ? Row::Total : Row::Line;
}

void CoinOrderDetail::fillBlankNotice()
{
    // The placeholder is written into the model itself, so later checks find the notice no longer
    // blank.
    if (order.orderModel && NSString_CreateNewString::judgeIsBlankStringWithString(order.orderModel->Notice))
        order.orderModel->Notice = "暂无兑换须知";
}

int CoinOrderDetail::numberOfSectionsInTableView(platform::TableView&)
{
    return 2;
}

int CoinOrderDetail::numberOfRowsInSection(platform::TableView&, int section)
{
    // Until the order arrives both sections are empty, so the cells below never run without
    // models.
    if (!order.hasArrived())
        return 0;
    if (section == 1)
        return 1;
    return order.isDeliveredGoods() ? kCoinDetailGoodsRows : kCoinDetailCouponRows;
}

std::shared_ptr<platform::TableViewCell> CoinOrderDetail::cellForRowAtIndexPath(platform::TableView& table,
                                                                                const platform::IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        auto cell = OrderFormRows::dequeue<OrdersDetailAdaptionCell>(table, indexPath);
        // The notice must be filled before setOrderModel so the cell never lays out a blank
        // notice.
        fillBlankNotice();
        cell->setOrderModel(order.orderModel);
        cell->cellAdaptionHeight();
        return cell;
    }
    // Each record takes the row's position before a row is filled with it.
    order.orderModel->indexPath = indexPath;
    order.contactModel->indexPath = indexPath;
    switch (rowAt(indexPath)) {
    case Row::Total: {
        auto cell = OrderFormRows::dequeue<OrangeCoinTotalPriceTCell>(table, indexPath);
        cell->setOrderDetailModel(order.orderModel);
        return cell;
    }
    case Row::Remark: {
        auto cell = OrderFormRows::dequeue<OrangeCoinOrdersDetailRemarkTCell>(table, indexPath);
        cell->locationInVC = 1;
        cell->setContactModel(order.contactModel);
        cell->setOrderModel(order.orderModel);
        return cell;
    }
    case Row::Line:
        break;
    }
    auto cell = OrderFormRows::dequeue<OrangeCoinOrdersDetailTCell>(table, indexPath);
    // Only row 0 leads anywhere, to the goods page, so only it shows the disclosure arrow.
    cell->setAccessoryType(indexPath.row == 0 ? platform::TableViewCellAccessoryType::DisclosureIndicator
                                              : platform::TableViewCellAccessoryType::None);
    // A coupon has no consignee; the order's own texts win on the rows both fill.
    if (order.isDeliveredGoods())
        cell->setContactModel(order.contactModel);
    cell->setOrderModel(order.orderModel);
    return cell;
}

double CoinOrderDetail::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        // The height is measured by running a fresh cell through the same three steps as
        // cellForRowAtIndexPath. If those steps differ, the row will not fit the cell it shows.
        OrdersDetailAdaptionCell measure;
        fillBlankNotice();
        measure.setOrderModel(order.orderModel);
        measure.cellAdaptionHeight();
        return measure.frame().height;
    }
    return rowAt(indexPath) == Row::Remark ? OrangeCoinOrdersDetailRemarkTCell::kHeight : kCoinDetailRowHeight;
}

double CoinOrderDetail::heightForHeaderInSection(platform::TableView&, int)
{
    return 10;
}

double CoinOrderDetail::heightForFooterInSection(platform::TableView&, int)
{
    return 0.1;
}

void CoinOrderDetail::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // Only section 0 rows react, and only once the order model exists.
    if (indexPath.section != 0 || !order.orderModel)
        return;
    namespace json = platform::json;
    if (indexPath.row == 0) {
        auto goods = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
        goods->h5_urlStr = json::textValue(order.orderModel->CommodityUrl);
        goods->goodsId = json::textValue(order.orderModel->CommodityIdx);
        goods->sourceType = GoodsDetailSourceType::kCoinStore;
        if (auto stack = navigationController())
            stack->pushViewController(goods, true);
    } else if (indexPath.row == orderNumberRow()) {
        auto alert = std::make_shared<platform::AlertView>("订单号", json::textValue(order.orderModel->OrderNo),
                                                           std::weak_ptr<platform::AlertViewDelegate>{}, "确认");
        alert->show();
    }
}
