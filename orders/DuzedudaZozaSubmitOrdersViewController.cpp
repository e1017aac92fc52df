#include "orders/DuzedudaZozaSubmitOrdersViewController.h"

#include <any>
#include <numbers>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/MessageTool.h"
#include "orders/DuzedudaZozaAddNewAddressViewController.h"
#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/GoodsNameTCell.h"
#include "orders/OrderMoney.h"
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

constexpr const char* kPaySucceeded = "NotificationPayMoneySucceed";
constexpr const char* kPlainCell = "UITableViewCell";

// Registers a row class under its reuse identifier.
template <class Cell>
void registerRow(platform::TableView& table)
{
    table.registerCellFactory(Cell::kReuseIdentifier, [] {
        if constexpr (requires { Cell::create(); })
            return std::static_pointer_cast<platform::TableViewCell>(Cell::create());
        else
            return std::static_pointer_cast<platform::TableViewCell>(std::make_shared<Cell>());
    });
}

template <class Cell>
std::shared_ptr<Cell> dequeue(platform::TableView& table, const platform::IndexPath& indexPath)
{
    return std::static_pointer_cast<Cell>(table.dequeueReusableCell(Cell::kReuseIdentifier, indexPath));
}

} // namespace

Form::~DuzedudaZozaSubmitOrdersViewController()
{
    // No reply reaches a form that has gone, and its chooser leaves the window with it.
    if (networkQueue)
        networkQueue->cancelAllOperations();
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
    if (payView_)
        payView_->removeFromSuperview();
}

void Form::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    makeTable();

    isDefaultInformation = 1;
    isMaterial = false;
    isEditingAddress = false;
    currentPage = 1;
    pageSize = 20;
    contactModel = std::make_shared<SubmitOrdersContactsModel>();

    payView_ = std::make_shared<payView>(platform::Device::screenBounds());
    payView_->setDelegate(sharedAs<payDelegate>());
    payView_->setHidden(true);
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(payView_);

    loginObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "refreshSubmitOrders", platform::weakCall(this, &Form::loginSuccess));
    setBackTitle("提交订单", true);

    registerRow<SubmitOrdersContactsTCell>(*tableView);
    registerRow<GoodsNameTCell>(*tableView);
    registerRow<PurchaseCountTCell>(*tableView);
    registerRow<SubmitOrdersCarriageTCell>(*tableView);
    registerRow<SubmitOrdersQuanTCell>(*tableView);
    registerRow<SubmitOrdersAddNewAddressTCell>(*tableView);
    registerRow<SubmitOrdersMessageBoardTCell>(*tableView);
    registerRow<SubmitOrdersConfirmThePaymentTCell>(*tableView);
    tableView->registerCellFactory(kPlainCell, [] { return std::make_shared<platform::TableViewCell>(); });
    connectTable();

    // The goods and the addresses load together; the first failure cancels the other.
    token_ = CommonInstance::instance().userBean.loginToken;
    networkQueue = platform::RequestQueue::create();
    networkQueue->setMaxConcurrentOperationCount(4);
    networkQueue->setShouldCancelAllRequestsOnFailure(true);
    networkQueue->onQueueFinished = platform::weakCall(this, &Form::queueFinished);
    auto goods = MallRequest::requestWithUrlStr(
        MallRequest::urlWithPath("Merchant/GetSalesPromotionsDetail", {{"SPId", goodsId_}, {"Token", token_}}));
    goods->tag = kGoodsTag;
    goods->onFinished = platform::weakCall(this, &Form::requestFinished);
    goods->onFailed = platform::weakCall(this, &Form::requestFailed);
    networkQueue->addOperation(goods);
    networkQueue->addOperation(addressesRequest(kAddressesTag));
    networkQueue->go();
}

void Form::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    payObserver_ =
        platform::NotificationCenter::defaultCenter().addObserver(kPaySucceeded, platform::weakCall(this, &Form::payOK));
}

void Form::viewWillDisappear(bool animated)
{
    if (payView_)
        payView_->setHidden(true);
    payObserver_.remove();
    BaseViewController::viewWillDisappear(animated);
    if (isMovingFromParentViewController())
        loginObserver_.remove();
}

