/*
 * Lists one category's directory entries through a PagedList. viewDidLoad creates the table and
 * the list. The list then calls back pageRequest to build each page's GET, readPage to turn the
 * reply into records, reloadRows to refresh the table, and pageFailed to report errors. The table
 * methods read their rows from the list, and a tapped row pushes that entry's detail page.
 * foundClassifyVO is read for the title and for every request, so it must be set before the view
 * loads; without it the title and ClassifyId are empty.
 */
#include "local/FoundClassifyViewController.h"

#include <algorithm>
#include <utility>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/ReplyCode.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "local/FoundClassifyCell.h"
#include "local/FoundDetaViewController.h"
#include "local/FoundListBO.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

void FoundClassifyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle(foundClassifyVO ? foundClassifyVO->ClassifyName : "", true);
    foundListTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    // The controller is both delegate and data source, so the table's calls below all land here.
    foundListTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    foundListTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    foundListTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(foundListTableView_);
    // An empty page still counts as a loaded page, and loading shows progress.
    ListState::Rules rules;
    rules.emptyPageCounts = true;
    rules.showsProgress = true;
    list_ = PagedList<FoundListVO>::create(sharedAs<PagedListDelegate<FoundListVO>>(), rules);
    list_->install(*foundListTableView_);
}

std::shared_ptr<platform::FormRequest> FoundClassifyViewController::pageRequest(int, int page)
{
    // Each query value is escaped by UrlValue::inQuery. The base address and newspaper group come
    // from the settings, and the city from the shared region. For page 2 the URL ends
    // "&PageSize=15&Page=2".
    const std::string url = platform::Settings::value("CmsApiBaseUrl") + "ClassifiedAds/QueryPage" +
                            "/?NewspaperCodeIdx=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&CityID=" + UrlValue::inQuery(CommonInstance::instance().regionID) +
                            "&ClassifyId=" + UrlValue::inQuery(foundClassifyVO ? foundClassifyVO->ClassifyIdx : "") +
                            "&PageSize=" + std::to_string(kPageSize) + "&Page=" + std::to_string(page);
    // Every value was already escaped above, so the URL is passed on as it stands.
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    return request;
}

ListPage<FoundListVO> FoundClassifyViewController::readPage(int, int, platform::FormRequest& request)
{
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    // Only a reply whose code reads 0 holds a page; any other (a refusal, or a
    // reply that cannot be read) changes nothing and the page is asked for again.
    return ListPage<FoundListVO>::ofCode(ReplyCode::of(reply), [&] {
        // The page's list lies under the reply's "Data", whose own "Data" array FoundListBO reads.
        return FoundListBO::getFoundListData(platform::json::member(reply, "Data"));
    });
}

void FoundClassifyViewController::reloadRows()
{
    foundListTableView_->reloadData();
}

void FoundClassifyViewController::pageFailed(int, int, platform::FormRequest& request)
{
    // A request that could not be built shows "系统错误"; any other failure shows "操作失败".
    MessageTool::showMessage(request.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "操作失败",
                             true);
}

int FoundClassifyViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // One row per record loaded so far.
    return static_cast<int>(shownRows(list_).size());
}

double FoundClassifyViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    // Every row is 90 points high.
    return kRowHeight;
}

std::shared_ptr<platform::TableViewCell> FoundClassifyViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<FoundClassifyCell>(tableView.dequeueReusableCell("Cell"));
    if (!cell) {
        // The layout is registered before the load, so the first load finds it. The cell is the
        // layout's first object.
        FoundClassifyCell::registerLayout();
        auto objects = platform::LayoutBundle::load(FoundClassifyCell::kLayoutName);
        cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<FoundClassifyCell>(objects.front());
    }
    // If the layout gives no FoundClassifyCell, a plain cell is returned so the table still gets a
    // cell.
    if (!cell)
        return std::make_shared<platform::TableViewCell>();
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // Without a record for the row, the cell is returned unfilled.
    auto shown = list_->recordAt(indexPath.row);
    if (!shown)
        return cell;
    const auto& entry = *shown;
    // The picture is fetched from the entry's image address through the web cache.
    UIImageView_WebCache::setImageWithURL(cell->foundCImgView, entry.ListCImage);
    cell->foundCTitLab->setText(entry.ListCTitle);
    cell->foundCPhoneLab->setText(entry.ListCphone);
    cell->foundCAddLab->setText(entry.ListCAddress);
    return cell;
}

void FoundClassifyViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    auto entry = list_->recordAt(indexPath.row);
    if (!entry)
        return;
    // The detail page gets the same shared record. Without a navigation controller nothing is
    // pushed.
    auto page = std::make_shared<FoundDetaViewController>();
    page->setFoundListVO(entry);
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}
