/*
 * Drives the success page after a coin exchange. After load it registers the three row types and
 * asks the base page for the order; orderArrived then clears the cached texts and reloads. The
 * table has two layouts. Delivered goods use two sections: four rows with a delivery cell at row
 * 3, then the total. A coupon uses three sections: four plain rows, the exchange code, then the
 * total. values() builds the row texts lazily from the order model and keys() supplies the
 * captions. cellForRowAtIndexPath combines them by section and row.
 */
#include "user/OrangeCoinExchangeOKViewController.h"

#include "core/RQAppDelegate.h"
#include "core/ServerTimeText.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrderFormRows.h"
#include "orders/OrderFormViews.h"
#include "orders/PayOKTableHeaderView.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "user/DistributionInfomationTCell.h"
#include "user/OrangeCoinTotalPriceTCell.h"

using ExchangeOK = OrangeCoinExchangeOKViewController;

namespace {

// Plain rows show the caption in the text label and the value in the detail label.
constexpr const char* kExchangeOKPlainCell = "reuseCell";

} // namespace

void ExchangeOK::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackRootTitle("兑换成功", true);
    makeTable(false);
    // The factories must be registered before loadOrder, so that any reload can dequeue every row
    // type.
    OrderFormRows::registerRow<DistributionInfomationTCell>(*tableView);
    OrderFormRows::registerRow<OrangeCoinTotalPriceTCell>(*tableView);
    tableView->registerCellFactory(kExchangeOKPlainCell, [] {
        return std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Value1, kExchangeOKPlainCell);
    });
    loadOrder(false);
}

void ExchangeOK::baseBack()
{
    // Back pops to the root, so the user never returns to the exchange form that led here.
    if (auto stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
}

void ExchangeOK::orderArrived()
{
    // Clearing the cache makes the next values() call rebuild the texts from the order that just
    // arrived.
    values_.clear();
    tableView->reloadData();
}

// --- The table ------------------------------------------------------------------------------

const std::vector<std::vector<std::string>>& ExchangeOK::keys()
{
    static const std::vector<std::vector<std::string>> captions = {
        {"商        品", "订  单  号", "兑换时间", "配送信息", "有效时间"}, {"兑换券码"}, {"总  橙  币"}};
    return captions;
}

std::vector<std::vector<std::string>> ExchangeOK::valuesOf(const ExchangeOKOrderModel& model)
{
    namespace json = platform::json;
    // Section 0 has four values but five captions; a value's index is its row, while
    // cellForRowAtIndexPath shifts the caption at row 3.
    return {{json::textValue(model.CommodityName), json::textValue(model.OrderNo),
             ServerTimeText::displayText(json::textValue(model.CreateDateTime)),
             ServerTimeText::displayText(json::textValue(model.ValidTime))},
            {json::textValue(model.ExtractionCode)},
            {json::textValue(model.TotalFee)}};
}

const std::vector<std::vector<std::string>>& ExchangeOK::values()
{
    // Before an order model exists this returns an empty list, and plain rows then show blank
    // details.
    if (values_.empty() && order.orderModel)
        values_ = valuesOf(*order.orderModel);
    return values_;
}

ExchangeOK::Row ExchangeOK::rowAt(const platform::IndexPath& indexPath) const
{
    // For delivered goods, (1,0) is Total and (0,3) is Delivery. For a coupon, (2,0) is Total, and
    // (1,0) is a plain row holding the exchange code.
    if (order.isDeliveredGoods())
        return indexPath.section == 1 ? Row::Total : indexPath.row == 3 ? Row::Delivery : Row::Plain;
    return indexPath.section == 2 ? Row::Total : Row::Plain;
}

int ExchangeOK::numberOfSectionsInTableView(platform::TableView&)
{
    return order.isDeliveredGoods() ? 2 : 3;
}

int ExchangeOK::numberOfRowsInSection(platform::TableView&, int section)
{
    // No rows appear until the order has arrived, so no cell reads an absent model.
    if (!order.hasArrived())
        return 0;
    return section == 0 ? 4 : 1;
}

std::shared_ptr<platform::TableViewCell> ExchangeOK::cellForRowAtIndexPath(platform::TableView& table,
                                                                           const platform::IndexPath& indexPath)
{
    switch (rowAt(indexPath)) {
    case Row::Delivery: {
        auto cell = OrderFormRows::dequeue<DistributionInfomationTCell>(table, indexPath);
        cell->setModel(order.contactModel);
        return cell;
    }
    case Row::Total: {
        auto cell = OrderFormRows::dequeue<OrangeCoinTotalPriceTCell>(table, indexPath);
        cell->setExchangeOKModel(order.orderModel);
        return cell;
    }
    case Row::Plain:
        break;
    }
    auto cell = table.dequeueReusableCell(kExchangeOKPlainCell, indexPath);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    const auto section = static_cast<std::size_t>(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A coupon's fourth row is its valid time, under the caption that follows the delivery's.
    const std::size_t keyRow = section == 0 && row == 3 ? 4 : row;
    const auto& captions = keys();
    const auto& texts = values();
    // The bounds checks give empty text when a section or row has no entry, for example while
    // values() is still empty.
    cell->textLabel()->setText(section < captions.size() && keyRow < captions[section].size() ? captions[section][keyRow]
                                                                                              : "");
    cell->detailTextLabel()->setText(section < texts.size() && row < texts[section].size() ? texts[section][row] : "");
    // Section 0 is grey; any other plain row, which is only the coupon's code, takes the theme
    // colour.
    const auto colour = section == 0 ? OrderFormViews::valueGrey() : RQAppDelegate::getChooseColor();
    cell->textLabel()->setTextColor(colour);
    cell->detailTextLabel()->setTextColor(colour);
    return cell;
}

double ExchangeOK::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    // The 40 applies only to the coupon layout's total in section 2. The delivered-goods total
    // sits in section 1 and gets 34.
    if (rowAt(indexPath) == Row::Delivery)
        return 82;
    return indexPath.section == 2 ? 40 : 34;
}

double ExchangeOK::heightForHeaderInSection(platform::TableView&, int section)
{
    // Section 0 carries the success header; every later section gets a 10-high grey gap.
    return section == 0 ? PayOKTableHeaderView::kHeight : 10;
}

double ExchangeOK::heightForFooterInSection(platform::TableView&, int)
{
    return 0.1;
}

std::shared_ptr<platform::View> ExchangeOK::viewForHeaderInSection(platform::TableView&, int section)
{
    // The header view is created anew on each call with its prompt text set.
    if (section == 0) {
        auto header = std::make_shared<PayOKTableHeaderView>();
        header->promptLabel->setText("兑换成功");
        return header;
    }
    auto gap = std::make_shared<platform::View>();
    gap->setBackgroundColor(OrderFormViews::tableGrey());
    return gap;
}
