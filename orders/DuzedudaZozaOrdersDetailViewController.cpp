/*
 * Shows one mall order fetched from the server and lets the user act on it from the last section's
 * header. The screen loads the order on load, and parseDetail replaces the model and maps its
 * status to a state index. Row counts, cell kinds and the header all follow that index and
 * goodsType, so every change goes through changeState or parseDetail and then a reload. Requests
 * are kept in requests_ until they answer, and their tag picks the parser. Payment, comment and
 * refund results come back by notification, by alert or by request, and are passed on to the weak
 * delegate.
 */
#include "orders/DuzedudaZozaOrdersDetailViewController.h"

#include <any>

#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/NSString_CreateNewString.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyId.h"
#include "mall/DuzedudaZozaCommentViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "mall/GoodsDetailSourceType.h"
#include "orders/DuzedudaZozaOrdersDetailViewControllerDelegate.h"
#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/OrangeCoinOrdersDetailRemarkTCell.h"
#include "orders/OrderFormViews.h"
#include "orders/OrderPayDetail.h"
#include "orders/OrderStatusCode.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/OrdersDetailAccessoryIndicatorTCell.h"
#include "orders/OrdersDetailAdaptionCell.h"
#include "orders/OrdersDetailSectionHeaderView.h"
#include "orders/OrdersDetailTCell.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/payView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace json = platform::json;

using Detail = DuzedudaZozaOrdersDetailViewController;

namespace {

// The payment-success notification name; it is observed only while the screen is visible, between
// viewWillAppear and viewWillDisappear.
constexpr const char* kDetailPaySucceeded = "NotificationPayMoneySucceed";
constexpr double kDetailRowHeight = 44;
constexpr double kDetailGapHeight = 10;

// The cast is unchecked, so Cell::kReuseIdentifier must be registered with a factory that builds a
// Cell; viewDidLoad registers the four kinds used here.
template <class Cell>
std::shared_ptr<Cell> dequeueDetailRow(platform::TableView& table, const platform::IndexPath& indexPath)
{
    return std::static_pointer_cast<Cell>(table.dequeueReusableCell(Cell::kReuseIdentifier, indexPath));
}

// The rows of section 0 by state index (0 to 8): physical goods show nothing
// there once paid and unused or in a refund, a voucher nothing in state 4.
constexpr int kPhysicalRows[] = {10, 0, 12, 12, 10, 0, 0, 0, 0};
// A state index of 9 or more is never used as an index here; numberOfRowsInSection gives 0 rows
// for it.
constexpr int kVoucherRows[] = {5, 7, 7, 7, 5, 7, 7, 7, 0};

} // namespace

// The requests lose their callbacks before they are cancelled, so no answer arrives after
// destruction. payView_ lives on the key window rather than in this view, so it has to be taken
// off there.
Detail::~DuzedudaZozaOrdersDetailViewController()
{
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
    if (payView_)
        payView_->removeFromSuperview();
}

// Example: OrderStatusCode::Refunded gives 6. A code outside the nine cases returns `current`, so
// the screen keeps its last state instead of jumping to 0 (unpaid).
unsigned Detail::stateIndexOf(int orderStatus, unsigned current)
{
    switch (orderStatus) {
    case OrderStatusCode::Unpaid: return 0;
    case OrderStatusCode::PaidUnused: return 1;
    case OrderStatusCode::UsedNotCommented: return 2;
    case OrderStatusCode::UsedCommented: return 3;
    case OrderStatusCode::Closed: return 4;
    case OrderStatusCode::Refunding: return 5;
    case OrderStatusCode::Refunded: return 6;
    case OrderStatusCode::RefundRefused: return 7;
    case OrderStatusCode::Finished: return 8;
    default: return current;
    }
}

