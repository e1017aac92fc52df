/*
 * Runs the address list screen. A plain table is fed page by page by a PagedList, which builds the
 * QueryAddress requests, reads their replies and reloads the rows through this controller. The
 * footer button opens the form for a new address, and each row's edit button opens it for that
 * address. Swipe-to-delete removes the row at once and posts the delete. Delete requests are held
 * in requests_ until they answer and are cancelled with the screen, and a single progress HUD
 * covers them. The list reloads from its first page, under a fresh login token, on every
 * appearance.
 */
#include "orders/AddressesListTViewController.h"

#include "core/BaseViewController.h"
#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/ReplyCode.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/UINavigationItem_margin.h"
#include "mall/MallRecords.h"
#include "orders/AddNewAdressSectionFooterView.h"
#include "orders/AddressesListTCell.h"
#include "orders/AddressesListTModel.h"
#include "orders/MineUpdateAddressTViewController.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

using AddressList = AddressesListTViewController;

AddressList::~AddressesListTViewController()
{
    // Cancelling clears each request's delegates, so no delete reply reaches this screen after it
    // is gone. The HUD goes without animation.
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
    if (weakProgressHUD)
        weakProgressHUD->hide(false);
}

void AddressList::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    pageSize = kPageSize;
    token = CommonInstance::instance().userBean.loginToken;
    view()->setBackgroundColor(platform::Color::white());

    navigationItem().setTitle("管理收货地址");
    if (auto stack = navigationController()) {
        stack->navigationBar()->setTitleTextAttributes(platform::Font::system(18), platform::Color::rgb255(240, 240, 240));
        stack->navigationBar()->setBarTintColor(RQAppDelegate::getChooseColor());
    }
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::Default);
    auto back = std::make_shared<platform::Button>(platform::Rect{0, 0, 41, 29});
    back->setBackgroundImage(platform::Image::named("leftBack"));
    // The back button holds the screen weakly; a strong capture would make the screen own itself
    // through its own button.
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    back->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto screen = weak.lock())
            if (auto stack = screen->navigationController())
                stack->popViewControllerAnimated(true);
    });
    UINavigationItem_margin::setLeftBarButtonItem(navigationItem(), std::make_shared<platform::BarButtonItem>(back));

    tableView = std::make_shared<platform::TableView>(platform::Device::screenBounds(), platform::TableViewStyle::Plain);
    tableView->registerCellFactory(AddressesListTCell::kReuseIdentifier,
                                   [] { return std::make_shared<AddressesListTCell>(); });
    tableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(tableView);

    ListState::Rules rules;
    // A pull reloads the table and closes at once, without waiting for the reply.
    rules.pullEndsAfter = 0;
    list_ = PagedList<AddressesListTModel>::create(sharedAs<PagedListDelegate<AddressesListTModel>>(), rules);
    list_->install(*tableView);
}

void AddressList::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Every return from the edit form shows the list as the server has it now.
    token = CommonInstance::instance().userBean.loginToken;
    list_->loadFirstPage(0);
    platform::AnalyticsClient::beginPage(BaseViewController::analyticsPageName(kClassName));
}

void AddressList::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    platform::AnalyticsClient::endPage(BaseViewController::analyticsPageName(kClassName));
}

std::shared_ptr<platform::FormRequest> AddressList::pageRequest(int, int page)
{
    // Asks for one page of pageSize addresses, all of them rather than only the default one, under
    // the current token.
    return MallRequest::requestWithUrlStr(MallRequest::urlWithPath(
        "User/QueryAddress",
        {{"Token", token}, {"IsOnlyDefault", "false"}, {"Page", std::to_string(page)}, {"PageSize", std::to_string(pageSize)}}));
}

ListPage<AddressesListTModel> AddressList::readPage(int, int, platform::FormRequest& request)
{
    auto info = MallRequest::replyObject(request);
    // The check shows what a refusal or an ended session asks for; the page
    // is the reply's only when its code reads 0.
    MallReplyCheck::responseDataIsNormalWithInfo(info, shared_from_this());
    return ListPage<AddressesListTModel>::ofCode(ReplyCode::of(info), [&] {
        // The records sit two levels down, in the Data member of the reply's Data.
        return MallRecords::listOf<AddressesListTModel>(platform::json::member(platform::json::member(info, "Data"), "Data"));
    });
}

void AddressList::reloadRows()
{
    tableView->reloadData();
}

void AddressList::pageFailed(int, int, platform::FormRequest&)
{
    MallRequest::showFailureAlert();
}

void AddressList::forget(const platform::FormRequest& request)
{
    // Removes every held pointer to this request; a request that is not held leaves requests_
    // unchanged.
    std::erase_if(requests_, [&request](const auto& held) { return held.get() == &request; });
}

int AddressList::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(addressModels().size());
}

