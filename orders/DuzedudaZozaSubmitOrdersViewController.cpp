/*
 * Drives the order form for one goods item. viewDidLoad builds the table and a hidden payment
 * chooser on the key window, then asks for the goods detail. rowAt lays out the sections and rows
 * from isMaterial, isEditingAddress and isDefaultInformation. Pressing confirm posts
 * Pay/GenerateOrders, and parseOwnReply hands that reply to parseOrder, which stores the order id
 * and pay ways and then either opens the chooser or, for a free price, requests the pay detail
 * under kFreeOrderTag. parseFreeOrder announces a paid order under kPaySucceeded, and payOK,
 * observed only between viewWillAppear and viewWillDisappear, turns it into the success page.
 */
#include "orders/DuzedudaZozaSubmitOrdersViewController.h"

#include <any>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/MessageTool.h"
#include "core/ReplyId.h"
#include "orders/DuzedudaZozaAddNewAddressViewController.h"
#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/GoodsNameTCell.h"
#include "orders/OrderMoney.h"
#include "orders/OrderFormRows.h"
#include "orders/OrderPayDetail.h"
#include "orders/PurchaseCountTCell.h"
#include "orders/SubmitOrdersAddNewAddressTCell.h"
#include "orders/SubmitOrdersCarriageTCell.h"
#include "orders/SubmitOrdersConfirmThePaymentTCell.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/SubmitOrdersContactsTCell.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "orders/SubmitOrdersMessageBoardTCell.h"
#include "orders/SubmitOrdersQuanTCell.h"
#include "orders/payView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace json = platform::json;

using Form = DuzedudaZozaSubmitOrdersViewController;

namespace {

// Notification name for a paid order. parseFreeOrder posts it with the order detail as its object,
// and payOK receives it while the form is on screen.
constexpr const char* kPaySucceeded = "NotificationPayMoneySucceed";

} // namespace

Form::~DuzedudaZozaSubmitOrdersViewController()
{
    // The chooser leaves the window with the form.
    if (payView_)
        payView_->removeFromSuperview();
}

void Form::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    prepareForm();

    // The chooser is screen-sized and added to the key window, not to the form's view, so it
    // covers the navigation bar too. It stays hidden until parseOrder has pay ways to show. With
    // no key window it is created but attached to no window.
    payView_ = std::make_shared<payView>(platform::Device::screenBounds());
    payView_->setDelegate(sharedAs<payDelegate>());
    payView_->setHidden(true);
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(payView_);

    // The three goods-detail cells are registered before the table is connected, so they are known
    // before it starts dequeuing.
    OrderFormRows::registerRow<GoodsNameTCell>(*tableView);
    OrderFormRows::registerRow<SubmitOrdersCarriageTCell>(*tableView);
    OrderFormRows::registerRow<SubmitOrdersQuanTCell>(*tableView);
    connectTable();

    // The goods id goes as SPId, alongside the session token.
    loadGoodsAndAddresses(MallRequest::requestWithUrlStr(MallRequest::urlWithPath(
        "Merchant/GetSalesPromotionsDetail", {{"SPId", goodsId()}, {"Token", token()}})));
}

void Form::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The observer is added each time the form appears and removed in viewWillDisappear, so only a
    // visible form reacts to a paid order.
    payObserver_ =
        platform::NotificationCenter::defaultCenter().addObserver(kPaySucceeded, platform::weakCall(this, &Form::payOK));
}

void Form::viewWillDisappear(bool animated)
{
    // The chooser sits on the window, not in this form's view, so it must be hidden here or it
    // would stay over the next screen.
    if (payView_)
        payView_->setHidden(true);
    payObserver_.remove();
    ConsigneeFormViewController::viewWillDisappear(animated);
}

// --- Replies -------------------------------------------------------------------------------

void Form::parseOwnReply(platform::FormRequest& request, const nlohmann::json& reply)
{
    // Only the free-order detail request carries kFreeOrderTag (3000). Every other own reply, the
    // order creation included, is read as an order-creation reply.
    if (request.tag == kFreeOrderTag)
        parseFreeOrder(reply);
    else
        parseOrder(reply);
}