void Detail::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("订单详情", true);

    // The table fills the whole screen and is grouped, so each section is separated by its header
    // view.
    tableView = std::make_shared<platform::TableView>(
        platform::Device::screenBounds(), platform::TableViewStyle::Grouped);
    tableView->setBackgroundColor(OrderFormViews::tableGrey());
    view()->addSubview(tableView);

    // The pay sheet sits on the key window so that it covers the navigation bar. It starts hidden,
    // and pay() shows it for an unpaid order.
    payView_ = std::make_shared<payView>(platform::Device::screenBounds());
    payView_->setDelegate(sharedAs<payDelegate>());
    payView_->setHidden(true);
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(payView_);

    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    token = CommonInstance::instance().userBean.loginToken;
    // With -1, every section has 0 rows until the first parseDetail sets the real type.
    goodsType = -1;
    // The comment observer lasts as long as the screen does, unlike the pay observer, because the
    // comment page is pushed over this screen.
    commentObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        DuzedudaZozaCommentViewController::kCommentSucceedNotification,
        platform::weakCall(this, &Detail::updateCommentOrderState));

    tableView->registerCellFactory(OrdersDetailAdaptionCell::kReuseIdentifier,
                                   [] { return std::make_shared<OrdersDetailAdaptionCell>(); });
    tableView->registerCellFactory(OrdersDetailTCell::kReuseIdentifier,
                                   [] { return std::make_shared<OrdersDetailTCell>(); });
    tableView->registerCellFactory(OrdersDetailAccessoryIndicatorTCell::kReuseIdentifier,
                                   [] { return std::make_shared<OrdersDetailAccessoryIndicatorTCell>(); });
    tableView->registerCellFactory(OrangeCoinOrdersDetailRemarkTCell::kReuseIdentifier,
                                   [] { return std::make_shared<OrangeCoinOrdersDetailRemarkTCell>(); });
    // The data source is set only after all four cell factories are registered, because
    // dequeueDetailRow relies on them.
    tableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView->setDelegate(sharedAs<platform::TableViewDelegate>());

    // The first fetch runs once the table and the token are in place. Its answer goes to
    // parseDetail.
    askForOrder(kDetailTag);
}

void Detail::askForOrder(int tag)
{
    // Uses orderId, token and the group as they stand; viewWillAppear refreshes the last two
    // before every appearance.
    start(MallRequest::urlWithPath("Pay/GetOrderPayDetail",
                                   {{"OrderId", orderId}, {"Token", token}, {"NewsPaperGroupId", newspaperGroupIdx}}),
          tag);
}

void Detail::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The login token and the group are read again each time, so a request made after a new login
    // uses current values.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    token = CommonInstance::instance().userBean.loginToken;
    if (auto stack = navigationController()) {
        auto bar = stack->navigationBar();
        bar->setTintColor(RQAppDelegate::getChooseColor());
        bar->setTranslucent(true);
    }
    // Added on each appearance and removed in viewWillDisappear, so exactly one observer is live
    // while the screen is visible.
    payObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        kDetailPaySucceeded, platform::weakCall(this, &Detail::orderDetailPayOK));
}

void Detail::viewWillDisappear(bool animated)
{
    // The pay sheet is on the window, not in this view, so it would stay over the next screen if
    // it were not hidden.
    if (payView_)
        payView_->setHidden(true);
    // The delegate is told only when the screen is popped, not when a page is pushed over it, and
    // only if a payment or a comment happened.
    if (isMovingFromParentViewController() && (paymentState || isCommentSucceed))
        if (auto owner = delegate.lock())
            owner->passTheStateOfPayment(paymentState, isCommentSucceed, model);
    payObserver_.remove();
    BaseViewController::viewWillDisappear(animated);
}

// --- Requests ------------------------------------------------------------------------------

