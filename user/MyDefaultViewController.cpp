#include "user/MyDefaultViewController.h"

#include <algorithm>
#include <utility>

#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/MessageTool.h"
#include "core/NewsListBO.h"
#include "core/NewsListVO.h"
#include "core/ReplyCode.h"
#include "news/ArticleRowRoute.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsListCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "user/FavouriteRemoval.h"

namespace {

// The vote page reports no reading of its own for an activity opened from the favourites.
constexpr unsigned kFavouritesVoteOpener = 3;
// The list sits under the navigation bar and the favourites' tab strip.
constexpr double kFavouritesListTop = 110;

} // namespace

MyDefaultViewController::~MyDefaultViewController()
{
    for (const auto& request : pageRequests_)
        request->clearDelegatesAndCancel();
    if (weakProgressHUD)
        weakProgressHUD->hide(false);
}

void MyDefaultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const auto screen = platform::Device::screenSize();
    newsTableView = std::make_shared<platform::TableView>(
        platform::Rect{0, 0, screen.width, screen.height - kFavouritesListTop}, platform::TableViewStyle::Plain);
    newsTableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    newsTableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(newsTableView);
    offset = 1;
}

void MyDefaultViewController::classTableViewRequestWithUrl(const std::string& url)
{
    view(); // the table is made with the view
    ++generation_;
    defaultModelArray.clear();
    newsTableView->reloadData();
    pullUpLoadMore(url);
    pullDownRefresh(url);
    header_->beginRefreshing();
}

void MyDefaultViewController::pullUpLoadMore(const std::string& url)
{
    footer_ = platform::RefreshFooter::attach(*newsTableView,
                                              platform::weakCall(this, &MyDefaultViewController::footerRereshing, url));
}

void MyDefaultViewController::pullDownRefresh(const std::string& url)
{
    header_ = platform::RefreshHeader::attach(*newsTableView,
                                              platform::weakCall(this, &MyDefaultViewController::headerRereshing, url));
    defaultModelArray.clear();
}

void MyDefaultViewController::headerRereshing(const std::string& url)
{
    ++generation_;
    offset = 1;
    tableViewPullDownRequest(url);
}

void MyDefaultViewController::footerRereshing(const std::string& url)
{
    // Pages come in order: a pull-up while a page is on its way asks for nothing.
    if (loadingPage_) {
        footer_->endRefreshing();
        return;
    }
    ++offset;
    tableViewPullDownRequest(url);
}

void MyDefaultViewController::tableViewPullDownRequest(const std::string& url)
{
    hideProgress();
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    loadingPage_ = true;
    // The owner's address carries its values escaped as they were put in.
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url + std::to_string(offset));
    request->setRequestMethod("GET");
    request->tag = generation_;
    request->userInfo = offset;
    request->onFinished = platform::weakCall(this, &MyDefaultViewController::requestNewsListFinished);
    request->onFailed = platform::weakCall(this, &MyDefaultViewController::requestNewsListFailed);
    pageRequests_.push_back(request);
    request->startAsynchronous();
}

bool MyDefaultViewController::settlePage(const platform::FormRequest& request)
{
    std::erase_if(pageRequests_, [&request](const auto& held) { return held.get() == &request; });
    if (request.tag != generation_)
        return false;
    loadingPage_ = false;
    return true;
}

void MyDefaultViewController::requestNewsListFinished(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!settlePage(request))
        return;
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    const bool success = ReplyCode::of(reply) == 0;
    std::vector<std::shared_ptr<NewsListVO>> rows;
    if (success)
        rows = NewsListBO().getCollectNewsArticleListData(platform::json::member(reply, "Data"));
    else
        CodeEncipherChoice(platform::json::member(reply, "Code"),
                           platform::json::textValue(platform::json::member(reply, "Message")));
    const int page = platform::json::intValue(request.userInfo);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    platform::MainQueue::postAfter(kReplyDelay, [weak, generation = request.tag, page, success, rows = std::move(rows)]() mutable {
        if (auto screen = std::static_pointer_cast<MyDefaultViewController>(weak.lock()))
            screen->applyReply(generation, page, success, std::move(rows));
    });
}

