/*
 * Runs the "my activities" screen. viewDidLoad builds the tab strip and the table, then hands
 * paging to a two-segment PagedList. The list calls back pageRequest to build a tab's request,
 * readPage to turn the reply into rows, and reloadRows and pageShown once a page is applied. A
 * favourite row's swipe button removes the row at once and sends a removal request.
 * removalAnswered puts the row back through restoreFavourite when the request fails or the reply
 * refuses. generation_ is raised on every tab change and every first page shown, and a restore
 * made under an older generation does nothing.
 */
#include "local/MyActivitieViewController.h"

#include <algorithm>
#include <utility>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/ContentTypeValue.h"
#include "core/MessageTool.h"
#include "core/MyActiveView.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "core/UserActionForm.h"
#include "core/UserActionReply.h"
#include "local/FoundActiveBO.h"
#include "local/FoundActiveRoute.h"
#include "local/FoundVoteViewController.h"
#include "local/MyActivitieCell.h"
#include "news/NavigationView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/TableView.h"

namespace json = platform::json;

namespace {

// The tab strip sits at y 64, and the table starts below it at y 110 (64 + 46).
constexpr double kMyActivitieTabsTop = 64;
constexpr double kMyActivitieTabsHeight = 46;
// The joined tab shows its page a second after the reply.
constexpr double kMyActivitieJoinedDelay = 1.0;

} // namespace

void MyActivitieViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("我的活动", true);
    const platform::Size screen = platform::Device::screenSize();
    myActiveView_ = std::make_shared<MyActiveView>(platform::Rect{0, kMyActivitieTabsTop, screen.width, kMyActivitieTabsHeight},
                                                   std::vector<std::string>{"收藏活动", "参与活动"});
    myActiveView_->setDelegate(std::weak_ptr<MyActiveDelegate>(sharedAs<MyActiveDelegate>()));
    view()->addSubview(myActiveView_);

    // The table fills the rest of the screen: on a 568-point screen it is 568 - 46 - 64 = 458
    // high.
    activeTableView_ = std::make_shared<platform::TableView>(platform::Rect{
        0, kMyActivitieTabsTop + kMyActivitieTabsHeight, screen.width, screen.height - kMyActivitieTabsHeight - kMyActivitieTabsTop});
    activeTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    activeTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    activeTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(activeTableView_);

    ListState::Rules rules;
    rules.segments = 2;
    rules.emptyPageCounts = true;
    // Delays are listed by segment index, favourites (0) first, so only the joined tab waits
    // before showing its page.
    rules.segmentShowDelays = {0, kMyActivitieJoinedDelay};
    rules.showsProgress = true;
    rules.progressEndsAtReply = true;
    list_ = PagedList<FoundActiveVO>::create(sharedAs<PagedListDelegate<FoundActiveVO>>(), rules);
    list_->install(*activeTableView_);
}

void MyActivitieViewController::MyActiveViewdidSelect(int index)
{
    // Any index other than the favourites tab is taken as the joined tab.
    const int tab = index == kFavouritesTab ? kFavouritesTab : kJoinedTab;
    // Both tabs start again from page 1; the chosen one shows no rows until it comes.
    ++generation_;
    list_->reset(kFavouritesTab);
    list_->reset(kJoinedTab);
    list_->showSegment(tab);
    // The other tab's rows start from the top, wherever this tab was read to.
    activeTableView_->setContentOffset({0, 0});
    // Only the chosen tab asks for its page 1 now; the other one stays reset until it is chosen.
    list_->loadFirstPage(tab);
}

std::shared_ptr<platform::FormRequest> MyActivitieViewController::pageRequest(int tab, int page)
{
    // The tab picks the endpoint: favourites or joined activities.
    const char* path = tab == kFavouritesTab ? "api/MyColleActivity" : "api/MyParActivity";
    // The group id and login token are escaped for the query string, while the page number and the
    // page size (15) are plain digits.
    const std::string url = platform::Settings::value("VoteApiBaseUrl") + path +
                            "?NewsPaperGroupId=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&PageIndex=" + std::to_string(page) + "&PageSize=" + std::to_string(kPageSize) +
                            "&Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    return request;
}

ListPage<FoundActiveVO> MyActivitieViewController::readPage(int, int, platform::FormRequest& request)
{
    // A body that is not JSON gives a null reply. The rows are read from the reply's "Data" member
    // inside a lambda handed to ListPage::ofCode, together with the reply code.
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    return ListPage<FoundActiveVO>::ofCode(takeReplyCode(reply),
                                           [&] { return FoundActiveBO::getFoundActiveListData(json::member(reply, "Data")); });
}

void MyActivitieViewController::reloadRows()
{
    activeTableView_->reloadData();
}

void MyActivitieViewController::pageShown(int, int page, ListState::Outcome outcome)
{
    // Only a first page that arrives as a page starts a new list. Later pages leave the generation
    // as it is, so restores from the same list still apply.
    if (page == 1 && outcome == ListState::Outcome::Page)
        ++generation_;
}

std::vector<std::shared_ptr<platform::Button>> MyActivitieViewController::rightButtons()
{
    auto remove = std::make_shared<platform::Button>();
    // The button's background is red.
    remove->setBackgroundColor(platform::Color::rgba(1.0, 0.231, 0.188, 1.0));
    remove->setTitle("取消收藏");
    remove->setTitleColor(platform::Color::white());
    return {remove};
}

