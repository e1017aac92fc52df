/*
 * A base for coin-order pages. A subclass calls makeTable and then loadOrder, which makes the page
 * the table's data source and delegate and starts the detail request held in request_. Both reply
 * handlers drop request_ and the overlay before doing anything else. A reply that read accepts
 * calls orderArrived, which reloads the table by default. The destructor cancels any request still
 * running.
 */
#include "user/CoinOrderPageViewController.h"

#include "core/CommonInstance.h"
#include "core/MallRequest.h"
#include "core/MessageTool.h"
#include "orders/OrderFormViews.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Hud.h"
#include "platform/ui/TableView.h"

using CoinOrderPage = CoinOrderPageViewController;

// A request still held is one that has not answered yet.
CoinOrderPage::~CoinOrderPageViewController()
{
    // No reply reaches a page that has gone.
    if (request_)
        request_->clearDelegatesAndCancel();
    hideProgress();
}

void CoinOrderPage::makeTable(bool grouped)
{
    tableView = std::make_shared<platform::TableView>(
        view()->bounds(), grouped ? platform::TableViewStyle::Grouped : platform::TableViewStyle::Plain);
    tableView->setBackgroundColor(OrderFormViews::tableGrey());
    view()->addSubview(tableView);
    // The token is taken here and again before each appearance, so a new sign-in reaches later
    // loads.
    token = CommonInstance::instance().userBean.loginToken;
}

void CoinOrderPage::loadOrder(bool withProgress)
{
    tableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    if (withProgress)
        weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    request_ = CoinOrderDetailReply::request(token, orderId);
    request_->onFinished = platform::weakCall(this, &CoinOrderPage::requestFinished);
    request_->onFailed = platform::weakCall(this, &CoinOrderPage::requestFailed);
    request_->startAsynchronous();
}

void CoinOrderPage::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    token = CommonInstance::instance().userBean.loginToken;
}

void CoinOrderPage::hideProgress()
{
    // The overlay is hidden only if one is shown, and it is dropped so a second call does nothing.
    if (weakProgressHUD) {
        weakProgressHUD->hide(true);
        weakProgressHUD.reset();
    }
}

void CoinOrderPage::requestFinished(platform::FormRequest& request)
{
    // Dropping the finished request first keeps the destructor from cancelling it.
    request_.reset();
    hideProgress();
    // A refused reply or one without "Data" leaves the order and the table as they were.
    if (order.read(MallRequest::replyObject(request), shared_from_this()))
        orderArrived();
}

void CoinOrderPage::requestFailed(platform::FormRequest&)
{
    request_.reset();
    hideProgress();
    MallRequest::showFailureAlert();
}

void CoinOrderPage::orderArrived()
{
    tableView->reloadData();
}