void MyDefaultViewController::applyReply(int generation, int page, bool success,
                                         std::vector<std::shared_ptr<NewsListVO>> rows)
{
    // A newer list has been asked for in the meantime: it shows, not this one.
    if (generation != generation_)
        return;
    if (success) {
        if (page == 1)
            defaultModelArray.clear();
        defaultModelArray.insert(defaultModelArray.end(), rows.begin(), rows.end());
    }
    hideProgress();
    newsTableView->reloadData();
    endRefreshing();
}

void MyDefaultViewController::requestNewsListFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!settlePage(request))
        return;
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
    endRefreshing();
    hideProgress();
    if (offset >= 2)
        --offset;
}

void MyDefaultViewController::endRefreshing()
{
    if (header_)
        header_->endRefreshing();
    if (footer_)
        footer_->endRefreshing();
}

void MyDefaultViewController::hideProgress()
{
    if (weakProgressHUD) {
        weakProgressHUD->hide(true);
        weakProgressHUD.reset();
    }
}

int MyDefaultViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(defaultModelArray.size());
}

std::vector<std::shared_ptr<platform::Button>> MyDefaultViewController::rightButtons()
{
    auto remove = std::make_shared<platform::Button>(platform::Rect{});
    remove->setBackgroundColor(platform::Color::rgba(1.0, 0.231, 0.188, 1.0));
    remove->setTitle("取消收藏");
    remove->setTitleColor(platform::Color::white());
    return {remove};
}

std::shared_ptr<platform::TableViewCell> MyDefaultViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    auto cell = NewsListCell::cellForArticle(tableView, *defaultModelArray.at(static_cast<std::size_t>(indexPath.row)));
    // A row made anew gets its swipe button; a reused one still has it.
    if (cell->rightUtilityButtons().empty())
        cell->setRightUtilityButtons(rightButtons());
    cell->setDelegate(sharedAs<platform::SwipeableTableViewCellDelegate>());
    return cell;
}

double MyDefaultViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    return NewsListCell::heightForArticle(*defaultModelArray.at(static_cast<std::size_t>(indexPath.row)));
}

void MyDefaultViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                      const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(defaultModelArray.size()))
        return;
    auto record = defaultModelArray[static_cast<std::size_t>(indexPath.row)];
    NewsListCell::markRowRead(tableView, indexPath, *record);
    auto screen = ArticleRowRoute::screenFor(record, kFavouritesVoteOpener, [](const NewsListVO& topic) {
        return std::static_pointer_cast<platform::ViewController>(NewsDefaultViewController::topicList(topic));
    });
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

bool MyDefaultViewController::shouldHideUtilityButtonsOnSwipe(platform::SwipeableTableViewCell&)
{
    return true;
}

void MyDefaultViewController::didTriggerRightUtilityButtonWithIndex(platform::SwipeableTableViewCell& cell, int index)
{
    if (index != 0)
        return;
    // The row's place now, asked of the table: the record it shows is the one removed.
    auto indexPath = newsTableView->indexPathForCell(cell);
    if (!indexPath || indexPath->row < 0 || indexPath->row >= static_cast<int>(defaultModelArray.size()))
        return;
    auto record = defaultModelArray[static_cast<std::size_t>(indexPath->row)];
    DeleteCollectionRequest(record, indexPath->row);
    defaultModelArray.erase(defaultModelArray.begin() + indexPath->row);
    newsTableView->deleteRowsAtIndexPaths({{0, indexPath->row}}, platform::TableViewRowAnimation::Fade);
}

void MyDefaultViewController::DeleteCollectionRequest(const std::shared_ptr<NewsListVO>& record, int row)
{
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    FavouriteRemoval::send(ContentRefDic::forArticle(*record), [weak, generation = generation_, row, record] {
        if (auto screen = std::static_pointer_cast<MyDefaultViewController>(weak.lock()))
            screen->restoreRemoved(generation, row, record);
    });
}

void MyDefaultViewController::restoreRemoved(int generation, int row, const std::shared_ptr<NewsListVO>& record)
{
    // A list loaded since shows what the server holds, the item included.
    if (generation != generation_)
        return;
    const auto at = std::min(static_cast<std::size_t>(std::max(row, 0)), defaultModelArray.size());
    defaultModelArray.insert(defaultModelArray.begin() + static_cast<std::ptrdiff_t>(at), record);
    newsTableView->reloadData();
}
