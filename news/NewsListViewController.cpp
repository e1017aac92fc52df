#include "news/NewsListViewController.h"

#include <utility>

#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/NewsListBO.h"
#include "core/RQAppDelegate.h"
#include "core/UrlValue.h"
#include "news/ArticleRowRoute.h"
#include "news/NewsListCell.h"
#include "news/NewsTypeCode.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace {

// The vote page reports no reading of its own for an activity opened from a news list.
constexpr unsigned kOpenedFromNewsList = 3;

int code(const std::string& text)
{
    return platform::json::intValue(nlohmann::json(text));
}

} // namespace

NewsListViewController::~NewsListViewController()
{
    for (const auto& request : pageRequests_)
        request->clearDelegatesAndCancel();
}

std::string NewsListViewController::subjectListUrl(const std::string& subjectId)
{
    return platform::Settings::value("CmsWebApiBaseUrl") + "Article/SubjectList" +
           "?NewspaperIdx=" + platform::Settings::value("NewspaperGroupIdx") + "&SubjectId=" + UrlValue::inQuery(subjectId) +
           "&PageSize=" + std::to_string(kPageSize) + "&PageIndex=";
}

void NewsListViewController::startList(const std::string& url)
{
    pullUpLoadMore(url);
    pullDownRefresh(url);
    header_->beginRefreshing();
}

void NewsListViewController::pullUpLoadMore(const std::string& url)
{
    footer_ = platform::RefreshFooter::attach(*listTableView(),
                                              platform::weakCall(this, &NewsListViewController::footerRereshing, url));
}

void NewsListViewController::pullDownRefresh(const std::string& url)
{
    header_ = platform::RefreshHeader::attach(*listTableView(),
                                              platform::weakCall(this, &NewsListViewController::headerRereshing, url));
    defaultModelArray.clear();
    scrollModelArray.clear();
}

void NewsListViewController::headerRereshing(const std::string& url)
{
    ++listGeneration_;
    offset = 1;
    waitingPullUp_.reset();
    loadingFirstPage_ = true;
    tableViewPullDownRequest(url);
}

void NewsListViewController::footerRereshing(const std::string& url)
{
    // A later page asked for before the first one has come would be replaced by
    // it while the counter stayed past it, so those rows would never come back:
    // the pull-up waits for the first page and then asks for the page after it.
    if (loadingFirstPage_) {
        waitingPullUp_ = url;
        return;
    }
    ++offset;
    tableViewPullDownRequest(url);
}

void NewsListViewController::tableViewPullDownRequest(const std::string& url)
{
    // List addresses carry their values escaped as they were put in.
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url + std::to_string(offset));
    request->setRequestMethod("GET");
    request->tag = listGeneration_;
    request->userInfo = offset;
    request->onFinished = platform::weakCall(this, &NewsListViewController::requestNewsListFinished);
    request->onFailed = platform::weakCall(this, &NewsListViewController::requestNewsListFailed);
    pageRequests_.push_back(request);
    request->startAsynchronous();
}

bool NewsListViewController::isCurrent(const platform::FormRequest& request) const
{
    return request.tag == listGeneration_;
}

void NewsListViewController::forget(const platform::FormRequest& request)
{
    std::erase_if(pageRequests_, [&request](const auto& held) { return held.get() == &request; });
}

void NewsListViewController::requestNewsListFinished(platform::FormRequest& request)
{
    // Keep the request alive while its reply is read: forgetting it may drop the last owner.
    auto keep = request.shared_from_this();
    forget(request);
    if (!isCurrent(request))
        return;
    const std::string& reply = request.responseString();
    if (platform::json::intValue(request.userInfo) == 1) {
        defaultModelArray.clear();
        showFirstPageHeader(reply);
    }
    auto rows = NewsListBO().getNewsArticleListData(reply);
    defaultModelArray.insert(defaultModelArray.end(), rows.begin(), rows.end());
    listTableView()->reloadData();
    if (platform::json::intValue(request.userInfo) == 1)
        loadingFirstPage_ = false;
    if (auto waiting = std::exchange(waitingPullUp_, std::nullopt)) {
        if (header_)
            header_->endRefreshing();
        footerRereshing(*waiting);
        return;
    }
    endRefreshing();
}

void NewsListViewController::requestNewsListFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    forget(request);
    if (!isCurrent(request))
        return;
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
    // A pull-up that waited for a first page that did not come is dropped.
    loadingFirstPage_ = false;
    waitingPullUp_.reset();
    endRefreshing();
    if (offset >= 2)
        --offset;
}

void NewsListViewController::endRefreshing()
{
    if (header_)
        header_->endRefreshing();
    if (footer_)
        footer_->endRefreshing();
}

std::shared_ptr<platform::Carousel> NewsListViewController::makeCarousel(double height)
{
    auto carousel = std::make_shared<platform::Carousel>(platform::Rect{0, 0, 320, height});
    carousel->setDelegate(sharedAs<platform::CarouselDelegate>());
    carousel->setDotColor(RQAppDelegate::getChooseColor());
    return carousel;
}

void NewsListViewController::fillCarousel()
{
    std::vector<std::string> urls;
    std::vector<std::string> titles;
    for (const auto& item : scrollModelArray) {
        urls.push_back(item->newsImgSrcUrl);
        titles.push_back(item->newsTitle);
    }
    cycleScrollView->setAutoScrollInterval(3);
    cycleScrollView->setTitles(std::move(titles));
    cycleScrollView->setImageURLs(std::move(urls));
}

int NewsListViewController::numberOfRowsInSection(platform::TableView& tableView, int section)
{
    (void)tableView;
    (void)section;
    return static_cast<int>(defaultModelArray.size());
}

std::shared_ptr<platform::TableViewCell> NewsListViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    return NewsListCell::cellForArticle(tableView, *defaultModelArray.at(static_cast<std::size_t>(indexPath.row)));
}

double NewsListViewController::heightForRowAtIndexPath(platform::TableView& tableView,
                                                        const platform::IndexPath& indexPath)
{
    (void)tableView;
    return NewsListCell::heightForArticle(*defaultModelArray.at(static_cast<std::size_t>(indexPath.row)));
}

void NewsListViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(defaultModelArray.size()))
        return;
    auto record = defaultModelArray[static_cast<std::size_t>(indexPath.row)];
    NewsListCell::markRowRead(tableView, indexPath, *record);

    push(ArticleRowRoute::screenFor(record, kOpenedFromNewsList,
                                    [this](const NewsListVO& topic) { return topicListScreen(topic); }));
}

void NewsListViewController::carouselDidSelectItemAtIndex(platform::Carousel& carousel, int index)
{
    (void)carousel;
    if (index < 0 || index >= static_cast<int>(scrollModelArray.size()))
        return;
    const auto& record = scrollModelArray[static_cast<std::size_t>(index)];
    if (code(record->newsType) == NewsTypeCode::SpecialTopic)
        push(topicListScreen(*record));
    else
        openArticle(record);
}

void NewsListViewController::openArticle(const std::shared_ptr<NewsListVO>& record)
{
    push(ArticleRowRoute::articleScreen(record));
}

void NewsListViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
