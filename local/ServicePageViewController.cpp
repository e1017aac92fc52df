#include "local/ServicePageViewController.h"

#include <algorithm>

#include "core/BarsInset.h"
#include "core/ConnectionManager.h"
#include "core/ContentTypeValue.h"
#include "core/MessageTool.h"
#include "core/NewsListBO.h"
#include "local/ServiceLinkRoute.h"
#include "local/ServiceListBO.h"
#include "local/ServiceListViewController.h"
#include "local/ServicePageView.h"
#include "news/ArticleReadMarks.h"
#include "news/ArticleRowRoute.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsListCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace {

// What a request asks for: the link groups, or a page of the list.
constexpr int kLinkRequest = 0;

std::string webApi(const std::string& path)
{
    return platform::Settings::value("CmsWebApiBaseUrl") + path;
}

} // namespace

ServicePageViewController::~ServicePageViewController()
{
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
}

void ServicePageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    setBackTitle("政企之窗", true);
    serviceTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    serviceTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    serviceTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    view()->addSubview(serviceTableView_);
    BarsInset::adjust(*serviceTableView_);
    offset = 1;
    index = 0;
    pullUpLoadMore();
    pullDownRefresh();
}

void ServicePageViewController::pullUpLoadMore()
{
    footer_ = platform::RefreshFooter::attach(*serviceTableView_,
                                              platform::weakCall(this, &ServicePageViewController::footerRereshing));
}

void ServicePageViewController::pullDownRefresh()
{
    defaultModelArray.clear();
    servicePageArray.clear();
    header_ = platform::RefreshHeader::attach(*serviceTableView_,
                                              platform::weakCall(this, &ServicePageViewController::headerRereshing));
    header_->beginRefreshing();
}

void ServicePageViewController::headerRereshing()
{
    // Everything asked for before this pull-down answers a list that is being replaced.
    ++listGeneration_;
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
    requests_.clear();
    pullUpWaiting_ = false;
    getGovWindowTypeListRequest();
    offset = 1;
    loadingFirstPage_ = true;
    tableViewPullDownRequest();
}

void ServicePageViewController::footerRereshing()
{
    // A later page asked for before the first one has come would be dropped
    // when the first page rebuilds the rows: the pull-up waits for it.
    if (loadingFirstPage_) {
        pullUpWaiting_ = true;
        return;
    }
    ++offset;
    tableViewPullDownRequest();
}

void ServicePageViewController::startRequest(const std::shared_ptr<platform::FormRequest>& request)
{
    request->setRequestMethod("GET");
    request->tag = listGeneration_;
    requests_.push_back(request);
    request->startAsynchronous();
}

bool ServicePageViewController::takeCurrent(platform::FormRequest& request)
{
    std::erase_if(requests_, [&request](const auto& held) { return held.get() == &request; });
    return request.tag == listGeneration_;
}

void ServicePageViewController::getGovWindowTypeListRequest()
{
    auto request = ConnectionManager::getFormDataRequest(
        webApi("GovWindowLinkApi/GetGovWindowTypeList") + "?Nid=" + platform::Settings::value("NewspaperGroupIdx") +
        "&TypeValue=" + std::to_string(ContentTypeValue::GovWindowArticle));
    request->userInfo = kLinkRequest;
    request->onFinished = platform::weakCall(this, &ServicePageViewController::requestGovWindowListFinished);
    request->onFailed = platform::weakCall(this, &ServicePageViewController::requestGovWindowListFailed);
    startRequest(request);
}

void ServicePageViewController::requestGovWindowListFinished(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!takeCurrent(request))
        return;
    defaultModelArray = ServiceListBO::getServiceListData(request.responseString());
    serviceTableView_->reloadData();
}

void ServicePageViewController::requestGovWindowListFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (takeCurrent(request) && request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
}

void ServicePageViewController::tableViewPullDownRequest()
{
    auto request = ConnectionManager::getFormDataRequest(
        webApi("GovWindowLinkApi/GetGovList") + "?NewspaperIdx=" + platform::Settings::value("NewspaperGroupIdx") +
        "&ClassifyIdx=0&PageSize=" + std::to_string(kPageSize) +
        "&ClassifyType=" + std::to_string(ContentTypeValue::GovWindowArticle) + "&PageIndex=" + std::to_string(offset) +
        "&IsFound=0");
    request->userInfo = offset;
    request->onFinished = platform::weakCall(this, &ServicePageViewController::requestNewsListFinished);
    request->onFailed = platform::weakCall(this, &ServicePageViewController::requestNewsListFailed);
    startRequest(request);
}

void ServicePageViewController::requestNewsListFinished(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!takeCurrent(request))
        return;
    const std::string& reply = request.responseString();
    NewsListBO parser;
    const bool firstPage = platform::json::intValue(request.userInfo) == 1;
    if (firstPage) {
        servicePageArray = parser.getNewsTopArticleData(reply);
        index = static_cast<int>(servicePageArray.size());
        servicePageArray.push_back(std::make_shared<NewsListVO>());
        hasGridRow_ = true;
        loadingFirstPage_ = false;
    }
    auto rows = parser.getNewsArticleListData(reply);
    servicePageArray.insert(servicePageArray.end(), rows.begin(), rows.end());
    serviceTableView_->reloadData();
    endRefreshing();
    if (firstPage && std::exchange(pullUpWaiting_, false))
        footerRereshing();
}

void ServicePageViewController::requestNewsListFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!takeCurrent(request))
        return;
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
    // A pull-up that waited for a first page that did not come is dropped.
    loadingFirstPage_ = false;
    pullUpWaiting_ = false;
    endRefreshing();
    if (offset >= 2)
        --offset;
}

void ServicePageViewController::endRefreshing()
{
    if (header_)
        header_->endRefreshing();
    if (footer_)
        footer_->endRefreshing();
}

void ServicePageViewController::serviceActiveActions(const std::shared_ptr<FoundClassifyVO>& link)
{
    ServiceLinkRoute::open(*this, link, ServiceListViewController::kGovWindowTag);
}

int ServicePageViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(servicePageArray.size());
}

double ServicePageViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (isGridRow(indexPath.row))
        return ServicePageView::heightForGroups(defaultModelArray);
    return NewsListCell::heightForArticle(*servicePageArray.at(static_cast<std::size_t>(indexPath.row)));
}

std::shared_ptr<platform::TableViewCell> ServicePageViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    if (isGridRow(indexPath.row)) {
        auto cell = NewsListCell::cellOfVariant(tableView, NewsListCell::Empty);
        ServicePageView::stackGroups(*cell->contentView(), defaultModelArray, view()->frame().width,
                                     sharedAs<servicePageDelegate>());
        return cell;
    }
    const auto& article = *servicePageArray.at(static_cast<std::size_t>(indexPath.row));
    auto cell = NewsListCell::cellOfVariant(tableView, NewsListCell::variantByMediaType(article));
    cell->fillGovWindowRow(article);
    return cell;
}

void ServicePageViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                        const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(servicePageArray.size()) || isGridRow(indexPath.row))
        return;
    auto record = servicePageArray[static_cast<std::size_t>(indexPath.row)];
    ArticleReadMarks::mark(record->newsID);
    if (auto cell = std::dynamic_pointer_cast<NewsListCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->markTitlesRead();
    if (auto stack = navigationController())
        stack->pushViewController(ArticleRowRoute::screenFor(record, kVoteOpener, &NewsDefaultViewController::topicList),
                                  true);
}
