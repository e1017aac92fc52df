/*
 * Builds the payment-success summary of one order as a grouped table of title and value rows.
 * keys() and values() hold three groups (goods, number and validity; voucher code; freight and
 * total), built once. entryAt maps each table row to a group and entry, and the layout depends on
 * goodsType. Physical goods show groups 0 and 2 with two rows each. A voucher shows all of group
 * 0, the code, and only the total from group 2. Back returns to the navigation root.
 */
#include "orders/DuzedudaZozaPayOKViewController.h"

#include "core/NSString_CreateNewString.h"
#include "core/RQAppDelegate.h"
#include "core/ServerTimeText.h"
#include "orders/OrderFormViews.h"
#include "orders/OrderMoney.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/PayOKTableHeaderView.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kReuseCell = "reuseCell";

} // namespace

void DuzedudaZozaPayOKViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackRootTitle("支付成功", true);
    tableView = std::make_shared<platform::TableView>(view()->bounds(), platform::TableViewStyle::Grouped);
    tableView->setBackgroundColor(platform::Color::clear());
    // Value1 cells put the title on the left and the value on the right, which gives each row its
    // title and value layout.
    tableView->registerCellFactory(kReuseCell, [] {
        return std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Value1, kReuseCell);
    });
    tableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(tableView);
}

void DuzedudaZozaPayOKViewController::baseBack()
{
    // Popping to the root skips the order detail, since its unpaid state no longer holds.
    if (auto stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
}

const std::vector<std::vector<std::string>>& DuzedudaZozaPayOKViewController::keys()
{
    // An empty vector means not built yet; the titles are fixed after the first call.
    if (keys_.empty())
        keys_ = {{"商        品", "交易单号", "有效时间"}, {"消费券码"}, {"运        费", "总        价"}};
    return keys_;
}

const std::vector<std::vector<std::string>>& DuzedudaZozaPayOKViewController::values()
{
    // The values are built once on first use, so ordersModel has to be set before the table loads;
    // later changes to it are not shown.
    if (values_.empty()) {
        namespace json = platform::json;
        OrdersClassifyModel none;
        const OrdersClassifyModel& order = ordersModel ? *ordersModel : none;
        // A blank freight shows "¥0.00"; any other value goes through cents into spaced price
        // text, the same as the total.
        const std::string freight =
            json::textValue(order.Freight).empty() ? "¥0.00"
                                                   : OrderMoney::spacedPriceText(OrderMoney::cents(order.Freight));
        values_ = {{json::textValue(order.OrderName), json::textValue(order.OrderNo),
                    ServerTimeText::displayText(json::textValue(order.ValidTime))},
                   {NSString_CreateNewString::addSpaceToString(json::textValue(order.ExtractionCode), 3, 1)},
                   {freight, OrderMoney::spacedPriceText(OrderMoney::cents(order.Price))}};
    }
    return values_;
}

int DuzedudaZozaPayOKViewController::numberOfSectionsInTableView(platform::TableView&)
{
    return isMaterial() ? 2 : 3;
}

int DuzedudaZozaPayOKViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    if (isMaterial())
        return 2;
    return section == 0 ? 3 : 1;
}

// Example: for a voucher, section 2 row 0 gives {2, 1}, the total. For physical goods, section 1
// row 1 also gives {2, 1}.
std::pair<std::size_t, std::size_t> DuzedudaZozaPayOKViewController::entryAt(const platform::IndexPath& indexPath) const
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (isMaterial())
        return {indexPath.section == 0 ? 0 : 2, row};
    // The voucher's last section shows the total alone, the last entry of the third group.
    if (indexPath.section == 2)
        return {2, 1};
    return {static_cast<std::size_t>(indexPath.section), row};
}

std::shared_ptr<platform::TableViewCell> DuzedudaZozaPayOKViewController::cellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCell(kReuseCell, indexPath);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    const auto [group, entry] = entryAt(indexPath);
    const auto& groupKeys = keys().at(group);
    const auto& groupValues = values().at(group);
    // An entry outside its group leaves the cell without text rather than reading past the end.
    if (entry >= groupKeys.size() || entry >= groupValues.size())
        return cell;
    cell->textLabel()->setText(groupKeys[entry]);
    cell->detailTextLabel()->setText(groupValues[entry]);
    const auto theme = RQAppDelegate::getChooseColor();
    const auto grey = OrderFormViews::valueGrey();
    // Titles in section 0 are grey. For a voucher, section 1 (the code) keeps a grey title but a
    // themed value; every other later row has both title and value themed.
    const bool themedTitle = indexPath.section > 0 && (isMaterial() || indexPath.section == 2);
    const bool themedValue = indexPath.section > 0;
    cell->textLabel()->setTextColor(themedTitle ? theme : grey);
    cell->detailTextLabel()->setTextColor(themedValue ? theme : grey);
    return cell;
}

double DuzedudaZozaPayOKViewController::heightForRowAtIndexPath(platform::TableView&,
                                                                const platform::IndexPath& indexPath)
{
    // Only the voucher's total row is taller, at 40 points against 34 for the others.
    return !isMaterial() && indexPath.section == 2 ? 40 : 34;
}

double DuzedudaZozaPayOKViewController::heightForHeaderInSection(platform::TableView&, int section)
{
    return section == 0 ? PayOKTableHeaderView::kHeight : 10;
}

double DuzedudaZozaPayOKViewController::heightForFooterInSection(platform::TableView&, int)
{
    return 0.1;
}

std::shared_ptr<platform::View> DuzedudaZozaPayOKViewController::viewForHeaderInSection(platform::TableView&,
                                                                                        int section)
{
    if (section == 0)
        return std::make_shared<PayOKTableHeaderView>();
    auto gap = std::make_shared<platform::View>();
    gap->setBackgroundColor(OrderFormViews::tableGrey());
    return gap;
}
