#include "user/MyCollectViewController.h"

#include <algorithm>
#include <utility>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/ContentTypeValue.h"
#include "core/MessageTool.h"
#include "core/MyActiveView.h"
#include "core/ReplyCode.h"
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
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "user/FavouriteRemoval.h"
#include "user/MyCollectShopCell.h"
#include "user/MyDefaultViewController.h"
#include "user/MyShopsListBO.h"

using Favourites = MyCollectViewController;

namespace {

// The tab strip sits under the navigation bar; the lists fill the rest.
constexpr double kFavouritesStripTop = 64;
constexpr double kFavouritesStripHeight = 46;

// The address of a shop or goods page: the favourite's "Url" up to its first "&".
std::string favouritePageUrl(const nlohmann::json& url)
{
    const std::string text = platform::json::textValue(url);
    return text.substr(0, text.find('&'));
}

} // namespace

Favourites::~MyCollectViewController()
{
    for (const auto& request : listRequests_)
        request->clearDelegatesAndCancel();
    if (weakProgressHUD)
        weakProgressHUD->hide(false);
}

std::string Favourites::favouriteArticlesUrl(int typeValue)
{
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
    for (auto kind : {MyCollectShopCell::Kind::Shop, MyCollectShopCell::Kind::Goods})
        activeTableView->registerCellFactory(MyCollectShopCell::reuseIdentifierOf(kind),
                                             [kind] { return std::make_shared<MyCollectShopCell>(kind); });
    activeTableView->setHidden(true);
    view()->addSubview(activeTableView);

    pullUpLoadMore();
    pullDownRefresh();
}

void Favourites::addSubViewController()
{
    const auto screen = platform::Device::screenSize();
    const double listTop = kFavouritesStripTop + kFavouritesStripHeight;
    classesVC = std::make_shared<MyDefaultViewController>();
    addChildViewController(classesVC);
    classesVC->view()->setFrame({0, listTop, screen.width, screen.height - listTop});
    view()->addSubview(classesVC->view());
    classesVC->didMoveToParentViewController(shared_from_this());
    classesVC->classTableViewRequestWithUrl(favouriteArticlesUrl(ContentTypeValue::NewsArticle));
}

void Favourites::pullUpLoadMore()
{
    footer_ = platform::RefreshFooter::attach(*activeTableView, platform::weakCall(this, &Favourites::footerRereshing));
}

void Favourites::pullDownRefresh()
{
    myActiveArray.clear();
    header_ = platform::RefreshHeader::attach(*activeTableView, platform::weakCall(this, &Favourites::headerRereshing));
    header_->beginRefreshing();
}

void Favourites::MyActiveViewdidSelect(int index)
{
    // Whatever the table was loading no longer counts.
    ++generation_;
    loadingPage_ = false;
    hideProgress();
    myActiveArray.clear();
    activeTableView->reloadData();
    CollePage = 1;
    ParPage = 1;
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
        classesVC->view()->setHidden(true);
        activeTableView->setHidden(false);
        getMerchantsByUserRequest();
        break;
    case GoodsTab:
        classesVC->view()->setHidden(true);
        activeTableView->setHidden(false);
        getQueryFavoriteProductRequest();
        break;
    default:
        break;
    }
}

int* Favourites::currentPage()
{
    return TypeTag == ShopsTab ? &CollePage : TypeTag == GoodsTab ? &ParPage : nullptr;
}

void Favourites::headerRereshing()
{
    int* page = currentPage();
    if (!page)
        return;
    ++generation_;
    *page = 1;
    TypeTag == ShopsTab ? getMerchantsByUserRequest() : getQueryFavoriteProductRequest();
}

void Favourites::footerRereshing()
{
    int* page = currentPage();
    // Pages come in order: a pull-up while a page is on its way asks for nothing.
    if (!page || loadingPage_) {
        footer_->endRefreshing();
        return;
    }
    ++*page;
    TypeTag == ShopsTab ? getMerchantsByUserRequest() : getQueryFavoriteProductRequest();
}

void Favourites::getMerchantsByUserRequest()
{
    // The two lists put their page and size in opposite orders.
    requestMallList("Merchant/QueryFavoriteMerchants",
                    {{"Token", CommonInstance::instance().userBean.loginToken},
                     {"Page", std::to_string(CollePage)},
                     {"PageSize", std::to_string(kPageSize)}},
                    CollePage);
}

void Favourites::getQueryFavoriteProductRequest()
{
    requestMallList("Merchant/QueryFavoriteProduct",
                    {{"Token", CommonInstance::instance().userBean.loginToken},
                     {"PageSize", std::to_string(kPageSize)},
                     {"Page", std::to_string(ParPage)}},
                    ParPage);
}

