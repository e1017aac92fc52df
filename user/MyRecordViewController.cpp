/*
 * Shows the signed-in reader's coin exchanges as a paged table. viewDidLoad builds the table and a
 * PagedList with this controller as its delegate, then installs the list on the table at once. The
 * list asks pageRequest for each page address, readPage turns the reply's Data.Data into records
 * through MyRecordBO, and reloadRows refreshes the table. The data source methods read the shown
 * rows back through recordAt. A tapped row opens the order detail only when ScreenFactory has a
 * screen registered under that name.
 */
#include "user/MyRecordViewController.h"

#include "core/CoinOrderScreen.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ScreenFactory.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "user/MyRecordBO.h"
#include "user/MyRecordCell.h"

namespace json = platform::json;

void MyRecordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("兑换记录", true);
    const platform::Size screen = platform::Device::screenSize();
    // The table takes the full screen height.
    myRecordTableView_ = std::make_shared<platform::TableView>(platform::Rect{0, 0, screen.width, screen.height});
    myRecordTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    myRecordTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    myRecordTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(myRecordTableView_);

    ListState::Rules rules;
    rules.emptyPageCounts = true;
    rules.refusedPageCounts = true;
    rules.showDelay = kShowDelay;
    rules.showsProgress = true;
    rules.progressEndsAtReply = true;
    list_ = PagedList<OrangeCoinStoreModel>::create(sharedAs<PagedListDelegate<OrangeCoinStoreModel>>(), rules);
    // Unlike the favourites list, this list is installed as soon as the view loads.
    list_->install(*myRecordTableView_);
}

std::shared_ptr<platform::FormRequest> MyRecordViewController::pageRequest(int, int page)
{
    // Page 2 gives "...QueryMyIntegralOrders?Page=2&PageSize=15&Token=" followed by the login
    // token escaped for a query.
    const std::string url = platform::Settings::value("CmsApiBaseUrl") + "User/QueryMyIntegralOrders?Page=" +
                            std::to_string(page) + "&PageSize=" + std::to_string(kPageSize) +
                            "&Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    return request;
}

ListPage<OrangeCoinStoreModel> MyRecordViewController::readPage(int, int, platform::FormRequest& request)
{
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    // A reply whose code cannot be read asks for neither a message nor a new login.
    return ListPage<OrangeCoinStoreModel>::ofCode(
        takeReplyCode(reply), [&] { return MyRecordBO::getMyRecordListData(json::member(json::member(reply, "Data"), "Data")); });
}

void MyRecordViewController::reloadRows()
{
    myRecordTableView_->reloadData();
}

int MyRecordViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(shownRows(list_).size());
}

std::shared_ptr<platform::TableViewCell> MyRecordViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                       const platform::IndexPath& indexPath)
{
    // Rows are reused under the layout name; when none is free, a new one comes from the layout.
    auto cell = std::dynamic_pointer_cast<MyRecordCell>(tableView.dequeueReusableCell(MyRecordCell::kLayoutName));
    if (!cell)
        cell = MyRecordCell::loadFromLayout();
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    auto shown = list_->recordAt(indexPath.row);
    if (!shown)
        return cell;
    const OrangeCoinStoreModel& record = *shown;
    // The fields hold raw JSON, so each is turned into text for display.
    UIImageView_WebCache::setImageWithURL(cell->recordImgView, json::textValue(record.Image));
    cell->recordTitLab->setText(json::textValue(record.Title));
    cell->recordPreLab->setText(json::textValue(record.PresentPrice));
    return cell;
}

double MyRecordViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    // Every row has the same fixed height, whether or not it has a record.
    return MyRecordCell::kRowHeight;
}

void MyRecordViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    // The row is deselected at once, without animation.
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto record = list_->recordAt(indexPath.row);
    if (!record)
        return;
    // The coin order detail belongs to the exchange screens; until they are
    // there, a row opens nothing.
    constexpr const char* kDetail = "OrangeCoinOrdersDetailViewController";
    // The screen is made only when it is registered.
    if (!ScreenFactory::isRegistered(kDetail))
        return;
    auto screen = ScreenFactory::make(kDetail);
    // The screen must be a CoinOrderScreen so it can take the order id; any other type opens
    // nothing.
    auto detail = std::dynamic_pointer_cast<CoinOrderScreen>(screen);
    if (!detail)
        return;
    // The order id is set before the push, so the detail has it when it shows.
    detail->setOrderId(json::textValue(record->OrderId));
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
