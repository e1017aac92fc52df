/*
 * Shows the reader's favourites under four tabs. News and government articles go to a child
 * MyDefaultViewController, which gets a base URL and adds the page itself. Shops and goods fill
 * this screen's own table as segments 0 and 1 of a PagedList. The PagedList calls pageRequest,
 * readPage, reloadRows and pageShown to load and draw them. A swipe removes the row at once and
 * sends the removal. The callback given to FavouriteRemoval::send puts the row back only while
 * generation_ still has the value it had at send time.
 */
#include "user/MyCollectViewController.h"

#include <algorithm>
#include <utility>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/ContentTypeValue.h"
#include "core/MessageTool.h"
#include "core/MyActiveView.h"
#include "core/UrlValue.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "mall/GoodsDetailSourceType.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "user/FavouriteRemoval.h"
#include "user/MyCollectShopCell.h"
#include "user/MyDefaultViewController.h"
#include "user/MyShopsListBO.h"

using Favourites = MyCollectViewController;

namespace {

// The tab strip sits under the navigation bar; the lists fill the rest.
constexpr double kFavouritesStripTop = 64;
// The lists therefore start at 110, right under the strip.
constexpr double kFavouritesStripHeight = 46;

// The address of a shop or goods page: the favourite's "Url" up to its first "&".
std::string favouritePageUrl(const nlohmann::json& url)
{
    // When the text has no "&", find gives npos and substr keeps the whole text; "a?x=1&y=2" gives
    // "a?x=1".
    const std::string text = platform::json::textValue(url);
    return text.substr(0, text.find('&'));
}

} // namespace

std::string Favourites::favouriteArticlesUrl(int typeValue)
{
    // The login token is escaped for the query. The page size appended here is the same one the
    // shop and goods requests use.
    return platform::Settings::value("CmsWebApiBaseUrl") + "Article/QueryUserCollections" + "?Token="
           + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken) + "&TypeValue=" + std::to_string(typeValue)
           + "&PageSize=" + std::to_string(kPageSize) + "&Page=";
}

void Favourites::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("我的收藏", true);
    const auto screen = platform::Device::screenSize();
    myActiveView = std::make_shared<MyActiveView>(
        platform::Rect{0, kFavouritesStripTop, screen.width, kFavouritesStripHeight},
        std::vector<std::string>{"新闻", "政务", "店铺", "商品"});
    myActiveView->setDelegate(sharedAs<MyActiveDelegate>());
    view()->addSubview(myActiveView);

    addSubViewController();

    const double listTop = kFavouritesStripTop + kFavouritesStripHeight;
    activeTableView = std::make_shared<platform::TableView>(
        platform::Rect{0, listTop, screen.width, screen.height - listTop}, platform::TableViewStyle::Plain);
    activeTableView->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    activeTableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    activeTableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    // Each cell kind gets a factory under the same identifier that cellForRowAtIndexPath later
    // dequeues.
    for (auto kind : {MyCollectShopCell::Kind::Shop, MyCollectShopCell::Kind::Goods})
        activeTableView->registerCellFactory(MyCollectShopCell::reuseIdentifierOf(kind),
                                             [kind] { return std::make_shared<MyCollectShopCell>(kind); });
    // The screen opens on the news tab, whose articles show in the child instead of this table.
    activeTableView->setHidden(true);
    view()->addSubview(activeTableView);

    ListState::Rules rules;
    // One segment each for shops and goods, numbered as the tab minus ShopsTab.
    rules.segments = 2;
    rules.emptyPageCounts = true;
    rules.refusedPageCounts = true;
    rules.showsProgress = true;
    list_ = PagedList<DuzedudaZozaSearchShopsListModel>::create(
        sharedAs<PagedListDelegate<DuzedudaZozaSearchShopsListModel>>(), rules);
    // The table's lists load when their tab is chosen; the header refreshes
    // until the first of their replies or failures.
    list_->install(*activeTableView, ListState::HeaderStart::WaitForFirstRequest);
}

