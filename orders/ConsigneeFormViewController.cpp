/*
 * Serves as the shared half of the order forms. It loads the goods item and the first page of
 * addresses in one queue, sends each reply to a parser chosen by the request's tag, and builds the
 * consignee, address-list, quantity, remark and confirm rows. Three flags decide whether the
 * address list shows: isDefaultInformation, isMaterial and isEditingAddress. An address request is
 * stamped with addressGeneration_, so a reply from an older fetch is dropped. prepareForm must run
 * before any load, because it creates the table that every reply reloads.
 */
#include "orders/ConsigneeFormViewController.h"

#include <numbers>

#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "orders/DuzedudaZozaAddNewAddressViewController.h"
#include "orders/OrderFormRows.h"
#include "orders/PurchaseCountTCell.h"
#include "orders/SubmitOrdersAddNewAddressTCell.h"
#include "orders/SubmitOrdersConfirmThePaymentTCell.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/SubmitOrdersContactsTCell.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "orders/SubmitOrdersMessageBoardTCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace json = platform::json;

using ConsigneeForm = ConsigneeFormViewController;

ConsigneeForm::~ConsigneeFormViewController()
{
    // No reply reaches a form that has gone.
    if (networkQueue)
        networkQueue->cancelAllOperations();
    // Requests started through startOwn are not in the queue, so each one still held is cancelled
    // here on its own.
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
}

void ConsigneeForm::prepareForm()
{
    makeTable();
    // Here 1 means the goods are not read yet, so listRowAt treats every row as Other until
    // parseGoods sets it to 0.
    isDefaultInformation = 1;
    isMaterial = false;
    isEditingAddress = false;
    currentPage = 1;
    pageSize = 20;
    contactModel = std::make_shared<SubmitOrdersContactsModel>();
    // The token is read once here; fetchAddressesAgain reads it again, because after a login it
    // may differ.
    token_ = CommonInstance::instance().userBean.loginToken;
    // The observer stays until the form is popped (see viewWillDisappear), so a login made on a
    // screen pushed above it still refreshes the addresses.
    loginObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "refreshSubmitOrders", platform::weakCall(this, &ConsigneeForm::loginSuccess));
    setBackTitle("提交订单", true);

    OrderFormRows::registerRow<SubmitOrdersContactsTCell>(*tableView);
    OrderFormRows::registerRow<PurchaseCountTCell>(*tableView);
    OrderFormRows::registerRow<SubmitOrdersAddNewAddressTCell>(*tableView);
    OrderFormRows::registerRow<SubmitOrdersMessageBoardTCell>(*tableView);
    OrderFormRows::registerRow<SubmitOrdersConfirmThePaymentTCell>(*tableView);
    // Registers the plain cell kind that the forms' own layouts can dequeue under kPlainCell.
    tableView->registerCellFactory(kPlainCell, [] { return std::make_shared<platform::TableViewCell>(); });
}

void ConsigneeForm::loadGoodsAndAddresses(const std::shared_ptr<platform::FormRequest>& goodsRequest)
{
    // A second load first cancels whatever the earlier queue still runs, then builds a fresh
    // queue.
    if (networkQueue)
        networkQueue->cancelAllOperations();
    networkQueue = platform::RequestQueue::create();
    // A limit of 4 is above the two requests queued here, so the goods and the addresses are
    // fetched at once.
    networkQueue->setMaxConcurrentOperationCount(4);
    networkQueue->setShouldCancelAllRequestsOnFailure(true);
    networkQueue->onQueueFinished = platform::weakCall(this, &ConsigneeForm::queueFinished);
    goodsRequest->tag = kGoodsTag;
    // The caller's goods request gets the same reply callbacks as the addresses, so both go
    // through requestFinished.
    answerTo(*goodsRequest);
    networkQueue->addOperation(goodsRequest);
    networkQueue->addOperation(addressesRequest(kAddressesTag));
    networkQueue->go();
}

void ConsigneeForm::viewWillDisappear(bool animated)
{
    OrderFormViewController::viewWillDisappear(animated);
    // Covered by a later screen, the form still follows logins.
    if (isMovingFromParentViewController())
        loginObserver_.remove();
}

