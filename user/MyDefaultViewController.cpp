/*
 * Shows one favourites list as a paged table. The owner passes a list address to
 * classTableViewRequestWithUrl; the paged list then asks pageRequest for each page, and readPage
 * turns each reply into rows. The table's data source and delegate methods read those rows back
 * through recordAt. viewDidLoad must run first, because it makes both the table and the list. A
 * swipe's "取消收藏" drops the row at once and sends the removal, and the removal's callback calls
 * restoreRemoved, which checks generation_ so a row only returns to the list it left.
 */
#include "user/MyDefaultViewController.h"

#include <algorithm>
#include <utility>

#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/MessageTool.h"
#include "core/NewsListBO.h"
#include "core/NewsListVO.h"
#include "news/ArticleRowRoute.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsListCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "user/FavouriteRemoval.h"

namespace {

// The vote page reports no reading of its own for an activity opened from the favourites.
constexpr unsigned kFavouritesVoteOpener = 3;
// The list sits under the navigation bar and the favourites' tab strip.
constexpr double kFavouritesListTop = 110;

} // namespace

void MyDefaultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const auto screen = platform::Device::screenSize();
    // The table is the screen's height less kFavouritesListTop, so on a 667-point screen it is 557
    // points tall.
    newsTableView = std::make_shared<platform::TableView>(
        platform::Rect{0, 0, screen.width, screen.height - kFavouritesListTop}, platform::TableViewStyle::Plain);
    // The controller is both data source and delegate, so the row methods below answer this table.
    newsTableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    newsTableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(newsTableView);
    ListState::Rules rules;
    // Empty and refused pages still count as pages read.
    rules.emptyPageCounts = true;
    rules.refusedPageCounts = true;
    rules.showDelay = kReplyDelay;
    rules.showsProgress = true;
    // The list is made here but is installed on the table only when an address arrives.
    list_ = PagedList<NewsListVO>::create(sharedAs<PagedListDelegate<NewsListVO>>(), rules);
}

void MyDefaultViewController::classTableViewRequestWithUrl(const std::string& url)
{
    view(); // the table and the list are made with the view
    // Raising generation_ before the address changes makes any pending removal callback from the
    // previous list see another generation and leave this list alone.
    ++generation_;
    url_ = url;
    // Segment 0 is the only segment this screen uses; the list is cleared and then bound to the
    // table.
    list_->reset(0);
    list_->install(*newsTableView);
}

// The segment is ignored, and the page number is appended as is: for an address ending in "Page=",
// page 3 asks for "...Page=3".
std::shared_ptr<platform::FormRequest> MyDefaultViewController::pageRequest(int, int page)
{
    // The owner's address carries its values escaped as they were put in.
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url_ + std::to_string(page));
    request->setRequestMethod("GET");
    return request;
}

ListPage<NewsListVO> MyDefaultViewController::readPage(int, int, platform::FormRequest& request)
{
    // value_or(nullptr) turns a body that does not parse into a JSON null, so it still reaches
    // takeReplyCode.
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    // The lambda captures reply by reference, so it is only valid while readPage runs; the rows
    // come from the reply's "Data" member.
    return ListPage<NewsListVO>::ofCode(
        takeReplyCode(reply), [&] { return NewsListBO().getCollectNewsArticleListData(platform::json::member(reply, "Data")); });
}

void MyDefaultViewController::reloadRows()
{
    newsTableView->reloadData();
}

void MyDefaultViewController::pageShown(int, int page, ListState::Outcome outcome)
{
    // Only a first page whose outcome is Page starts a new generation, because that list already
    // reflects the server, so an earlier removal must not reinsert into it.
    if (page == 1 && outcome == ListState::Outcome::Page)
        ++generation_;
}

void MyDefaultViewController::pageFailed(int, int, platform::FormRequest& request)
{
    // Only a request that could not be built shows "系统错误"; other failures show nothing from here.
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
}

int MyDefaultViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // The count comes from the same shown rows that recordAt reads, so row indexes and records
    // line up.
    return static_cast<int>(defaultModelArray().size());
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
    auto record = list_->recordAt(indexPath.row);
    // A row with no record gets the Empty variant cell.
    if (!record)
        return NewsListCell::cellOfVariant(tableView, NewsListCell::Empty);
    auto cell = NewsListCell::cellForArticle(tableView, *record);
    // A row made anew gets its swipe button; a reused one still has it.
    if (cell->rightUtilityButtons().empty())
        cell->setRightUtilityButtons(rightButtons());
    // The delegate is set on every call, reused cells included, so every swipe reports to this
    // controller.
    cell->setDelegate(sharedAs<platform::SwipeableTableViewCellDelegate>());
    return cell;
}

double MyDefaultViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    auto record = list_->recordAt(indexPath.row);
    // A row without a record takes no height.
    return record ? NewsListCell::heightForArticle(*record) : 0;
}

void MyDefaultViewController::didSelectRowAtIndexPath(platform::TableView& tableView,
                                                      const platform::IndexPath& indexPath)
{
    auto record = list_->recordAt(indexPath.row);
    if (!record)
        return;
    NewsListCell::markRowRead(tableView, indexPath, *record);
    // kFavouritesVoteOpener is passed on to the route, and the lambda builds a topic list screen
    // when the route asks for one.
    auto screen = ArticleRowRoute::screenFor(record, kFavouritesVoteOpener, [](const NewsListVO& topic) {
        return std::static_pointer_cast<platform::ViewController>(NewsDefaultViewController::topicList(topic));
    });
    // Without a navigation controller, the built screen is dropped and nothing opens.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

bool MyDefaultViewController::shouldHideUtilityButtonsOnSwipe(platform::SwipeableTableViewCell&)
{
    return true;
}

void MyDefaultViewController::didTriggerRightUtilityButtonWithIndex(platform::SwipeableTableViewCell& cell, int index)
{
    // Index 0 is the only button rightButtons gives: "取消收藏".
    if (index != 0)
        return;
    // The row's place now, asked of the table: the record it shows is the one removed.
    auto indexPath = newsTableView->indexPathForCell(cell);
    if (!indexPath)
        return;
    auto record = list_->recordAt(indexPath->row);
    if (!record)
        return;
    // The removal is sent first, with the row index the record had, so the callback can put it
    // back at that index.
    DeleteCollectionRequest(record, indexPath->row);
    // list_ shrinks before the table deletes the row, so the row count the table asks for already
    // leaves it out. Section 0 is the only section.
    list_->removeRow(indexPath->row);
    newsTableView->deleteRowsAtIndexPaths({{0, indexPath->row}}, platform::TableViewRowAnimation::Fade);
}

void MyDefaultViewController::DeleteCollectionRequest(const std::shared_ptr<NewsListVO>& record, int row)
{
    // The callback holds the controller weakly, so a closed screen restores nothing.
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    // The generation is captured at send time, and the record is held by the callback, so it
    // outlives its removal from list_.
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
    // Row 4 goes back at index 4; a negative row would go to index 0.
    list_->insertRow(static_cast<std::size_t>(std::max(row, 0)), record);
    newsTableView->reloadData();
}