void Detail::start(const std::string& url, int tag)
{
    // Every request of this screen is a GET built from a URL; its tag decides which parser gets
    // the answer.
    auto request = MallRequest::requestWithUrlStr(url);
    request->tag = tag;
    // The server makes the refund on this GET.
    request->setChangesServerState(tag == kRefundTag);
    request->onFinished = platform::weakCall(this, &Detail::requestFinished);
    request->onFailed = platform::weakCall(this, &Detail::requestFailed);
    // requests_ holds the only strong reference shown, which keeps the request alive until one of
    // its callbacks removes it.
    requests_.push_back(request);
    request->startAsynchronous();
}

void Detail::requestFinished(platform::FormRequest& request)
{
    // The finished request is dropped first. A parser that starts a new request then adds it to a
    // list that no longer holds this one.
    std::erase_if(requests_, [&request](const auto& own) { return own.get() == &request; });
    const nlohmann::json reply = MallRequest::replyObject(request);
    // kDetailTag and kDetailAfterRefundTag both end in parseDetail; only the refund has its own
    // parser.
    if (request.tag == kRefundTag)
        parseRefund(reply);
    else
        parseDetail(reply);
}

void Detail::requestFailed(platform::FormRequest& request)
{
    std::erase_if(requests_, [&request](const auto& own) { return own.get() == &request; });
    // The refund's failure has been shown; the order stays as it was shown.
    if (request.tag == kDetailAfterRefundTag)
        return;
    MallRequest::showFailureAlert();
    if (request.tag != kRefundTag)
        return;
    // The server may have made the refund and lost only its answer, and the
    // refund is never sent again: the order shows what the server now holds,
    // and so does the list, whose segments may have changed.
    askForOrder(kDetailAfterRefundTag);
    if (auto owner = delegate.lock())
        owner->passTheStateOfUnusedStateChanged(true);
}

void Detail::parseDetail(const nlohmann::json& reply)
{
    // Any answer other than "0" is left to MallReplyCheck to report, and the screen keeps what it
    // showed.
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    const nlohmann::json& data = json::member(reply, "Data");
    // A reply without an order describes nothing to show or to pay: the
    // opener's record stays, rather than an empty one that reads as unpaid.
    if (!data.is_object())
        return;
    const nlohmann::json& offered = json::member(data, "PayWays");
    // payWays is always left as an array, even when the reply has no "PayWays" or it is not an
    // array.
    payWays = offered.is_array() ? offered : nlohmann::json::array();
    model = std::make_shared<OrdersClassifyModel>();
    model->initWithDictionary(data);
    // The model and the contact model are rebuilt from scratch on every reply, so earlier local
    // state changes are lost in favour of the server's state.
    goodsType = json::intValue(model->OrderType);
    contactModel = std::make_shared<SubmitOrdersContactsModel>();
    contactModel->initWithDictionary(json::member(data, "UserAddress"));
    // Example: a reply with status Refunding sets the index to 5. A voucher then shows
    // kVoucherRows[5] = 7 rows and, since showsVoucherCode holds, 4 rows in section 1.
    orderTransactionStatus = stateIndexOf(OrderStatusCode::of(model->OrderStatus), orderTransactionStatus);
    tableView->reloadData();
}

void Detail::parseRefund(const nlohmann::json& reply)
{
    // A refusal tells the user why, rather than leaving the request unanswered.
    const std::string answer =
        MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this(), MallReplyCheck::RefusalAlert::Silent);
    // With the Silent option the check does not alert by itself. Code "4" stays quiet here, and
    // any other refusal shows its message if that is not blank.
    if (answer != "0") {
        const std::string message = json::textValue(json::member(reply, "Message"));
        if (answer != "4" && !NSString_CreateNewString::judgeIsBlankStringWithString(message)) {
            auto alert = std::make_shared<platform::AlertView>("提示", message, std::weak_ptr<platform::AlertViewDelegate>(),
                                                               "确认");
            alert->show();
        }
        return;
    }
    // The screen moves to the refund state locally without fetching the order again, and tells the
    // list at once so it can reload.
    changeState("-2");
    isRequestRefund = true;
    if (auto owner = delegate.lock())
        owner->passTheStateOfUnusedStateChanged(isRequestRefund);
}