void Favourites::requestMallList(const std::string& path, const std::vector<std::pair<std::string, std::string>>& query,
                                 int page)
{
    hideProgress();
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    loadingPage_ = true;
    auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsApiBaseUrl") + path, query);
    request->setRequestMethod("GET");
    request->tag = generation_;
    request->userInfo = {{"tab", TypeTag}, {"page", page}};
    request->onFinished = platform::weakCall(this, &Favourites::mallListFinished);
    request->onFailed = platform::weakCall(this, &Favourites::mallListFailed);
    listRequests_.push_back(request);
    request->startAsynchronous();
}

bool Favourites::settleMallList(const platform::FormRequest& request)
{
    std::erase_if(listRequests_, [&request](const auto& held) { return held.get() == &request; });
    const int tab = platform::json::intValue(platform::json::member(request.userInfo, "tab"));
    if (request.tag != generation_ || tab != TypeTag)
        return false;
    loadingPage_ = false;
    hideProgress();
    return true;
}

void Favourites::mallListFinished(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!settleMallList(request))
        return;
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    if (ReplyCode::of(reply) != 0) {
        CodeEncipherChoice(platform::json::member(reply, "Code"),
                           platform::json::textValue(platform::json::member(reply, "Message")));
    } else {
        if (platform::json::intValue(platform::json::member(request.userInfo, "page")) == 1)
            myActiveArray.clear();
        const auto& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
        auto records = TypeTag == ShopsTab ? MyShopsListBO::getMyShopsListData(list)
                                           : MyShopsListBO::getMyGoodsListData(list);
        myActiveArray.insert(myActiveArray.end(), records.begin(), records.end());
    }
    endRefreshing();
    activeTableView->reloadData();
}

void Favourites::mallListFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!settleMallList(request))
        return;
    endRefreshing();
    if (int* page = currentPage(); page && *page >= 2)
        --*page;
}

void Favourites::endRefreshing()
{
    if (header_)
        header_->endRefreshing();
    if (footer_)
        footer_->endRefreshing();
}

void Favourites::hideProgress()
{
    if (weakProgressHUD) {
        weakProgressHUD->hide(true);
        weakProgressHUD.reset();
    }
}

int Favourites::numberOfRowsInSection(platform::TableView&, int)
{
    // The hidden table has no rows while an article tab shows.
    return currentPage() ? static_cast<int>(myActiveArray.size()) : 0;
}

double Favourites::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    if (TypeTag == ShopsTab)
        return MyCollectShopCell::kShopHeight;
    return TypeTag == GoodsTab ? MyCollectShopCell::kGoodsHeight : 0;
}

std::shared_ptr<platform::TableViewCell> Favourites::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                         const platform::IndexPath& indexPath)
{
    tableView.setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    const auto kind = TypeTag == ShopsTab ? MyCollectShopCell::Kind::Shop : MyCollectShopCell::Kind::Goods;
    auto cell = std::static_pointer_cast<MyCollectShopCell>(
        tableView.dequeueReusableCell(MyCollectShopCell::reuseIdentifierOf(kind), indexPath));
    cell->fill(*myActiveArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

void Favourites::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(myActiveArray.size()))
        return;
    namespace json = platform::json;
    const auto& record = *myActiveArray[static_cast<std::size_t>(indexPath.row)];
    std::shared_ptr<platform::ViewController> page;
    if (TypeTag == ShopsTab) {
        auto shop = std::make_shared<DuzedudaZozaShopsDetailViewController>();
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
    if (auto stack = navigationController(); stack && page)
        stack->pushViewController(page, true);
}

bool Favourites::canEditRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return true;
}

void Favourites::commitEditingStyle(platform::TableView& tableView, platform::TableViewCellEditingStyle style,
                                    const platform::IndexPath& indexPath)
{
    if (style != platform::TableViewCellEditingStyle::Delete || indexPath.row < 0
        || indexPath.row >= static_cast<int>(myActiveArray.size()))
        return;
    auto record = myActiveArray[static_cast<std::size_t>(indexPath.row)];
    DeleteCollectionRequest(record, indexPath.row);
    myActiveArray.erase(myActiveArray.begin() + indexPath.row);
    tableView.deleteRowsAtIndexPaths({indexPath}, platform::TableViewRowAnimation::Fade);
}

void Favourites::DeleteCollectionRequest(const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& record, int row)
{
    const int typeValue = TypeTag == ShopsTab ? ContentTypeValue::Shop : ContentTypeValue::Goods;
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
    const auto at = std::min(static_cast<std::size_t>(std::max(row, 0)), myActiveArray.size());
    myActiveArray.insert(myActiveArray.begin() + static_cast<std::ptrdiff_t>(at), record);
    activeTableView->reloadData();
}