void ConsigneeForm::answerTo(platform::FormRequest& request)
{
    request.onFinished = platform::weakCall(this, &ConsigneeForm::requestFinished);
    request.onFailed = platform::weakCall(this, &ConsigneeForm::requestFailed);
}

std::shared_ptr<platform::FormRequest> ConsigneeForm::addressesRequest(int tag)
{
    // Asks for page currentPage of pageSize addresses, all of them rather than only the default
    // one.
    auto request = MallRequest::requestWithUrlStr(MallRequest::urlWithPath(
        "User/QueryAddress", {{"Token", token_},
                              {"IsOnlyDefault", "false"},
                              {"Page", std::to_string(currentPage)},
                              {"PageSize", std::to_string(pageSize)}}));
    request->tag = tag;
    // The request carries the generation current at creation. For example, it is made at 2, a
    // login raises the generation to 3, and parseAddresses then ignores its reply.
    request->userInfo = addressGeneration_;
    answerTo(*request);
    return request;
}

void ConsigneeForm::startOwn(const std::shared_ptr<platform::FormRequest>& request)
{
    // Holding the request keeps it alive until its reply or failure calls forget, and lets the
    // destructor cancel it.
    requests_.push_back(request);
    request->startAsynchronous();
}

void ConsigneeForm::forget(platform::FormRequest& request)
{
    // Matches by address. Queue requests were never held here, so for them nothing is erased.
    std::erase_if(requests_, [&request](const auto& own) { return own.get() == &request; });
}

void ConsigneeForm::fetchAddressesAgain()
{
    // Whatever an earlier fetch still brings belongs to another list (another
    // account's, or the one before a new address).
    ++addressGeneration_;
    token_ = CommonInstance::instance().userBean.loginToken;
    // Uses kAddressesAgainTag and runs outside the queue, so a failure here cancels nothing else.
    startOwn(addressesRequest(kAddressesAgainTag));
}

// --- Replies -------------------------------------------------------------------------------

void ConsigneeForm::requestFinished(platform::FormRequest& request)
{
    // Releases the held request before parsing. The reply object is read from the request right
    // after, while the caller still holds it.
    forget(request);
    hideProgress();
    const nlohmann::json reply = MallRequest::replyObject(request);
    // Tags 300, 301 and 500 are the shared requests; any other tag goes to the form's own parser.
    switch (request.tag) {
    case kGoodsTag:
        parseGoods(reply);
        break;
    case kAddressesTag:
    case kAddressesAgainTag:
        parseAddresses(reply, request);
        break;
    default:
        parseOwnReply(request, reply);
        break;
    }
    // Reloads after every reply, even one the parser rejected.
    tableView->reloadData();
}

void ConsigneeForm::queueFinished(platform::RequestQueue&)
{
    // Dropping the finished queue leaves the destructor nothing to cancel.
    networkQueue.reset();
}

void ConsigneeForm::requestFailed(platform::FormRequest& request)
{
    forget(request);
    hideProgress();
    MallRequest::showFailureAlert();
}

void ConsigneeForm::parseGoods(const nlohmann::json& reply)
{
    // Any result other than "0" leaves the goods unread, and with them isDefaultInformation at 1.
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return;
    // Without the goods there is nothing to order: an empty record would offer
    // the goods asked for at no price.
    const nlohmann::json& data = json::member(reply, "Data");
    if (!data.is_object())
        return;
    goodsModel = std::make_shared<SubmitOrdersGoodsDetailModel>();
    goodsModel->initWithDictionary(data);
    // The quantity always starts at 1; the stepper cells then overwrite it with their label text.
    goodsModel->goodsCount = "1";
    isDefaultInformation = 0;
    // Only material goods get the address list and the remark (see listRowAt and leaveWord).
    isMaterial = goodsModel->isMaterial();
}

void ConsigneeForm::parseAddresses(const nlohmann::json& reply, const platform::FormRequest& request)
{
    // Stale-generation replies are dropped before any check, so they raise no alert either.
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
        // Addresses are appended, not replaced. Callers that fetch again
        // (passInformationsToPreInterface and loginSuccess) clear contactsModels first.
        contactsModels.push_back(address);
    }
    // The first address returned becomes the consignee. An empty page keeps the current one, which
    // after a login is the empty record.
    if (!list.empty()) {
        contactModel = std::make_shared<SubmitOrdersContactsModel>();
        contactModel->initWithDictionary(list.front());
    }
}

