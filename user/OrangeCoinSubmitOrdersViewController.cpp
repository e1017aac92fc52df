/*
 * Runs the coin exchange form on top of the shared consignee form. viewDidLoad loads the goods and
 * the reader's addresses, and rowAt maps each index path to a kind of row for the table callbacks.
 * The layout depends on isDefaultInformation, isMaterial and isEditingAddress. The confirm button
 * asks the reader to approve the coin cost and keeps the count and price it showed. Approval posts
 * the order with those values, and a normal reply that carries an order id stores the id and
 * pushes the success page.
 */
#include "user/OrangeCoinSubmitOrdersViewController.h"

#include <vector>

#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/ReplyId.h"
#include "orders/OrderFormRows.h"
#include "orders/PurchaseCountTCell.h"
#include "orders/SubmitOrdersConfirmThePaymentTCell.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "user/OrangeCoinExchangeOKViewController.h"
#include "user/OrangeCoinGoodsNameTCell.h"
#include "user/OrangeCoinTotalPriceTCell.h"

namespace json = platform::json;

using CoinForm = OrangeCoinSubmitOrdersViewController;

void CoinForm::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // isMaterial is set after prepareForm, so the first layout is the address form until the
    // loaded goods say they are a coupon.
    prepareForm();
    // Until the goods say otherwise, they are delivered to an address.
    isMaterial = true;
    OrderFormRows::registerRow<OrangeCoinGoodsNameTCell>(*tableView);
    OrderFormRows::registerRow<OrangeCoinTotalPriceTCell>(*tableView);
    connectTable();
    // Loads the goods detail by goodsId together with the addresses, so goodsId must be set before
    // the screen loads.
    loadGoodsAndAddresses(
        MallRequest::requestWithUrlStr(MallRequest::urlWithPath("User/GetIntegralCommodityDetail", {{"Id", goodsId()}})));
}

void CoinForm::viewWillAppear(bool animated)
{
    ConsigneeFormViewController::viewWillAppear(animated);
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::LightContent);
}

// --- The table ------------------------------------------------------------------------------

CoinForm::Row CoinForm::rowAt(const platform::IndexPath& indexPath) const
{
    // While isDefaultInformation is 1, every index path is Empty and every section has no rows, so
    // the table stays blank.
    if (isDefaultInformation == 1)
        return Row::Empty;
    const int row = indexPath.row;
    int section = indexPath.section;
    // A coupon has three sections: section 0 holds the goods (row 0) and the count (row 1),
    // section 1 the total, and section 2 the confirm button.
    if (!isMaterial) {
        // A coupon has no consignee and no remark.
        static constexpr Row kCouponSections[] = {Row::Goods, Row::Total, Row::Confirm};
        if (section < 0 || section > 2)
            return Row::Empty;
        return section == 0 && row == 1 ? Row::Count : kCouponSections[section];
    }
    // While editing the address, sections 1 and 2 hold the add-address entry and the address list,
    // so later sections shift down by two. For example, section 5 becomes 3, which is the remark.
    if (isEditingAddress) {
        if (section == 1)
            return Row::AddAddress;
        if (section == 2)
            return Row::ListedConsignee;
        if (section > 2)
            section -= 2;
    }
    switch (section) {
    case 0:
        return Row::HeadConsignee;
    case 1:
        return row == 0 ? Row::Goods : Row::Count;
    case 2:
        return Row::Total;
    case 3:
        return Row::Remark;
    case 4:
        return Row::Confirm;
    default:
        return Row::Empty;
    }
}

// The section counts match rowAt: 3 for a coupon, 5 for the address form, and 7 while the two
// address sections are inserted.
int CoinForm::numberOfSectionsInTableView(platform::TableView&)
{
    if (!isMaterial)
        return 3;
    return isEditingAddress ? 7 : 5;
}

int CoinForm::numberOfRowsInSection(platform::TableView&, int section)
{
    if (isDefaultInformation == 1)
        return 0;
    // The kind of a section's first row decides its row count. The goods section has two rows, the
    // goods and the count below it.
    switch (rowAt({section, 0})) {
    case Row::Goods:
        return 2;
    case Row::ListedConsignee:
        return static_cast<int>(contactsModels.size());
    case Row::Empty:
        return 0;
    default:
        return 1;
    }
}