std::shared_ptr<platform::FormRequest> Form::addressesRequest(int tag)
{
    auto request = MallRequest::requestWithUrlStr(MallRequest::urlWithPath(
        "User/QueryAddress", {{"Token", token_},
                              {"IsOnlyDefault", "false"},
                              {"Page", std::to_string(currentPage)},
                              {"PageSize", std::to_string(pageSize)}}));
    request->tag = tag;
    request->userInfo = addressGeneration_;
    request->onFinished = platform::weakCall(this, &Form::requestFinished);
    request->onFailed = platform::weakCall(this, &Form::requestFailed);
    return request;
}

void Form::startOwn(const std::shared_ptr<platform::FormRequest>& request)
{
    requests_.push_back(request);
    request->startAsynchronous();
}

void Form::forget(platform::FormRequest& request)
{
    std::erase_if(requests_, [&request](const auto& own) { return own.get() == &request; });
}

void Form::fetchAddressesAgain()
{
    // Whatever an earlier fetch still brings belongs to another list (another
    // account's, or the one before a new address).
    ++addressGeneration_;
    token_ = CommonInstance::instance().userBean.loginToken;
    startOwn(addressesRequest(kAddressesAgainTag));
}

// --- Replies -------------------------------------------------------------------------------

void Form::requestFinished(platform::FormRequest& request)
{
    forget(request);
    hideProgress();
    const nlohmann::json reply = MallRequest::replyObject(request);
    switch (request.tag) {
    case kFreeOrderTag:
        parseFreeOrder(reply);
        return;
    case kGoodsTag:
        parseGoods(reply);
        break;
    case kAddressesTag:
    case kAddressesAgainTag:
        parseAddresses(reply, request);
        break;
    default:
        parseOrder(reply);
        break;
    }
    tableView->reloadData();
}

void Form::queueFinished(platform::RequestQueue&)
{
    networkQueue.reset();
}

void Form::requestFailed(platform::FormRequest& request)
{
    forget(request);
    hideProgress();
    MallRequest::showFailureAlert();
}

void Form::parseGoods(const nlohmann::json& reply)
{
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    goodsModel = std::make_shared<SubmitOrdersGoodsDetailModel>();
    goodsModel->initWithDictionary(json::member(reply, "Data"));
    goodsModel->goodsCount = "1";
    isDefaultInformation = 0;
    isMaterial = goodsModel->isMaterial();
}

void Form::parseAddresses(const nlohmann::json& reply, const platform::FormRequest& request)
{
    if (request.userInfo != addressGeneration_)
        return;
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    const nlohmann::json& list = json::member(json::member(reply, "Data"), "Data");
    if (!list.is_array())
        return;
    for (const auto& element : list) {
        auto address = std::make_shared<SubmitOrdersContactsModel>();
        address->initWithDictionary(element);
        contactsModels.push_back(address);
    }
    if (!list.empty()) {
        contactModel = std::make_shared<SubmitOrdersContactsModel>();
        contactModel->initWithDictionary(list.front());
    }
}

void Form::parseOrder(const nlohmann::json& reply)
{
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    const nlohmann::json& data = json::member(reply, "Data");
    if (data.is_null())
        return;
    orderId = json::textValue(json::member(data, "Order_Idx"));
    const nlohmann::json& offered = json::member(data, "PayWays");
    payWays = offered.is_array() ? offered : nlohmann::json::array();
    // The payment confirmation reads the order to confirm from here.
    platform::UserDefaults::standard().setString("OrderId", orderId);
    CommonInstance::instance().payWayArray = payWays;

    if (OrderMoney::isFreePrice(json::member(data, "Price"))) {
        showProgress();
        auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsApiBaseUrl")
                                                                 + "Pay/GetOrderPayDetail",
                                                             {{"Token", token_}, {"OrderId", orderId}});
        if (!request) {
            systemError();
            return;
        }
        request->setRequestMethod("GET");
        request->tag = kFreeOrderTag;
        request->onFinished = platform::weakCall(this, &Form::requestFinished);
        request->onFailed = platform::weakCall(this, &Form::requestFailed);
        startOwn(request);
        return;
    }
    payView_->getPayMent(payWays);
    payView_->setHidden(false);
}

void Form::parseFreeOrder(const nlohmann::json& reply)
{
    // Only a detail the server vouches for counts as a paid order.
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    const nlohmann::json& data = json::member(reply, "Data");
    if (!data.is_null())
        platform::NotificationCenter::defaultCenter().post(kPaySucceeded, std::any(data));
}