void Detail::changeState(const char* orderStatus)
{
    // With no model yet, the status cannot be stored; the table is still reloaded, and it shows 0
    // rows.
    if (model) {
        model->OrderStatus = orderStatus;
        orderTransactionStatus = stateIndexOf(OrderStatusCode::of(model->OrderStatus), orderTransactionStatus);
    }
    tableView->reloadData();
}

// --- The table ------------------------------------------------------------------------------

bool Detail::showsVoucherCode() const
{
    // The voucher code is shown only for a voucher that is paid but unused (1), refunding (5) or
    // refused a refund (7).
    return !isPhysical() && (orderTransactionStatus == 1 || orderTransactionStatus == 5 || orderTransactionStatus == 7);
}

int Detail::numberOfSectionsInTableView(platform::TableView&)
{
    return 3;
}

int Detail::numberOfRowsInSection(platform::TableView&, int section)
{
    // Row counts stay at 0 until an order is parsed. Because of this, cellForRowAtIndexPath can
    // use model without a null check.
    if (goodsType == -1 || !model)
        return 0;
    switch (section) {
    case 0:
        // Example: physical goods in state 0 get kPhysicalRows[0] = 10 rows, and a voucher in
        // state 4 gets kVoucherRows[4] = 5.
        return orderTransactionStatus < 9 ? (isPhysical() ? kPhysicalRows : kVoucherRows)[orderTransactionStatus] : 0;
    case 1:
        // 4 rows when the voucher code and its validity sit above the order number row, otherwise
        // 2.
        return showsVoucherCode() ? 4 : 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

std::shared_ptr<platform::TableViewCell> Detail::cellForRowAtIndexPath(platform::TableView& table,
                                                                       const platform::IndexPath& indexPath)
{
    // The shared model carries the row being drawn; the cells read the row from it, so this has to
    // be set before each cell is configured.
    model->indexPath = indexPath;
    if (indexPath.section == 2) {
        // A blank notice is replaced in the model itself, so heightForRowAtIndexPath measures the
        // same text that is drawn.
        if (NSString_CreateNewString::judgeIsBlankStringWithString(model->Notice))
            model->Notice = "暂无消费须知";
        auto cell = dequeueDetailRow<OrdersDetailAdaptionCell>(table, indexPath);
        cell->setDuzedudaZozaOrderModel(model);
        cell->cellAdaptionHeight();
        return cell;
    }
    const int row = indexPath.row;
    // Rows 0 and 1 of section 0 are the goods and the shop; didSelectRowAtIndexPath opens their
    // pages.
    if (indexPath.section == 0 && row <= 1) {
        auto cell = dequeueDetailRow<OrdersDetailAccessoryIndicatorTCell>(table, indexPath);
        cell->setOrderModel(model);
        return cell;
    }
    // For physical goods, rows 2 to 5 show the delivery contact. Rows 4 and 5 use the remark cell,
    // which is taller (see heightForRowAtIndexPath).
    if (indexPath.section == 0 && isPhysical() && row <= 5) {
        contactModel->indexPath = indexPath;
        if (row >= 4) {
            auto cell = dequeueDetailRow<OrangeCoinOrdersDetailRemarkTCell>(table, indexPath);
            cell->setDuzedudaZozaContactModel(contactModel);
            cell->setDuzedudaZozaOrderModel(model);
            return cell;
        }
        auto cell = dequeueDetailRow<OrdersDetailTCell>(table, indexPath);
        cell->setContactModel(contactModel);
        return cell;
    }
    auto cell = dequeueDetailRow<OrdersDetailTCell>(table, indexPath);
    cell->setOrderModel(model);
    return cell;
}

double Detail::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    // These must be the same rows that cellForRowAtIndexPath fills with
    // OrangeCoinOrdersDetailRemarkTCell.
    if (indexPath.section == 0 && isPhysical() && (indexPath.row == 4 || indexPath.row == 5))
        return OrangeCoinOrdersDetailRemarkTCell::kHeight;
    // The notice height is measured with a fresh cell that is not on screen, laid out the same way
    // as the shown one. It is measured only for goodsType 0 or 1; other types get the default 44.
    if (indexPath.section == 2 && (goodsType == 0 || goodsType == 1) && model) {
        if (NSString_CreateNewString::judgeIsBlankStringWithString(model->Notice))
            model->Notice = "暂无消费须知";
        auto measured = std::make_shared<OrdersDetailAdaptionCell>();
        measured->setDuzedudaZozaOrderModel(model);
        measured->cellAdaptionHeight();
        return measured->frame().height;
    }
    return kDetailRowHeight;
}

std::shared_ptr<platform::View> Detail::gapView() const
{
    auto gap = std::make_shared<platform::View>();
    gap->setBackgroundColor(OrderFormViews::tableGrey());
    return gap;
}

double Detail::heightForHeaderInSection(platform::TableView&, int section)
{
    // The last section's header carries the state button except when the order is closed (4) or
    // finished (8); those two get a plain gap.
    const bool button = orderTransactionStatus != 4 && orderTransactionStatus != 8;
    return section == 2 && button ? OrdersDetailSectionHeaderView::kHeight : kDetailGapHeight;
}

std::shared_ptr<platform::View> Detail::viewForHeaderInSection(platform::TableView&, int section)
{
    if (section != 2 || orderTransactionStatus == 4 || orderTransactionStatus == 8)
        return gapView();
    auto header = std::make_shared<OrdersDetailSectionHeaderView>();
    header->setModel(model);
    header->delegate = sharedAs<OrdersDetailSectionHeaderViewDelegate>();
    return header;
}

double Detail::heightForFooterInSection(platform::TableView&, int)
{
    // The footer gets a near-zero height, so only the 10-point header gaps separate sections.
    return 0.1;
}

void Detail::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    if (!model)
        return;
    if (indexPath.section == 0 && indexPath.row == 0) {
        openGoodsPage();
    } else if (indexPath.section == 0 && indexPath.row == 1) {
        openShopPage();
    } else if (indexPath.section == 1 && indexPath.row == (showsVoucherCode() ? 2 : 0)) {
        auto alert = std::make_shared<platform::AlertView>("订单号", json::textValue(model->OrderNo),
                                                           std::weak_ptr<platform::AlertViewDelegate>(), "确认");
        alert->show();
    }
}

