/*
 * Shows a paged list of articles with a carousel of picked items above it. startList keeps a base
 * address ending in the page parameter; the paged list, created once, asks pageRequest for each
 * page's request and readPage for its articles, and the first page's reply also feeds the header.
 * Rows are drawn by NewsListCell from the list's records, and a tapped row is marked read before
 * the screen chosen by ArticleRowRoute is pushed. The carousel draws scrollModelArray, whose index
 * its selection uses to open a topic list or an article.
 */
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
#include "platform/ui/TableView.h"

namespace {

// The vote page reports no reading of its own for an activity opened from a news list.
constexpr unsigned kOpenedFromNewsList = 3;

// The number the json helper reads from the text of an article's type code.
int code(const std::string& text)
{
    return platform::json::intValue(nlohmann::json(text));
}

} // namespace

std::string NewsListViewController::subjectListUrl(const std::string& subjectId)
{
    // The address ends at "&PageIndex=", so pageRequest appends the page number, e.g.
    // "...&PageIndex=2"; only the subject id is escaped here, the settings values go in as stored.
    return platform::Settings::value("CmsWebApiBaseUrl") + "Article/SubjectList" +
           "?NewspaperIdx=" + platform::Settings::value("NewspaperGroupIdx") + "&SubjectId=" + UrlValue::inQuery(subjectId) +
           "&PageSize=" + std::to_string(kPageSize) + "&PageIndex=";
}

void NewsListViewController::startList(const std::string& url)
{
    url_ = url;
    // The list is made once and kept across calls; later calls only reset it and install it again.
    if (!list_) {
        ListState::Rules rules;
        rules.emptyPageCounts = true;
        list_ = PagedList<NewsListVO>::create(sharedAs<PagedListDelegate<NewsListVO>>(), rules);
    }
    // Resetting and clearing the carousel items before install keeps rows and pictures of an
    // earlier address from showing under a new one.
    list_->reset(0);
    scrollModelArray.clear();
    list_->install(*listTableView());
}

std::shared_ptr<platform::FormRequest> NewsListViewController::pageRequest(int, int page)
{
    // List addresses carry their values escaped as they were put in.
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url_ + std::to_string(page));
    request->setRequestMethod("GET");
    return request;
}

ListPage<NewsListVO> NewsListViewController::readPage(int, int page, platform::FormRequest& request)
{
    const std::string& reply = request.responseString();
    // Only the first page's reply also feeds the header; later pages only add rows.
    if (page == 1)
        showFirstPageHeader(reply);
    return ListPage<NewsListVO>::of(NewsListBO().getNewsArticleListData(reply));
}

void NewsListViewController::reloadRows()
{
    listTableView()->reloadData();
}

void NewsListViewController::pageFailed(int, int, platform::FormRequest& request)
{
    // Only a request that could not be built shows a message; other failures show nothing here.
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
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
    // Addresses and titles are built in the same order, so the carousel's index points back into
    // scrollModelArray.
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
    // The count comes from defaultModelArray, while cells and heights look records up by row in
    // list_.
    return static_cast<int>(defaultModelArray().size());
}

std::shared_ptr<platform::TableViewCell> NewsListViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    const auto& record = list_->recordAt(indexPath.row);
    // A row with no record gets the empty style and, below, height 0, so it takes no space.
    if (!record)
        return NewsListCell::cellOfVariant(tableView, NewsListCell::Empty);
    return NewsListCell::cellForArticle(tableView, *record);
}

double NewsListViewController::heightForRowAtIndexPath(platform::TableView& tableView,
                                                        const platform::IndexPath& indexPath)
{
    (void)tableView;
    const auto& record = list_->recordAt(indexPath.row);
    return record ? NewsListCell::heightForArticle(*record) : 0;
}

void NewsListViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath)
{
    // Before startList there is no list, and a tap does nothing.
    auto record = list_ ? list_->recordAt(indexPath.row) : nullptr;
    if (!record)
        return;
    // Marked before the push, so the title is already grey when the reader comes back.
    NewsListCell::markRowRead(tableView, indexPath, *record);

    // The route calls this back for a special topic, so its list is built by this screen.
    push(ArticleRowRoute::screenFor(record, kOpenedFromNewsList,
                                    [this](const NewsListVO& topic) { return topicListScreen(topic); }));
}

void NewsListViewController::carouselDidSelectItemAtIndex(platform::Carousel& carousel, int index)
{
    (void)carousel;
    // An index outside the items does nothing.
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
    // Pushed with animation only when this screen sits in a navigation stack; otherwise nothing
    // happens.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
