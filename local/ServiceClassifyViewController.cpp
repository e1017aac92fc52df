/*
 * Runs the services tab. viewDidLoad builds the table and calls pullDownRefresh, which attaches a
 * refresh header whose callback, headerRereshing, sends the link-group request. A finished reply
 * replaces defaultModelArray and reloads the table; a failed one only ends the overlay and header.
 * endRequest releases the held request only if it is the one answering. The table has a single row
 * that stacks all groups, and its height comes from ServicePageView.
 */
#include "local/ServiceClassifyViewController.h"

#include "core/ConnectionManager.h"
#include "core/ContentTypeValue.h"
#include "core/MessageTool.h"
#include "core/TabRootBar.h"
#include "local/ServiceLinkRoute.h"
#include "local/ServiceListBO.h"
#include "local/ServicePageView.h"
#include "news/NewsListCell.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace {
// The tab bar below the table.
constexpr double kTabBarHeight = 50;
} // namespace

ServiceClassifyViewController::~ServiceClassifyViewController()
{
    // A request still under way has its delegates cleared and is cancelled when the screen is
    // destroyed.
    if (linkRequest_)
        linkRequest_->clearDelegatesAndCancel();
}

void ServiceClassifyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const platform::Size screen = platform::Device::screenSize();
    serviceTableView_ = std::make_shared<platform::TableView>(
        platform::Rect{0, 0, screen.width, screen.height - kTabBarHeight});
    serviceTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    serviceTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(serviceTableView_);
    defaultModelArray.clear();
    pullDownRefresh();
}

void ServiceClassifyViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    TabRootBar::willAppear(*this);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
}

void ServiceClassifyViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    TabRootBar::didAppear(*this);
}

void ServiceClassifyViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    TabRootBar::willDisappear(*this);
}

void ServiceClassifyViewController::pullDownRefresh()
{
    defaultModelArray.clear();
    // The header is attached anew on each call and replaces header_. Its callback is
    // headerRereshing.
    header_ = platform::RefreshHeader::attach(*serviceTableView_,
                                              platform::weakCall(this, &ServiceClassifyViewController::headerRereshing));
    header_->beginRefreshing();
}

void ServiceClassifyViewController::headerRereshing()
{
    getServiceLinkTypeListRequest();
}

void ServiceClassifyViewController::getServiceLinkTypeListRequest()
{
    // The overlay is held weakly, so endRequest hides it only while it still exists.
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    // TypeValue asks for the groups of service-article links.
    const std::string url = platform::Settings::value("CmsWebApiBaseUrl") + "ServiceLinkApi/GetServiceLinkTypeList" +
                            "?Nid=" + platform::Settings::value("NewspaperGroupIdx") +
                            "&TypeValue=" + std::to_string(ContentTypeValue::ServiceArticle);
    // A newer pull-down replaces the request under way: its reply could only
    // put back the groups of an older moment.
    if (linkRequest_)
        linkRequest_->clearDelegatesAndCancel();
    linkRequest_ = ConnectionManager::getFormDataRequest(url);
    linkRequest_->setRequestMethod("GET");
    linkRequest_->onFinished = platform::weakCall(this, &ServiceClassifyViewController::requestServiceLinkTypeListFinished);
    linkRequest_->onFailed = platform::weakCall(this, &ServiceClassifyViewController::requestServiceLinkTypeListFailed);
    linkRequest_->startAsynchronous();
}

void ServiceClassifyViewController::endRequest(platform::FormRequest& request)
{
    // Only the request currently held is released, so an older request answering cannot drop the
    // newer one.
    if (linkRequest_.get() == &request)
        linkRequest_.reset();
    if (auto hud = weakProgressHUD.lock())
        hud->hide(true);
    if (header_)
        header_->endRefreshing();
}

void ServiceClassifyViewController::requestServiceLinkTypeListFinished(platform::FormRequest& request)
{
    // The local shared pointer keeps the request alive. endRequest may release linkRequest_, which
    // could be its last owner, while `request` is still in use here.
    auto keep = request.shared_from_this();
    // The groups are replaced before the table reloads, and an empty parse leaves an empty list.
    defaultModelArray = ServiceListBO::getServiceListData(request.responseString());
    endRequest(request);
    serviceTableView_->reloadData();
}

void ServiceClassifyViewController::requestServiceLinkTypeListFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    endRequest(request);
    // Only a request that could not be built shows "系统错误"; other failures end quietly.
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
}

void ServiceClassifyViewController::serviceActiveActions(const std::shared_ptr<FoundClassifyVO>& link)
{
    // "SERPUSH" becomes the pushTag of the service list screen, when the link opens one.
    ServiceLinkRoute::open(*this, link, "SERPUSH");
}

int ServiceClassifyViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // All groups share one row, so the count is always 1, even with no groups.
    return 1;
}

double ServiceClassifyViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    // The single row is as tall as the stacked groups need.
    return ServicePageView::heightForGroups(defaultModelArray);
}

std::shared_ptr<platform::TableViewCell> ServiceClassifyViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath&)
{
    auto cell = NewsListCell::cellOfVariant(tableView, NewsListCell::Empty);
    // The grids fill the screen view's width. A tapped link reports back to this screen as its
    // servicePageDelegate and lands in serviceActiveActions.
    ServicePageView::stackGroups(*cell->contentView(), defaultModelArray, view()->frame().width,
                                 sharedAs<servicePageDelegate>());
    return cell;
}