void MyActivitieViewController::didTriggerRightUtilityButtonWithIndex(platform::SwipeableTableViewCell& cell, int index)
{
    // Only the first utility button acts, and only while the favourites tab is shown.
    if (index != 0 || TypeTag() != kFavouritesTab)
        return;
    // A cell that is no longer in the table gives no index path, and nothing happens.
    auto indexPath = activeTableView_->indexPathForCell(cell);
    if (!indexPath)
        return;
    auto record = list_->recordAt(indexPath->row);
    if (!record)
        return;
    // The request is sent while the activity is still in the list, because DeleteCollectionRequest
    // looks up its row there. Removing the row first would lose that position.
    DeleteCollectionRequest(record);
    // The list drops the row before the table is told, so numberOfRowsInSection already returns
    // one fewer when the deletion animates.
    list_->removeRow(indexPath->row);
    activeTableView_->deleteRowsAtIndexPaths({*indexPath}, platform::TableViewRowAnimation::Fade);
}

void MyActivitieViewController::DeleteCollectionRequest(const std::shared_ptr<FoundActiveVO>& activity)
{
    requests_.showProgress();
    // Where the row was, so that a removal the server does not make can put it back.
    const auto& rows = myActiveArray();
    // The row is the activity's index among the shown rows. For example, the third row gives 2,
    // and an activity not found gives the list's size.
    const auto row = static_cast<std::size_t>(std::find(rows.begin(), rows.end(), activity) - rows.begin());
    auto request = UserActionForm::makeRemovalRequest(
        NavigationView::removeFavouriteUrl(),
        ContentRefDic::make(activity->ActiveID, std::to_string(ContentTypeValue::Activity)));
    // When no request could be built, the row goes straight back under the current generation.
    if (!request) {
        requests_.hideProgress();
        restoreFavourite(activity, row, generation_);
        return;
    }
    // Both callbacks carry the activity, its row and the generation at sending time. They differ
    // only in the failed flag that removalAnswered reads.
    request->onFinished =
        platform::weakCall(this, &MyActivitieViewController::removalAnswered, activity, row, generation_, false);
    request->onFailed =
        platform::weakCall(this, &MyActivitieViewController::removalAnswered, activity, row, generation_, true);
    // requests_ holds the request and its progress overlay for the screen.
    requests_.add(request);
    request->startAsynchronous();
}

void MyActivitieViewController::removalAnswered(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row,
                                                int generation, bool failed, platform::FormRequest& request)
{
    requests_.hideProgress();
    // A failed request, or a reply UserActionReply cannot read, shows "操作失败" and restores the row.
    auto reply = failed ? std::nullopt : UserActionReply::of(request);
    if (!reply) {
        MessageTool::showMessage("操作失败", true);
        restoreFavourite(activity, row, generation);
        return;
    }
    MessageTool::showMessage(reply->message, true);
    // The server's message is always shown. A reply without a result, or with result 0, counts as
    // refused and brings the row back.
    if (!reply->hasResult || reply->result == 0)
        restoreFavourite(activity, row, generation);
}

void MyActivitieViewController::restoreFavourite(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row,
                                                 int generation)
{
    // Only into the list it left: not after a tab change or a refresh, and never twice.
    const auto& rows = myActiveArray();
    if (TypeTag() != kFavouritesTab || generation_ != generation ||
        std::find(rows.begin(), rows.end(), activity) != rows.end())
        return;
    // The activity goes back at the index it was removed from. For example, a row removed from
    // position 2 returns to position 2.
    list_->insertRow(row, activity);
    // The whole table is reloaded rather than one row inserted.
    activeTableView_->reloadData();
}

// An open cell's buttons always close when another swipe starts.
bool MyActivitieViewController::shouldHideUtilityButtonsOnSwipe(platform::SwipeableTableViewCell&) { return true; }

int MyActivitieViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(shownRows(list_).size());
}

std::shared_ptr<platform::TableViewCell> MyActivitieViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                          const platform::IndexPath& indexPath)
{
    // A miss in the reuse queue registers the layout if needed and loads it from the bundle. The
    // bundle's first object must be a MyActivitieCell; otherwise a blank plain cell stands in.
    auto cell = std::dynamic_pointer_cast<MyActivitieCell>(tableView.dequeueReusableCell(MyActivitieCell::kLayoutName));
    if (!cell) {
        MyActivitieCell::registerLayout();
        auto objects = platform::LayoutBundle::load(MyActivitieCell::kLayoutName);
        cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<MyActivitieCell>(objects.front());
        if (!cell)
            return std::make_shared<platform::TableViewCell>();
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // A reused cell of the other tab gets the buttons of this one: none on the joined tab.
    if (TypeTag() == kFavouritesTab) {
        cell->setRightUtilityButtons(rightButtons());
        // With the screen as the cell's delegate, a button tap reaches
        // didTriggerRightUtilityButtonWithIndex.
        cell->setDelegate(std::weak_ptr<platform::SwipeableTableViewCellDelegate>(
            sharedAs<platform::SwipeableTableViewCellDelegate>()));
    } else {
        cell->setRightUtilityButtons({});
    }
    auto shown = list_->recordAt(indexPath.row);
    if (!shown)
        return cell;
    const FoundActiveVO& activity = *shown;
    // The picture is fetched from the activity's image URL through the web image cache.
    UIImageView_WebCache::setImageWithURL(cell->myActiveImgView, activity.ActiveImgUrl);
    cell->myActivTitLab->setText(activity.ActiveTitle);
    cell->myActivDesLab->setText(activity.ActiveDes);
    cell->myActivAddLab->setText(activity.ActiveAdd);
    return cell;
}

double MyActivitieViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    // Every row has the cell's fixed height of 90.
    return MyActivitieCell::kRowHeight;
}

void MyActivitieViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    // The selection is cleared at once, without animation, before the activity opens.
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto record = list_->recordAt(indexPath.row);
    if (!record)
        return;
    // The route is told the activity was opened from this screen, through kFromMyActivities.
    FoundActiveRoute::open(*this, record, FoundVoteViewController::kFromMyActivities);
}
