/*
 * Shows the city activity list in a table whose paging is run by a PagedList. The controller acts
 * as that list's delegate by building each page's GET request, reading replies and reporting
 * failures. The table's data source reads only the rows the list currently shows, which trail a
 * reply by the one-second show delay. Each cell reports its like and favourite buttons back here;
 * these post the row's reference to the CMS API or push the login screen. A tapped row goes
 * through FoundActiveRoute.
 */
#include "local/FoundActiveViewController.h"

#include <algorithm>
#include <utility>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyCode.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "local/FoundActiveBO.h"
#include "local/FoundActiveCell.h"
#include "local/FoundActiveRoute.h"
#include "local/FoundVoteViewController.h"
#include "news/ColTubView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

// Indexed by FoundActiveCell's layout number, as are the objects of its layout bundle, so both
// must keep the same order.
constexpr const char* kCityActivityCellIds[] = {"Cell", "CellNoVenue"};
// A reply's rows, the overlay and the indicators wait a moment after it.
constexpr double kCityActivityShowDelay = 1.0;

} // namespace

void FoundActiveViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("同城活动", true);
    activeTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    activeTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    activeTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    activeTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(activeTableView_);

    // Only TypeIndex changes after this, on each like or favourite.
    dicData = {{ContentRefDic::TypeValue, "12"}};
    colTubView = std::make_shared<ColTubView>();

    ListState::Rules rules;
    // With this rule an empty page stays counted, so the next pull-up moves past it instead of
    // asking for it again.
    rules.emptyPageCounts = true;
    rules.showDelay = kCityActivityShowDelay;
    rules.showsProgress = true;
    // install hooks the list's pull-down and pull-up to this table, so it must run after the table
    // exists.
    list_ = PagedList<FoundActiveVO>::create(sharedAs<PagedListDelegate<FoundActiveVO>>(), rules);
    list_->install(*activeTableView_);
}

// The segment is unused because this list has a single one. Example: page 2 asks for
// PageSize=15&PageIndex=2 for the escaped newspaper group id.
std::shared_ptr<platform::FormRequest> FoundActiveViewController::pageRequest(int, int page)
{
    const std::string url = platform::Settings::value("VoteApiBaseUrl") + "api/CityActivity" +
                            "?NewsPaperGroupId=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&PageSize=" + std::to_string(kPageSize) + "&PageIndex=" + std::to_string(page);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    return request;
}

ListPage<FoundActiveVO> FoundActiveViewController::readPage(int, int, platform::FormRequest& request)
{
    // Text that does not parse becomes a JSON null, which ReplyCode then reads like any other
    // reply.
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    // A refusal, or a reply that cannot be read, brings no page: the rows stay
    // and the next pull-up asks for the same page again. Nothing is shown.
    return ListPage<FoundActiveVO>::ofCode(ReplyCode::of(reply), [&] {
        return FoundActiveBO::getFoundActiveListData(platform::json::member(reply, "Data"));
    });
}

void FoundActiveViewController::reloadRows()
{
    activeTableView_->reloadData();
}

void FoundActiveViewController::pageFailed(int, int, platform::FormRequest& request)
{
    // A request that could not even be built gets a system-error message; every other failure asks
    // the user to try again later.
    MessageTool::showMessage(request.error().code == platform::RequestError::kUnableToBuild ? "系统错误"
                                                                                              : "操作失败,请稍后再试!",
                             true);
}

void FoundActiveViewController::ActiveThumbUpActions(const std::shared_ptr<FoundActiveVO>& activity)
{
    sendUserAction(activity, "Article/PostArticleZambia");
}

void FoundActiveViewController::ActiveCollectionActions(const std::shared_ptr<FoundActiveVO>& activity)
{
    sendUserAction(activity, "Article/PostCollection");
}

void FoundActiveViewController::sendUserAction(const std::shared_ptr<FoundActiveVO>& activity, const std::string& path)
{
    if (!activity)
        return;
    if (!CommonInstance::instance().isLogin) {
        if (auto stack = navigationController())
            stack->pushViewController(std::make_shared<LoginViewController>(), true);
        return;
    }
    // Overwrites the index on every action, so dicData holds only the last activity acted on.
    dicData[ContentRefDic::TypeIndex] = activity->ActiveID;
    colTubView->userBehaviorActions(platform::Settings::value("CmsWebApiBaseUrl") + path, dicData);
}

int FoundActiveViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // Counts the rows on show, not the records fetched, so the table and recordAt agree during the
    // show delay.
    return static_cast<int>(shownRows(list_).size());
}

double FoundActiveViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return FoundActiveCell::kRowHeight;
}

std::shared_ptr<platform::TableViewCell> FoundActiveViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    // An index with no record gets a blank cell instead of a crash.
    auto activity = list_->recordAt(indexPath.row);
    if (!activity)
        return std::make_shared<platform::TableViewCell>();
    const int layout = activity->ActiveAdd.empty() ? FoundActiveCell::WithoutVenue : FoundActiveCell::WithVenue;
    auto cell = std::dynamic_pointer_cast<FoundActiveCell>(tableView.dequeueReusableCell(kCityActivityCellIds[layout]));
    if (!cell) {
        // Registers the layout before the first load; registration does nothing on later calls.
        FoundActiveCell::registerLayout();
        auto objects = platform::LayoutBundle::load(FoundActiveCell::kLayoutName);
        if (objects.size() > static_cast<std::size_t>(layout))
            cell = std::dynamic_pointer_cast<FoundActiveCell>(objects[static_cast<std::size_t>(layout)]);
        if (!cell)
            return std::make_shared<platform::TableViewCell>();
        // Only a freshly loaded cell is coloured here, and a reused one keeps the colour it
        // already has.
        cell->actPerLab->setTextColor(RQAppDelegate::getChooseColor());
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // Set on every use, because a reused cell may still point at another row's record.
    cell->delegate = sharedAs<FoundActiveDelegate>();
    cell->foundActiveVO = activity;
    UIImageView_WebCache::setImageWithURL(cell->actImgView, activity->ActiveImgUrl);
    cell->actTitleLab->setText(activity->ActiveTitle);
    // The no-venue layout may have no venue label, so that label is optional.
    if (cell->actAddLab)
        cell->actAddLab->setText(activity->ActiveAdd);
    cell->actPerLab->setText(activity->ActivePer);
    return cell;
}

void FoundActiveViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    auto activity = list_->recordAt(indexPath.row);
    if (!activity)
        return;
    FoundActiveRoute::open(*this, activity, FoundVoteViewController::kFromCityList);
}