void Favourites::addSubViewController()
{
    const auto screen = platform::Device::screenSize();
    const double listTop = kFavouritesStripTop + kFavouritesStripHeight;
    // The child is added to this controller, its view is placed over the list area, and then it is
    // told it has moved to its parent. It loads the news favourites at once because TypeTag starts
    // on NewsTab.
    classesVC = std::make_shared<MyDefaultViewController>();
    addChildViewController(classesVC);
    classesVC->view()->setFrame({0, listTop, screen.width, screen.height - listTop});
    view()->addSubview(classesVC->view());
    classesVC->didMoveToParentViewController(shared_from_this());
    classesVC->classTableViewRequestWithUrl(favouriteArticlesUrl(ContentTypeValue::NewsArticle));
}

void Favourites::MyActiveViewdidSelect(int index)
{
    // Whatever the table was loading no longer counts.
    ++generation_;
    // Both segments, 0 for shops and 1 for goods, are reset whatever tab was chosen.
    list_->reset(0);
    list_->reset(1);
    TypeTag = index;
    switch (index) {
    case NewsTab:
    case GovTab:
        activeTableView->setHidden(true);
        classesVC->view()->setHidden(false);
        classesVC->classTableViewRequestWithUrl(
            favouriteArticlesUrl(index == NewsTab ? ContentTypeValue::NewsArticle : ContentTypeValue::GovFavourites));
        break;
    case ShopsTab:
    case GoodsTab:
        classesVC->view()->setHidden(true);
        activeTableView->setHidden(false);
        // Tab 2 maps to segment 0 and tab 3 to segment 1.
        list_->showSegment(index - ShopsTab);
        list_->loadFirstPage(index - ShopsTab);
        break;
    default:
        break;
    }
}

const std::vector<std::shared_ptr<DuzedudaZozaSearchShopsListModel>>& Favourites::myActiveArray() const
{
    // A function-local static, so the reference returned for the article tabs stays valid after
    // the call.
    static const std::vector<std::shared_ptr<DuzedudaZozaSearchShopsListModel>> none;
    return TypeTag == ShopsTab || TypeTag == GoodsTab ? shownRows(list_) : none;
}

std::shared_ptr<platform::FormRequest> Favourites::pageRequest(int segment, int page)
{
    // The two lists put their page and size in opposite orders.
    const std::string token = CommonInstance::instance().userBean.loginToken;
    // Segment 0 is the shops list; any other segment asks for goods.
    const bool shops = segment == ShopsTab - ShopsTab;
    const std::vector<std::pair<std::string, std::string>> query =
        shops ? std::vector<std::pair<std::string, std::string>>{{"Token", token},
                                                                 {"Page", std::to_string(page)},
                                                                 {"PageSize", std::to_string(kPageSize)}}
              : std::vector<std::pair<std::string, std::string>>{{"Token", token},
                                                                 {"PageSize", std::to_string(kPageSize)},
                                                                 {"Page", std::to_string(page)}};
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + (shops ? "Merchant/QueryFavoriteMerchants" : "Merchant/QueryFavoriteProduct"),
        query);
    request->setRequestMethod("GET");
    return request;
}

ListPage<DuzedudaZozaSearchShopsListModel> Favourites::readPage(int segment, int, platform::FormRequest& request)
{
    // Text that fails to parse becomes a null value, and takeReplyCode reads the reply code from
    // it. The rows come from the nested "Data" inside "Data", read as shops or goods according to
    // the segment.
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    return ListPage<DuzedudaZozaSearchShopsListModel>::ofCode(takeReplyCode(reply), [&] {
        const auto& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
        return segment == ShopsTab - ShopsTab ? MyShopsListBO::getMyShopsListData(list) : MyShopsListBO::getMyGoodsListData(list);
    });
}

void Favourites::reloadRows()
{
    activeTableView->reloadData();
}

void Favourites::pageShown(int, int page, ListState::Outcome outcome)
{
    // A fresh first page replaces the list, so pending removals are tied to a list that is gone.
    // Say a row was removed under generation 3 and a refresh then shows page 1: generation becomes
    // 4, and the later restore for 3 is dropped.
    if (page == 1 && outcome == ListState::Outcome::Page)
        ++generation_;
}

int Favourites::numberOfRowsInSection(platform::TableView&, int)
{
    // The hidden table has no rows while an article tab shows.
    return static_cast<int>(myActiveArray().size());
}