std::shared_ptr<platform::TableViewCell> CoinForm::cellForRowAtIndexPath(platform::TableView& table,
                                                                         const platform::IndexPath& indexPath)
{
    switch (rowAt(indexPath)) {
    case Row::HeadConsignee:
        return consigneeCell(table, indexPath);
    case Row::ListedConsignee:
        // A row past the end of the address list falls through to a plain cell instead of reading
        // contactsModels out of range.
        if (static_cast<std::size_t>(indexPath.row) < contactsModels.size())
            return listedConsigneeCell(table, indexPath);
        break;
    case Row::AddAddress:
        return addAddressCell(table, indexPath);
    case Row::Goods: {
        auto cell = OrderFormRows::dequeue<OrangeCoinGoodsNameTCell>(table, indexPath);
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Count: {
        auto cell = countCell(table, indexPath);
        // The shared count row keeps its layout, but its caption names the exchange count.
        std::static_pointer_cast<PurchaseCountTCell>(cell)->keyLabel->setText("兑换数量");
        return cell;
    }
    case Row::Total: {
        auto cell = OrderFormRows::dequeue<OrangeCoinTotalPriceTCell>(table, indexPath);
        // The total cell gets the goods record with this row's index path stored on it before
        // setModel shows the coin total.
        goodsModel->indexPath = indexPath;
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Remark:
        return messageCell(table, indexPath);
    case Row::Confirm: {
        auto cell = confirmCell(table, indexPath, "确 认 兑 换");
        // The row's prompt speaks of paying in time, and an exchange has nothing to pay.
        std::static_pointer_cast<SubmitOrdersConfirmThePaymentTCell>(cell)->overduePromptLabel->setText("");
        return cell;
    }
    case Row::Empty:
        break;
    }
    // Empty rows and out-of-range address rows get a plain reusable cell.
    return table.dequeueReusableCell(kPlainCell, indexPath);
}

// Address rows are 83 pt and the confirm row is 76 pt. Every other row, including the goods,
// count, total and remark rows, is 34 pt.
double CoinForm::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    switch (rowAt(indexPath)) {
    case Row::HeadConsignee:
    case Row::ListedConsignee:
        return 83;
    case Row::Confirm:
        return 76;
    default:
        return 34;
    }
}

double CoinForm::heightForHeaderInSection(platform::TableView&, int section)
{
    // The coupon's button stands apart from its total.
    return isDefaultInformation == 0 && !isMaterial && section == 2 ? 50 : 10;
}

double CoinForm::heightForFooterInSection(platform::TableView&, int)
{
    // Sections have no visible footer; the height is 0.1 pt instead of 0.
    return 0.1;
}

// --- The exchange ---------------------------------------------------------------------------

void CoinForm::handleConfirmPaymentAction(platform::Button&)
{
    // Without a loaded goods record the button does nothing.
    if (!goodsModel)
        return;
    // The question and the order carry one count and one price, both taken
    // from the goods record now; the server decides on address and balance.
    askedCount_ = std::to_string(json::longValue(goodsModel->goodsCount));
    // For example, a PresentPrice of 12 with a count of 3 stores askedCount_ "3" and askedPrice_
    // "36". The alert then reads "此次兑换将使用 36vu, 确认兑换？".
    askedPrice_ = std::to_string(OrangeCoinTotalPriceTCell::totalCoins(*goodsModel));
    auto alert = std::make_shared<platform::AlertView>(
        "", "此次兑换将使用" + OrangeCoinTotalPriceTCell::coinsTitle(askedPrice_) + "vu, 确认兑换？",
        std::weak_ptr<platform::AlertViewDelegate>{}, "取消", std::vector<std::string>{"确认"});
    // The answer comes back through a weak call, so an answer that arrives after the form is gone
    // does nothing.
    alert->onClick = platform::weakCall(this, &CoinForm::exchangeQuestionAnswered);
    alert->show();
}

void CoinForm::exchangeQuestionAnswered(platform::AlertView&, int buttonIndex)
{
    // Index 0 is "取消", which leaves the form as it was.
    if (buttonIndex == 1)
        submitOrder(askedCount_, askedPrice_);
}

void CoinForm::submitOrder(const std::string& count, const std::string& price)
{
    showProgress();
    // The token goes in the query and the order fields go as POST values.
    auto request =
        platform::FormRequest::create(MallRequest::urlWithPath("User/GenerateIntegralOrders", {{"Token", token()}}));
    request->setRequestMethod("POST");
    request->addPostValue("NewsPaperGroupId", platform::Settings::value("NewspaperGroupIdx"));
    request->addPostValue("Coupon_Idx", goodsId());
    request->addPostValue("Count", count);
    request->addPostValue("Price", price);
    // A coupon sends the reader's first address too, when there is one.
    request->addPostValue("UserAddressIdx", contactModel ? json::textValue(contactModel->ID) : "");
    request->addPostValue("LeaveWord", leaveWord());
    // The tag marks the request as the order request.
    request->tag = kOrderTag;
    answerTo(*request);
    startOwn(request);
}

void CoinForm::parseOwnReply(platform::FormRequest&, const nlohmann::json& reply)
{
    // A reply whose check does not return "0" ends here, and the form stays open.
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    // Without the order's id there is no order to store or to show: the form
    // stays as it was, so the reader can confirm again.
    const auto created = ReplyId::read(json::member(json::member(reply, "Data"), "Order_Idx"));
    if (!created)
        return;
    orderId = *created;
    // The order id is kept in user defaults under "OrderId" as well as on the form, before the
    // success page opens.
    platform::UserDefaults::standard().setString("OrderId", orderId);
    exchangeOK();
}

void CoinForm::exchangeOK()
{
    auto page = std::make_shared<OrangeCoinExchangeOKViewController>();
    page->orderId = orderId;
    // With no navigation controller the order is still stored, but no page is shown.
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}