std::shared_ptr<platform::TableViewCell> AddressList::cellForRowAtIndexPath(platform::TableView& table,
                                                                           const platform::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<AddressesListTCell>(
        table.dequeueReusableCell(AddressesListTCell::kReuseIdentifier, indexPath));
    // Every row reports its edit taps to this screen, reused rows included.
    cell->delegate = sharedAs<AddressesListTCellDelegate>();
    // When recordAt gives nothing, the row keeps what it showed before.
    if (auto address = list_->recordAt(indexPath.row)) {
        address->indexPath = indexPath;
        cell->setModel(address);
    }
    return cell;
}

double AddressList::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return AddressesListTCell::kHeight;
}

double AddressList::heightForFooterInSection(platform::TableView&, int)
{
    return AddNewAdressSectionFooterView::kHeight;
}

std::shared_ptr<platform::View> AddressList::viewForFooterInSection(platform::TableView&, int)
{
    // A new footer is made each time the table asks. Its button reaches handleSaveAction, which
    // opens the form for a new address.
    auto footer = std::make_shared<AddNewAdressSectionFooterView>();
    footer->optionButton->setTitle("新增收货地址");
    footer->delegate = sharedAs<AddNewAdressSectionFooterViewDelegate>();
    return footer;
}

bool AddressList::canEditRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    // Every row can be swiped, but commitEditingStyle acts only on deletion.
    return true;
}

void AddressList::commitEditingStyle(platform::TableView& table, platform::TableViewCellEditingStyle style,
                                     const platform::IndexPath& indexPath)
{
    if (style != platform::TableViewCellEditingStyle::Delete)
        return;
    auto address = list_->recordAt(indexPath.row);
    if (!address)
        return;
    // A HUD from an earlier delete goes at once, so only one shows. hideProgress later hides
    // whichever is current when any delete answers.
    if (weakProgressHUD)
        weakProgressHUD->hide(false);
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    deleteAddress(*address);
    // The row goes at once, before the server answers.
    list_->removeRow(indexPath.row);
    table.deleteRowsAtIndexPaths({indexPath}, platform::TableViewRowAnimation::Fade);
}

void AddressList::deleteAddress(const AddressesListTModel& address)
{
    namespace json = platform::json;
    // The token goes in the URL, and the address fields go in the POST body.
    auto request = platform::FormRequest::create(MallRequest::urlWithPath("User/Address/delete", {{"Token", token}}));
    request->setRequestMethod("POST");
    // The six fields go back as the server gave them.
    request->addPostValue("ID", json::textValue(address.ID));
    request->addPostValue("Name", json::textValue(address.Name));
    request->addPostValue("PhoneNum", json::textValue(address.PhoneNum));
    request->addPostValue("ZipCode", json::textValue(address.ZipCode));
    request->addPostValue("Address", json::textValue(address.Address));
    request->addPostValue("IsDefault", json::textValue(address.IsDefault));
    // The replies come back through weakCall bound to this screen. The request stays in requests_
    // until one of them forgets it.
    request->onFinished = platform::weakCall(this, &AddressList::deleteFinished);
    request->onFailed = platform::weakCall(this, &AddressList::deleteFailed);
    requests_.push_back(request);
    request->startAsynchronous();
}

void AddressList::deleteFinished(platform::FormRequest& request)
{
    // keep holds the request while forget drops the pointer in requests_, which may be its last
    // owner.
    auto keep = request.shared_from_this();
    forget(request);
    hideProgress();
    auto info = MallRequest::replyObject(request);
    // Only a check result of "0" reloads the table. On any other result the removed row stays gone
    // on screen until the list is next loaded.
    if (MallReplyCheck::responseDataIsNormalWithInfo(info, shared_from_this()) == "0")
        tableView->reloadData();
}

void AddressList::deleteFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    forget(request);
    hideProgress();
    // A failed delete also leaves the row removed on screen.
    MallRequest::showFailureAlert();
}

void AddressList::hideProgress()
{
    // With no HUD up this does nothing, so a second reply after the first has hidden the HUD
    // changes nothing.
    if (weakProgressHUD) {
        weakProgressHUD->hide(true);
        weakProgressHUD.reset();
    }
}

void AddressList::handleEditAction(platform::Button&, const platform::IndexPath& indexPath)
{
    // The record is looked up by the row's current place, which handleEdit asks of the table. A
    // row beyond the records opens nothing.
    if (auto address = list_->recordAt(indexPath.row))
        openEditForm("编辑收货信息", "update", address);
}

void AddressList::handleSaveAction(platform::Button&)
{
    // A new address opens the form with the option create and no record.
    openEditForm("新增收货地址", "create", nullptr);
}

void AddressList::openEditForm(const std::string& title, const std::string& option,
                               std::shared_ptr<AddressesListTModel> address)
{
    // The form gets its title, the option update or create, and the record to edit or null. It is
    // pushed only when this screen is in a navigation stack.
    auto form = std::make_shared<MineUpdateAddressTViewController>();
    form->navigationBarTitle = title;
    form->option = option;
    form->addTModel = std::move(address);
    if (auto stack = navigationController())
        stack->pushViewController(form, true);
}