void Form::parseOrder(const nlohmann::json& reply)
{
    // Any status other than "0" ends handling here, with no order stored.
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    const nlohmann::json& data = json::member(reply, "Data");
    // Without the order's id there is no order to pay, and the stored order
    // that the payment confirmation reads stays as it was.
    const auto created = ReplyId::read(json::member(data, "Order_Idx"));
    if (!created)
        return;
    orderId = *created;
    const nlohmann::json& offered = json::member(data, "PayWays");
    // A PayWays that is missing or not an array becomes an empty list, so the chooser always gets
    // an array.
    payWays = offered.is_array() ? offered : nlohmann::json::array();
    // The payment confirmation reads the order to confirm from here.
    platform::UserDefaults::standard().setString("OrderId", orderId);
    CommonInstance::instance().payWayArray = payWays;

    // A free price skips the chooser: the order's pay detail is fetched at once with GET and
    // tagged kFreeOrderTag, so its reply comes back through parseOwnReply to parseFreeOrder.
    if (OrderMoney::isFreePrice(json::member(data, "Price"))) {
        showProgress();
        auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsApiBaseUrl")
                                                                 + "Pay/GetOrderPayDetail",
                                                             {{"Token", token()}, {"OrderId", orderId}});
        // If the request cannot be built, systemError hides the progress just shown and shows the
        // generic error.
        if (!request) {
            systemError();
            return;
        }
        request->setRequestMethod("GET");
        request->tag = kFreeOrderTag;
        answerTo(*request);
        startOwn(request);
        return;
    }
    // A priced order opens the chooser with the offered ways. PayMoneyAction later pays the stored
    // orderId with the way picked.
    payView_->getPayMent(payWays);
    payView_->setHidden(false);
}

void Form::parseFreeOrder(const nlohmann::json& reply)
{
    // Only a detail the server vouches for counts as a paid order, and only
    // an order detail, an object, makes the payment-success page.
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    const nlohmann::json& data = json::member(reply, "Data");
    // A Data that is not an object posts nothing, so no success page opens.
    if (data.is_object())
        platform::NotificationCenter::defaultCenter().post(kPaySucceeded, std::any(data));
}

// --- The table ------------------------------------------------------------------------------

int Form::closedSection(int section) const
{
    // While a physical-goods form lists the addresses, sections 1 and 2 hold the add-address row
    // and the address list, so every later section shifts by two. For example, section 3 maps to
    // closed section 1 (goods) and section 7 maps to 5 (confirm).
    return isMaterial && isEditingAddress && section >= 3 ? section - 2 : section;
}

Form::Row Form::rowAt(const platform::IndexPath& indexPath) const
{
    // isDefaultInformation 1 blanks every row. With zero rows per section, the table is left with
    // four empty sections.
    if (isDefaultInformation == 1)
        return Row::Empty;
    const int row = indexPath.row;
    // Non-material layout has four sections. The first holds goods, quantity and a money row, the
    // second two coupon rows, the third one money row, and the fourth the confirm button.
    if (!isMaterial) {
        switch (indexPath.section) {
        case 0:
            return row == 0 ? Row::Goods : row == 1 ? Row::Quantity : Row::Money;
        case 1:
            return Row::Coupon;
        case 2:
            return Row::Money;
        case 3:
            return Row::Confirm;
        default:
            return Row::Empty;
        }
    }
    if (isEditingAddress && indexPath.section == 1)
        return Row::AddAddress;
    if (isEditingAddress && indexPath.section == 2)
        return Row::ListedConsignee;
    // Closed physical-goods layout: the consignee first, then a four-row goods section whose rows
    // after Quantity are all money rows, then coupons, money, the shop message and confirm.
    switch (closedSection(indexPath.section)) {
    case 0:
        return Row::HeadConsignee;
    case 1:
        return row == 0 ? Row::Goods : row == 1 ? Row::Quantity : Row::Money;
    case 2:
        return Row::Coupon;
    case 3:
        return Row::Money;
    case 4:
        return Row::Message;
    case 5:
        return Row::Confirm;
    default:
        return Row::Empty;
    }
}

int Form::numberOfSectionsInTableView(platform::TableView&)
{
    // Non-material and blanked forms always have four sections. A physical-goods form has six, or
    // eight while the address list is open.
    if (isDefaultInformation == 1 || !isMaterial)
        return 4;
    return isEditingAddress ? 8 : 6;
}

int Form::numberOfRowsInSection(platform::TableView&, int section)
{
    if (isDefaultInformation == 1)
        return 0;
    if (!isMaterial) {
        static constexpr int kRows[] = {3, 2, 1, 1};
        return section >= 0 && section < 4 ? kRows[section] : 0;
    }
    if (isEditingAddress && section == 1)
        return 1;
    // One row per address in contactsModels, which can be none.
    if (isEditingAddress && section == 2)
        return static_cast<int>(contactsModels.size());
    static constexpr int kRows[] = {1, 4, 2, 1, 1, 1};
    const int closed = closedSection(section);
    // A section outside the layout reports no rows.
    return closed >= 0 && closed < 6 ? kRows[closed] : 0;
}