// --- Shared rows ---------------------------------------------------------------------------

bool ConsigneeForm::hasConsignee() const
{
    // One non-null field among ID, Name, PhoneNum and Address is enough to count as a chosen
    // consignee.
    return contactModel && !(contactModel->ID.is_null() && contactModel->Name.is_null()
                             && contactModel->PhoneNum.is_null() && contactModel->Address.is_null());
}

std::shared_ptr<platform::TableViewCell> ConsigneeForm::consigneeCell(platform::TableView& table,
                                                                      const platform::IndexPath& indexPath)
{
    auto cell = OrderFormRows::dequeue<SubmitOrdersContactsTCell>(table, indexPath);
    cell->delegate = sharedAs<SubmitOrdersContactsTCellDelegate>();
    // The arrow points down while the list is closed and up while it is open.
    cell->moreButton->setTransform(isEditingAddress ? platform::AffineTransform::identity()
                                                    : platform::AffineTransform::rotation(std::numbers::pi));
    if (hasConsignee()) {
        contactModel->indexPath = indexPath;
        cell->setModel(contactModel);
    } else {
        // Without a consignee the cell gets a null model, so the head row is filled as empty.
        cell->setModel(nullptr);
    }
    return cell;
}

std::shared_ptr<platform::TableViewCell> ConsigneeForm::listedConsigneeCell(platform::TableView& table,
                                                                            const platform::IndexPath& indexPath)
{
    auto cell = OrderFormRows::dequeue<SubmitOrdersContactsTCell>(table, indexPath);
    cell->delegate = sharedAs<SubmitOrdersContactsTCellDelegate>();
    // Uses at(), so the table must report exactly contactsModels.size() rows in the list section;
    // a row past the end throws.
    const auto& address = contactsModels.at(static_cast<std::size_t>(indexPath.row));
    address->indexPath = indexPath;
    cell->setModel(address);
    return cell;
}

std::shared_ptr<platform::TableViewCell> ConsigneeForm::addAddressCell(platform::TableView& table,
                                                                       const platform::IndexPath& indexPath)
{
    auto cell = OrderFormRows::dequeue<SubmitOrdersAddNewAddressTCell>(table, indexPath);
    cell->delegate = sharedAs<SubmitOrdersAddNewAddressTCellDelegate>();
    return cell;
}

std::shared_ptr<platform::TableViewCell> ConsigneeForm::countCell(platform::TableView& table,
                                                                  const platform::IndexPath& indexPath)
{
    auto cell = OrderFormRows::dequeue<PurchaseCountTCell>(table, indexPath);
    cell->delegate = sharedAs<PurchaseCountTCellDelegate>();
    cell->setDuzedudaZozaOrderModel(goodsModel);
    return cell;
}

std::shared_ptr<platform::TableViewCell> ConsigneeForm::messageCell(platform::TableView& table,
                                                                    const platform::IndexPath& indexPath)
{
    auto cell = OrderFormRows::dequeue<SubmitOrdersMessageBoardTCell>(table, indexPath);
    cell->delegate = sharedAs<SubmitOrdersMessageBoardTCellDelegate>();
    // Keeps only the first live remark cell, held weakly. leaveWord reads its text, and once the
    // cell is gone the next dequeued one is taken.
    if (!messageBoard_.lock())
        messageBoard_ = cell;
    return cell;
}

std::shared_ptr<platform::TableViewCell> ConsigneeForm::confirmCell(platform::TableView& table,
                                                                    const platform::IndexPath& indexPath,
                                                                    const std::string& title)
{
    auto cell = OrderFormRows::dequeue<SubmitOrdersConfirmThePaymentTCell>(table, indexPath);
    cell->delegate = sharedAs<SubmitOrdersConfirmThePaymentTCellDelegate>();
    cell->optionButton->setTitle(title);
    return cell;
}