double Favourites::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    if (TypeTag == ShopsTab)
        return MyCollectShopCell::kShopHeight;
    // Rows have no height on the article tabs, where this table is hidden and has no rows.
    return TypeTag == GoodsTab ? MyCollectShopCell::kGoodsHeight : 0;
}

std::shared_ptr<platform::TableViewCell> Favourites::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                         const platform::IndexPath& indexPath)
{
    tableView.setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    // Every tab other than shops dequeues the goods layout. Rows exist only on the shops and goods
    // tabs, because myActiveArray is empty otherwise.
    const auto kind = TypeTag == ShopsTab ? MyCollectShopCell::Kind::Shop : MyCollectShopCell::Kind::Goods;
    auto cell = std::static_pointer_cast<MyCollectShopCell>(
        tableView.dequeueReusableCell(MyCollectShopCell::reuseIdentifierOf(kind), indexPath));
    // Without a record at this row the cell keeps the blank look it got when made or reused.
    if (auto record = list_->recordAt(indexPath.row))
        cell->fill(*record);
    return cell;
}

void Favourites::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    // On an article tab the empty array makes a tap do nothing.
    auto shown = myActiveArray().empty() ? nullptr : list_->recordAt(indexPath.row);
    if (!shown)
        return;
    namespace json = platform::json;
    const auto& record = *shown;
    std::shared_ptr<platform::ViewController> page;
    if (TypeTag == ShopsTab) {
        auto shop = std::make_shared<DuzedudaZozaShopsDetailViewController>();
        // The detail pages get the favourite's address cut at its first "&", plus its id, name and
        // image.
        shop->h5_urlStr = favouritePageUrl(record.Url);
        shop->shopsId = json::textValue(record.Idx);
        shop->shopsName = json::textValue(record.Name);
        shop->shopsImg = json::textValue(record.Image);
        page = shop;
    } else if (TypeTag == GoodsTab) {
        auto goods = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
        goods->h5_urlStr = favouritePageUrl(record.Url);
        goods->goodsId = json::textValue(record.Idx);
        goods->sourceType = GoodsDetailSourceType::kFavourites;
        goods->goodsImg = json::textValue(record.Image);
        goods->goodsTitle = json::textValue(record.Name);
        page = goods;
    }
    // Nothing is pushed without a navigation stack, or when the tab matched neither shops nor
    // goods.
    if (auto stack = navigationController(); stack && page)
        stack->pushViewController(page, true);
}

bool Favourites::canEditRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    // Every row accepts the edit; commitEditingStyle ignores styles other than delete and rows
    // without a record.
    return true;
}

void Favourites::commitEditingStyle(platform::TableView& tableView, platform::TableViewCellEditingStyle style,
                                    const platform::IndexPath& indexPath)
{
    auto record = myActiveArray().empty() ? nullptr : list_->recordAt(indexPath.row);
    if (style != platform::TableViewCellEditingStyle::Delete || !record)
        return;
    // The removal is sent with the record before the row leaves the list. The list shrinks before
    // the table deletes the row, so numberOfRowsInSection already reports one fewer.
    DeleteCollectionRequest(record, indexPath.row);
    list_->removeRow(indexPath.row);
    tableView.deleteRowsAtIndexPaths({indexPath}, platform::TableViewRowAnimation::Fade);
}

void Favourites::DeleteCollectionRequest(const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& record, int row)
{
    // The content type follows the tab shown at the moment of the swipe.
    const int typeValue = TypeTag == ShopsTab ? ContentTypeValue::Shop : ContentTypeValue::Goods;
    // The callback holds only a weak reference, so a closed screen is not kept alive and the
    // restore does nothing.
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    FavouriteRemoval::send(ContentRefDic::make(record->Idx, std::to_string(typeValue)),
                           [weak, generation = generation_, row, record] {
                               if (auto screen = std::static_pointer_cast<MyCollectViewController>(weak.lock()))
                                   screen->restoreRemoved(generation, row, record);
                           });
}

void Favourites::restoreRemoved(int generation, int row, const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& record)
{
    // A list loaded since shows what the server holds, the favourite included.
    if (generation != generation_)
        return;
    // The record goes back to the row it left, for example row 2 again. A negative row is raised
    // to 0 before the conversion to an unsigned index.
    list_->insertRow(static_cast<std::size_t>(std::max(row, 0)), record);
    activeTableView->reloadData();
}
