/*
 * Runs the government window's table, which has article rows and one grid row of service links.
 * viewDidLoad makes the table and a PagedList that loads pages through pageRequest and readPage
 * and redraws through reloadRows. A pull-down also refetches the link groups, and their reply
 * replaces defaultModelArray and reloads the table. readPage for page 1 places an empty record
 * after the top items and records its row in index. From then on, every table callback checks
 * isGridRow to treat that row as the grid and not an article.
 */
#include "local/ServicePageViewController.h"

#include <algorithm>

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
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

std::string webApi(const std::string& path)
{
    return platform::Settings::value("CmsWebApiBaseUrl") + path;
}

} // namespace

ServicePageViewController::~ServicePageViewController()
{
    // Cancelling with delegates cleared keeps a pending link reply from reaching a destroyed
    // screen.
    if (linksRequest_)
        linksRequest_->clearDelegatesAndCancel();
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
    // Until a first page sets it, the grid row position is 0, but isGridRow stays false while
    // hasGridRow_ is unset.
    index = 0;
    ListState::Rules rules;
    // A page that brings no items still counts, as the header describes.
    rules.emptyPageCounts = true;
    list_ = PagedList<NewsListVO>::create(sharedAs<PagedListDelegate<NewsListVO>>(), rules);
    list_->install(*serviceTableView_);
}

void ServicePageViewController::getGovWindowTypeListRequest()
{
    // Only the newest link request may answer; an earlier one is cancelled first.
    if (linksRequest_)
        linksRequest_->clearDelegatesAndCancel();
    linksRequest_ = ConnectionManager::getFormDataRequest(
        webApi("GovWindowLinkApi/GetGovWindowTypeList") + "?Nid=" + platform::Settings::value("NewspaperGroupIdx") +
        "&TypeValue=" + std::to_string(ContentTypeValue::GovWindowArticle));
    linksRequest_->setRequestMethod("GET");
    linksRequest_->onFinished = platform::weakCall(this, &ServicePageViewController::requestGovWindowListFinished);
    linksRequest_->onFailed = platform::weakCall(this, &ServicePageViewController::requestGovWindowListFailed);
    linksRequest_->startAsynchronous();
}

void ServicePageViewController::requestGovWindowListFinished(platform::FormRequest& request)
{
    // The request is held here because clearing linksRequest_ may drop its last owner while this
    // callback runs.
    auto keep = request.shared_from_this();
    linksRequest_.reset();
    // The reply's groups replace the old ones; a reply of another shape leaves the grid empty.
    defaultModelArray = ServiceListBO::getServiceListData(request.responseString());
    serviceTableView_->reloadData();
}

void ServicePageViewController::requestGovWindowListFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    linksRequest_.reset();
    // Only a request that could not be built shows a message; other failures keep the current
    // groups.
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
}

void ServicePageViewController::pulledDown()
{
    getGovWindowTypeListRequest();
}

std::shared_ptr<platform::FormRequest> ServicePageViewController::pageRequest(int, int page)
{
    auto request = ConnectionManager::getFormDataRequest(
        webApi("GovWindowLinkApi/GetGovList") + "?NewspaperIdx=" + platform::Settings::value("NewspaperGroupIdx") +
        "&ClassifyIdx=0&PageSize=" + std::to_string(kPageSize) +
        "&ClassifyType=" + std::to_string(ContentTypeValue::GovWindowArticle) + "&PageIndex=" + std::to_string(page) +
        "&IsFound=0");
    request->setRequestMethod("GET");
    return request;
}

ListPage<NewsListVO> ServicePageViewController::readPage(int, int page, platform::FormRequest& request)
{
    // The reply's code is not examined: whatever lists it holds are shown.
    const std::string& reply = request.responseString();
    NewsListBO parser;
    std::vector<std::shared_ptr<NewsListVO>> rows;
    // Page 1 lists the top items first, then the placeholder of the grid row. For example, 3 top
    // items put the grid at row 3, before the page's ordinary list items.
    if (page == 1) {
        rows = parser.getNewsTopArticleData(reply);
        index = static_cast<int>(rows.size());
        rows.push_back(std::make_shared<NewsListVO>());
        hasGridRow_ = true;
    }
    auto items = parser.getNewsArticleListData(reply);
    rows.insert(rows.end(), items.begin(), items.end());
    return ListPage<NewsListVO>::of(std::move(rows));
}

void ServicePageViewController::reloadRows()
{
    serviceTableView_->reloadData();
}

void ServicePageViewController::pageFailed(int, int, platform::FormRequest& request)
{
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
}

void ServicePageViewController::serviceActiveActions(const std::shared_ptr<FoundClassifyVO>& link)
{
    ServiceLinkRoute::open(*this, link, ServiceListViewController::kGovWindowTag);
}

int ServicePageViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // The count includes the grid row's placeholder once page 1 has come.
    return static_cast<int>(shownRows(list_).size());
}

double ServicePageViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    // The grid row is as tall as all its groups stacked, and 0 without groups.
    if (isGridRow(indexPath.row))
        return ServicePageView::heightForGroups(defaultModelArray);
    auto record = list_->recordAt(indexPath.row);
    // A row without a record takes no height.
    return record ? NewsListCell::heightForArticle(*record) : 0;
}

const void* ServicePageViewController::recordForRowAtIndexPath(platform::TableView& tableView,
                                                               const platform::IndexPath& indexPath)
{
    // The grid row has no article to offer for its height.
    if (isGridRow(indexPath.row))
        return nullptr;
    return platform::TableViewDelegate::recordForRowAtIndexPath(tableView, indexPath);
}

std::shared_ptr<platform::TableViewCell> ServicePageViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    if (isGridRow(indexPath.row)) {
        auto cell = NewsListCell::cellOfVariant(tableView, NewsListCell::Empty);
        // The grid cell is the empty variant, with one grid per group stacked in its content view
        // at the screen's width; taps go back to this screen.
        ServicePageView::stackGroups(*cell->contentView(), defaultModelArray, view()->frame().width,
                                     sharedAs<servicePageDelegate>());
        return cell;
    }
    auto article = list_->recordAt(indexPath.row);
    if (!article)
        return NewsListCell::cellOfVariant(tableView, NewsListCell::Empty);
    auto cell = NewsListCell::cellOfVariant(tableView, NewsListCell::variantByMediaType(*article));
    cell->fillGovWindowRow(*article);
    return cell;
}

void ServicePageViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                        const platform::IndexPath& indexPath)
{
    auto record = list_->recordAt(indexPath.row);
    // The grid row holds an empty record, so isGridRow must also be checked.
    if (!record || isGridRow(indexPath.row))
        return;
    ArticleReadMarks::mark(record->newsID);
    // Only a visible article cell is greyed; the read mark is stored either way.
    if (auto cell = std::dynamic_pointer_cast<NewsListCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->markTitlesRead();
    if (auto stack = navigationController())
        stack->pushViewController(ArticleRowRoute::screenFor(record, kVoteOpener, &NewsDefaultViewController::topicList),
                                  true);
}