// --- The table ------------------------------------------------------------------------------

int Form::closedSection(int section) const
{
    return isMaterial && isEditingAddress && section >= 3 ? section - 2 : section;
}

Form::Row Form::rowAt(const platform::IndexPath& indexPath) const
{
    if (isDefaultInformation == 1)
        return Row::Empty;
    const int row = indexPath.row;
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
    if (isEditingAddress && section == 2)
        return static_cast<int>(contactsModels.size());
    static constexpr int kRows[] = {1, 4, 2, 1, 1, 1};
    const int closed = closedSection(section);
    return closed >= 0 && closed < 6 ? kRows[closed] : 0;
}

bool Form::hasConsignee() const
{
    return contactModel && !(contactModel->ID.is_null() && contactModel->Name.is_null()
                             && contactModel->PhoneNum.is_null() && contactModel->Address.is_null());
}

std::shared_ptr<platform::TableViewCell> Form::cellForRowAtIndexPath(platform::TableView& table,
                                                                     const platform::IndexPath& indexPath)
{
    switch (rowAt(indexPath)) {
    case Row::HeadConsignee: {
        auto cell = dequeue<SubmitOrdersContactsTCell>(table, indexPath);
        cell->delegate = sharedAs<SubmitOrdersContactsTCellDelegate>();
        // The arrow points down while the list is closed and up while it is open.
        cell->moreButton->setTransform(isEditingAddress ? platform::AffineTransform::identity()
                                                        : platform::AffineTransform::rotation(std::numbers::pi));
        if (hasConsignee()) {
            contactModel->indexPath = indexPath;
            cell->setModel(contactModel);
        } else {
            cell->setModel(nullptr);
        }
        return cell;
    }
    case Row::ListedConsignee: {
        auto cell = dequeue<SubmitOrdersContactsTCell>(table, indexPath);
        cell->delegate = sharedAs<SubmitOrdersContactsTCellDelegate>();
        const auto& address = contactsModels.at(static_cast<std::size_t>(indexPath.row));
        address->indexPath = indexPath;
        cell->setModel(address);
        return cell;
    }
    case Row::AddAddress: {
        auto cell = dequeue<SubmitOrdersAddNewAddressTCell>(table, indexPath);
        cell->delegate = sharedAs<SubmitOrdersAddNewAddressTCellDelegate>();
        return cell;
    }
    case Row::Goods: {
        auto cell = dequeue<GoodsNameTCell>(table, indexPath);
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Quantity: {
        auto cell = dequeue<PurchaseCountTCell>(table, indexPath);
        cell->delegate = sharedAs<PurchaseCountTCellDelegate>();
        cell->setDuzedudaZozaOrderModel(goodsModel);
        return cell;
    }
    case Row::Money: {
        auto cell = dequeue<SubmitOrdersCarriageTCell>(table, indexPath);
        goodsModel->indexPath = indexPath;
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Coupon: {
        auto cell = dequeue<SubmitOrdersQuanTCell>(table, indexPath);
        goodsModel->indexPath = indexPath;
        cell->setModel(goodsModel);
        return cell;
    }
    case Row::Message: {
        auto cell = dequeue<SubmitOrdersMessageBoardTCell>(table, indexPath);
        cell->delegate = sharedAs<SubmitOrdersMessageBoardTCellDelegate>();
        if (!messageBoard_.lock())
            messageBoard_ = cell;
        return cell;
    }
    case Row::Confirm: {
        auto cell = dequeue<SubmitOrdersConfirmThePaymentTCell>(table, indexPath);
        cell->delegate = sharedAs<SubmitOrdersConfirmThePaymentTCellDelegate>();
        cell->optionButton->setTitle("确 认 支 付");
        return cell;
    }
    case Row::Empty:
        break;
    }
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
    return !isMaterial && section == 3 ? 50 : 10;
}

double Form::heightForFooterInSection(platform::TableView&, int)
{
    return 0.1;
}

void Form::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    if (isDefaultInformation == 0 && isMaterial && isEditingAddress) {
        switch (rowAt(indexPath)) {
        case Row::AddAddress:
            if (auto cell = std::dynamic_pointer_cast<SubmitOrdersAddNewAddressTCell>(table.cellForRowAtIndexPath(indexPath)))
                handleAddAction(*cell->AddButton);
            return;
        case Row::ListedConsignee:
            contactModel = std::make_shared<SubmitOrdersContactsModel>(
                *contactsModels.at(static_cast<std::size_t>(indexPath.row)));
            closeAddressList();
            break;
        case Row::HeadConsignee:
            closeAddressList();
            break;
        default:
            break;
        }
    }
    table.reloadData();
}

// --- Row callbacks ---------------------------------------------------------------------------

void Form::handleAction(platform::Button& moreButton)
{
    arrowButton = std::static_pointer_cast<platform::Button>(moreButton.shared_from_this());
    isEditingAddress = !isEditingAddress;
    tableView->reloadData();
}

void Form::closeAddressList()
{
    isEditingAddress = false;
}

void Form::handleAddAction(platform::Button&)
{
    navigationItem().setBackBarButtonItem(std::make_shared<platform::BarButtonItem>("", nullptr));
    auto form = std::make_shared<DuzedudaZozaAddNewAddressViewController>();
    form->delegate = sharedAs<DuzedudaZozaAddNewAddressViewControllerDelegate>();
    if (auto stack = navigationController())
        stack->pushViewController(form, true);
}

void Form::passInformationsToPreInterface(const nlohmann::json& informations)
{
    closeAddressList();
    currentPage = 1;
    pageSize = 20;
    contactsModels.clear();
    if (json::textValue(json::member(informations, "vc")) == DuzedudaZozaAddNewAddressViewController::kClassName)
        fetchAddressesAgain();
    tableView->reloadData();
}

void Form::loginSuccess(const platform::Notification&)
{
    closeAddressList();
    currentPage = 1;
    pageSize = 20;
    contactsModels.clear();
    // The consignee of the account before must never be shown or sent for the new one.
    contactModel = std::make_shared<SubmitOrdersContactsModel>();
    fetchAddressesAgain();
    tableView->reloadData();
}

void Form::addPurchaseCountAction(platform::Label& purchaseCountLabel)
{
    if (goodsModel)
        goodsModel->goodsCount = purchaseCountLabel.text();
    tableView->reloadData();
}

void Form::reducePurchaseCountAction(platform::Label& purchaseCountLabel)
{
    addPurchaseCountAction(purchaseCountLabel);
}

void Form::willShowKeyboard(platform::TextView&)
{
    moveTableTo(-200);
}

std::string Form::leaveWord() const
{
    if (!isMaterial)
        return "";
    auto row = messageBoard_.lock();
    return row ? row->MessageBoardTextView->text() : "";
}

// --- The payment road ------------------------------------------------------------------------

void Form::handleConfirmPaymentAction(platform::Button&)
{
    showProgress();
    if (!goodsModel) {
        systemError();
        return;
    }
    // The quantity and the total come from the goods record, the same numbers
    // the rows show, so the price sent is always the total the user saw.
    const long long count = json::longValue(goodsModel->goodsCount);
    auto request = platform::FormRequest::create(MallRequest::urlWithPath("Pay/GenerateOrders", {{"Token", token_}}));
    request->setRequestMethod("POST");
    request->addPostValue("NewsPaperGroupId", platform::Settings::value("NewspaperGroupIdx"));
    request->addPostValue("Coupon_Idx", goodsId_);
    request->addPostValue("Count", std::to_string(count));
    request->addPostValue("Price", OrderMoney::yuanText(SubmitOrdersCarriageTCell::totalCents(*goodsModel)));
    request->addPostValue("UserAddressIdx", contactModel ? json::textValue(contactModel->ID) : "");
    request->addPostValue("LeaveWord", leaveWord());
    request->onFinished = platform::weakCall(this, &Form::requestFinished);
    request->onFailed = platform::weakCall(this, &Form::requestFailed);
    startOwn(request);
}

void Form::PayMoneyAction(const std::string& payWay)
{
    payView_->setHidden(true);
    payView_->Pay(payWay, orderId);
}

void Form::payOK(const platform::Notification& notification)
{
    const auto* detail = std::any_cast<nlohmann::json>(&notification.object);
    auto page = std::make_shared<DuzedudaZozaPayOKViewController>();
    page->ordersModel = OrderPayDetail::paidOrderRecord(detail ? *detail : nlohmann::json());
    page->goodsType = isMaterial ? 1 : 0;
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}

void Form::systemError()
{
    hideProgress();
    MessageTool::showMessage("系统错误", true);
}