void Detail::openGoodsPage()
{
    auto page = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
    // The goods page gets the link, collect flag, id, image and title as text from the order. It
    // is opened as if from the mall list.
    page->h5_urlStr = json::textValue(model->Url);
    page->isCollect = json::textValue(model->IsSaleCollect);
    page->goodsId = json::textValue(model->SalesIdx);
    page->goodsImg = json::textValue(model->Image);
    page->goodsTitle = json::textValue(model->OrderName);
    page->sourceType = GoodsDetailSourceType::kMallList;
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}

void Detail::openShopPage()
{
    auto page = std::make_shared<DuzedudaZozaShopsDetailViewController>();
    page->h5_urlStr = json::textValue(model->MerchantUrl);
    page->isCollect = json::textValue(model->IsMerchantCollect);
    page->shopsId = json::textValue(model->MerchantIdx);
    page->shopsName = json::textValue(model->MerchantName);
    page->shopsImg = json::textValue(model->MerchantImage);
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}

// --- The state button ------------------------------------------------------------------------

void Detail::pay()
{
    if (!model)
        return;
    // Only three statuses act: an unpaid order opens the pay sheet, a used order without a comment
    // opens the comment page, and a paid unused order asks about a refund.
    switch (OrderStatusCode::of(model->OrderStatus)) {
    case OrderStatusCode::Unpaid: {
        orderId = json::textValue(model->OrderID);
        // The pay ways from the order model are used here, in place of those of the detail reply.
        payWays = model->PayWays.is_array() ? model->PayWays : nlohmann::json::array();
        // The payment confirmation reads the order to confirm from here.
        platform::UserDefaults::standard().setString("OrderId", orderId);
        // The pay ways are also made shared, and the sheet loads them before it is shown.
        CommonInstance::instance().payWayArray = payWays;
        payView_->getPayMent(payWays);
        // The sheet is added to the window again in case no key window existed at viewDidLoad or
        // the window has changed since.
        if (auto window = platform::Application::shared().keyWindow())
            window->addSubview(payView_);
        payView_->setHidden(false);
        break;
    }
    case OrderStatusCode::UsedNotCommented: {
        auto comment = DuzedudaZozaCommentViewController::loadFromLayout();
        comment->commentID = json::textValue(model->SalesIdx);
        // Comment type "2" is passed to the comment page as given. That page's success
        // notification later calls updateCommentOrderState.
        comment->commentType = "2";
        comment->shopsName = json::textValue(model->OrderName);
        comment->orderID = json::textValue(model->OrderID);
        if (auto stack = navigationController())
            stack->pushViewController(comment, true);
        break;
    }
    case OrderStatusCode::PaidUnused:
        askForRefund();
        break;
    default:
        break;
    }
}