std::shared_ptr<platform::TableViewCell> Form::cellForRowAtIndexPath(platform::TableView& table,
                                                                     const platform::IndexPath& indexPath)
{
    switch (rowAt(indexPath)) {
    case Row::HeadConsignee:
        return consigneeCell(table, indexPath);
    case Row::ListedConsignee:
        return listedConsigneeCell(table, indexPath);
    case Row::AddAddress:
        return addAddressCell(table, indexPath);
    case Row::Goods: {
        auto cell = OrderFormRows::dequeue<GoodsNameTCell>(table, indexPath);
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Quantity:
        return countCell(table, indexPath);
    case Row::Money: {
        auto cell = OrderFormRows::dequeue<SubmitOrdersCarriageTCell>(table, indexPath);
        // goodsModel is one record shared by the money and coupon rows. Its indexPath is set just
        // before setModel so that each cell reads its own row, and the next cell then overwrites
        // it.
        goodsModel->indexPath = indexPath;
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Coupon: {
        auto cell = OrderFormRows::dequeue<SubmitOrdersQuanTCell>(table, indexPath);
        goodsModel->indexPath = indexPath;
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Message:
        return messageCell(table, indexPath);
    case Row::Confirm:
        return confirmCell(table, indexPath, "确 认 支 付");
    case Row::Empty:
        break;
    }
    // Empty rows, and so every row of a blanked form, get the plain reusable cell.
    return table.dequeueReusableCell(kPlainCell, indexPath);
}

double Form::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    switch (rowAt(indexPath)) {
    case Row::HeadConsignee:
    case Row::ListedConsignee:
        return 83;
    case Row::Goods:
        return 53;
    case Row::Confirm:
        return 76;
    default:
        return 34;
    }
}

double Form::heightForHeaderInSection(platform::TableView&, int section)
{
    // Only the confirm section of a non-material form gets the taller 50 header; every other
    // section gets 10.
    return !isMaterial && section == 3 ? 50 : 10;
}

double Form::heightForFooterInSection(platform::TableView&, int)
{
    return 0.1;
}

// --- The payment road ------------------------------------------------------------------------

void Form::handleConfirmPaymentAction(platform::Button&)
{
    // Progress shows before the check, and systemError hides it again on the failure path.
    showProgress();
    if (!goodsModel) {
        systemError();
        return;
    }
    // The quantity and the total come from the goods record, the same numbers
    // the rows show, so the price sent is always the total the user saw.
    const long long count = json::longValue(goodsModel->goodsCount);
    auto request = platform::FormRequest::create(MallRequest::urlWithPath("Pay/GenerateOrders", {{"Token", token()}}));
    request->setRequestMethod("POST");
    request->addPostValue("NewsPaperGroupId", platform::Settings::value("NewspaperGroupIdx"));
    request->addPostValue("Coupon_Idx", goodsId());
    request->addPostValue("Count", std::to_string(count));
    request->addPostValue("Price", OrderMoney::yuanText(SubmitOrdersCarriageTCell::totalCents(*goodsModel)));
    // With no consignee chosen, UserAddressIdx is still sent, as an empty string.
    request->addPostValue("UserAddressIdx", contactModel ? json::textValue(contactModel->ID) : "");
    request->addPostValue("LeaveWord", leaveWord());
    answerTo(*request);
    // The request is not given kFreeOrderTag, so parseOwnReply passes its reply to parseOrder.
    startOwn(request);
}

void Form::PayMoneyAction(const std::string& payWay)
{
    // The chooser hides first, then the chosen way pays the order id that parseOrder stored.
    payView_->setHidden(true);
    payView_->Pay(payWay, orderId);
}

void Form::payOK(const platform::Notification& notification)
{
    // A notification whose object is not JSON still opens the page, built from an empty record.
    const auto* detail = std::any_cast<nlohmann::json>(&notification.object);
    auto page = std::make_shared<DuzedudaZozaPayOKViewController>();
    page->ordersModel = OrderPayDetail::paidOrderRecord(detail ? *detail : nlohmann::json());
    page->goodsType = isMaterial ? 1 : 0;
    // Without a navigation stack nothing is pushed.
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}

void Form::systemError()
{
    // The progress is hidden first, so the error message is not left under a spinner.
    hideProgress();
    MessageTool::showMessage("系统错误", true);
}