ConsigneeForm::ListRow ConsigneeForm::listRowAt(const platform::IndexPath& indexPath) const
{
    // The three sections have list meanings only while the goods are read, are material and the
    // list is open.
    if (isDefaultInformation != 0 || !isMaterial || !isEditingAddress)
        return ListRow::Other;
    switch (indexPath.section) {
    case 0:
        return ListRow::Head;
    case 1:
        return ListRow::AddAddress;
    case 2:
        return ListRow::Listed;
    default:
        return ListRow::Other;
    }
}

void ConsigneeForm::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    switch (listRowAt(indexPath)) {
    case ListRow::AddAddress:
        // Tapping the add-address row does what its button does.
        if (auto cell = std::dynamic_pointer_cast<SubmitOrdersAddNewAddressTCell>(table.cellForRowAtIndexPath(indexPath)))
            handleAddAction(*cell->AddButton);
        return;
    case ListRow::Listed:
        // Copies the chosen address, so later changes to the list never touch the consignee; the
        // copy also closes the list.
        if (static_cast<std::size_t>(indexPath.row) < contactsModels.size()) {
            contactModel = std::make_shared<SubmitOrdersContactsModel>(
                *contactsModels[static_cast<std::size_t>(indexPath.row)]);
            isEditingAddress = false;
        }
        break;
    case ListRow::Head:
        isEditingAddress = false;
        break;
    case ListRow::Other:
        break;
    }
    table.reloadData();
}

std::string ConsigneeForm::leaveWord() const
{
    // Goods not delivered to an address send no remark, even when text was typed.
    if (!isMaterial)
        return "";
    auto row = messageBoard_.lock();
    // If no remark cell exists, the remark is empty.
    return row ? row->MessageBoardTextView->text() : "";
}

// --- Row callbacks ---------------------------------------------------------------------------

void ConsigneeForm::handleAction(platform::Button& moreButton)
{
    // Keeps the pressed arrow button on the form.
    arrowButton = std::static_pointer_cast<platform::Button>(moreButton.shared_from_this());
    // Toggles the list, and consigneeCell turns the arrow to match.
    isEditingAddress = !isEditingAddress;
    tableView->reloadData();
}

void ConsigneeForm::handleAddAction(platform::Button&)
{
    // The pushed form's back button shows no title.
    navigationItem().setBackBarButtonItem(std::make_shared<platform::BarButtonItem>("", nullptr));
    auto form = std::make_shared<DuzedudaZozaAddNewAddressViewController>();
    // With this form as the delegate, a saved address comes back through
    // passInformationsToPreInterface.
    form->delegate = sharedAs<DuzedudaZozaAddNewAddressViewControllerDelegate>();
    if (auto stack = navigationController())
        stack->pushViewController(form, true);
}

void ConsigneeForm::passInformationsToPreInterface(const nlohmann::json& informations)
{
    isEditingAddress = false;
    // Paging restarts at page 1 of 20 and the old addresses are cleared. Only a message whose "vc"
    // names the add-address form triggers a new fetch; any other message leaves the list empty.
    currentPage = 1;
    pageSize = 20;
    contactsModels.clear();
    if (json::textValue(json::member(informations, "vc")) == DuzedudaZozaAddNewAddressViewController::kClassName)
        fetchAddressesAgain();
    tableView->reloadData();
}

void ConsigneeForm::loginSuccess(const platform::Notification&)
{
    isEditingAddress = false;
    currentPage = 1;
    pageSize = 20;
    contactsModels.clear();
    // The consignee of the account before must never be shown or sent for the new one.
    contactModel = std::make_shared<SubmitOrdersContactsModel>();
    fetchAddressesAgain();
    tableView->reloadData();
}

void ConsigneeForm::addPurchaseCountAction(platform::Label& purchaseCountLabel)
{
    // Takes the label's text as it stands; the cell has already changed it, and the form checks no
    // range here.
    if (goodsModel)
        goodsModel->goodsCount = purchaseCountLabel.text();
    tableView->reloadData();
}

void ConsigneeForm::reducePurchaseCountAction(platform::Label& purchaseCountLabel)
{
    // Same as add: both read the count the cell already shows.
    addPurchaseCountAction(purchaseCountLabel);
}

void ConsigneeForm::willShowKeyboard(platform::TextView&)
{
    // Every keyboard shown moves the table to the fixed offset -200, whichever text view is
    // edited.
    moveTableTo(-200);
}