void Detail::askForRefund()
{
    auto alert = std::make_shared<platform::AlertView>("提示", "您确定要退款吗", sharedAs<platform::AlertViewDelegate>(),
                                                       "取消", std::vector<std::string>{"确认"});
    // The tag keeps this alert's answer apart from alerts that BaseViewController handles.
    alert->setTag(kRefundAlertTag);
    alert->show();
}

void Detail::alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex)
{
    if (alert.tag() != kRefundAlertTag) {
        BaseViewController::alertViewClickedButtonAtIndex(alert, buttonIndex);
        return;
    }
    // Only "确认" sends the request; "取消" leaves the order as it is.
    if (buttonIndex != alert.firstOtherButtonIndex() || !model)
        return;
    // The order id is read from the model's reply value; if it cannot be read, the id goes out
    // empty. kRefundTag marks the request as one that changes server state.
    start(MallRequest::urlWithPath("Pay/Order/Refund", {{"OrderId", ReplyId::read(model->OrderID).value_or("")}, {"Token", token}}),
          kRefundTag);
}

void Detail::PayMoneyAction(const std::string& payWay)
{
    // The sheet is hidden before Pay, using the orderId that pay() stored for this order.
    payView_->setHidden(true);
    payView_->Pay(payWay, orderId);
}

void Detail::clickAlertViewAction()
{
    // The order is moved locally to status "-1". The list is told at once; the screen does not
    // wait until it is left.
    changeState("-1");
    isNonPaymentStateChanged = true;
    if (auto owner = delegate.lock())
        owner->passTheStateOfNonPaymentStateChanged(isNonPaymentStateChanged);
}

void Detail::orderDetailPayOK(const platform::Notification& notification)
{
    // This is reported to the delegate only when the screen is popped (viewWillDisappear).
    paymentState = true;
    // The notification may carry the paid order as JSON. Any other payload gives a null pointer,
    // and the success page is then built from an empty object.
    const auto* detail = std::any_cast<nlohmann::json>(&notification.object);
    auto page = std::make_shared<DuzedudaZozaPayOKViewController>();
    page->ordersModel = OrderPayDetail::paidOrderRecord(detail ? *detail : nlohmann::json());
    // The success page chooses between its physical and voucher layouts from this type. Without a
    // model it gets 0, which is the voucher layout.
    page->goodsType = model ? json::intValue(model->OrderType) : 0;
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}

void Detail::updateCommentOrderState(const platform::Notification&)
{
    isCommentSucceed = true;
    // The order is moved to status "3" without asking the server again; the list hears of it when
    // the screen is popped.
    changeState("3");
}
