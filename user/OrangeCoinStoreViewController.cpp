/*
 * Shows the coin store as a collection view with two sections: an optional banner built from the
 * first page's "Top", and a goods grid of tiles and separators. loadView installs the collection
 * view, and viewDidLoad wires it up, reads the group setting and creates a PagedList. That list
 * calls pageRequest to build each request, readPage to parse the reply, reloadRows to redraw and
 * pageFailed on errors. CoinGrid maps item positions to separators or record indexes, and
 * goodsModels() holds the records loaded so far. Tapping a tile or a banner picture pushes the
 * goods detail page.
 */
#include "user/OrangeCoinStoreViewController.h"

#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/ScrollViewCell.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/SeparatorCCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "user/OrangeCoinStoreCCell.h"

namespace {

// The grid shares the mall's rule of goods two by two with a separator
// between rows.
using CoinGrid = DuzedudaZozaCViewController;

double coinStoreScreenWidth()
{
    return platform::Device::screenSize().width;
}

} // namespace

void OrangeCoinStoreViewController::loadView()
{
    // The collection view fills the screen and uses a flow layout, whose sizes and spacings come
    // from the delegate methods below.
    auto collection = std::make_shared<platform::CollectionView>(platform::Device::screenBounds(),
                                                                 std::make_shared<platform::CollectionViewFlowLayout>());
    collection->setBackgroundColor(platform::Color::white());
    setView(collection);
}

std::shared_ptr<platform::CollectionView> OrangeCoinStoreViewController::collectionView()
{
    // The cast relies on loadView having set a CollectionView as this screen's view.
    return std::static_pointer_cast<platform::CollectionView>(view());
}

void OrangeCoinStoreViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto collection = collectionView();
    collection->setDataSource(sharedAs<platform::CollectionViewDataSource>());
    collection->setDelegate(sharedAs<platform::CollectionViewDelegate>());
    collection->setAlwaysBounceVertical(true);
    // The group must be read before the paging list is created, because pageRequest sends it with
    // every page.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    // No banner is shown until the first page has been read.
    isHavingScroll = false;
    registerCells();
    // The rules come from MallRequest's list rules, with the refresh end delay, and are changed
    // only to show progress.
    auto rules = MallRequest::listRules(kRefreshEndDelay);
    rules.showsProgress = true;
    paging_ = PagedList<OrangeCoinStoreModel>::create(sharedAs<PagedListDelegate<OrangeCoinStoreModel>>(), rules);
    paging_->install(*collection);
}

void OrangeCoinStoreViewController::registerCells()
{
    auto collection = collectionView();
    // The plain cell is the fallback that cellForItemAtIndexPath returns whenever a typed cell
    // cannot be used.
    collection->registerClass<platform::CollectionViewCell>("UICollectionViewCell");
    collection->registerCellFactory("ScrollViewCell", [] { return BaseCollectionViewCell::create<ScrollViewCell>(); });
    collection->registerCellFactory("OrangeCoinStoreCCell",
                                    [] { return BaseCollectionViewCell::create<OrangeCoinStoreCCell>(); });
    collection->registerCellFactory(SeparatorCCell::kLayoutName, [] { return SeparatorCCell::loadFromLayout(); });
}

void OrangeCoinStoreViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::LightContent);
    // Re-reading the setting on each appearance makes later page requests use its current value.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    setBackTitle("vu商城", true);
}

int OrangeCoinStoreViewController::numberOfSectionsInCollectionView(platform::CollectionView&)
{
    return 2;
}

int OrangeCoinStoreViewController::numberOfItemsInSection(platform::CollectionView&, int section)
{
    switch (section) {
    case kBannerSection:
        // The banner takes one item only when page 1 had a non-empty "Top" and its model was
        // stored.
        return isHavingScroll && !scrollModels.empty() ? 1 : 0;
    case kGoodsSection:
        // CoinGrid turns the record count into the item count, tiles plus the separators between
        // rows.
        return CoinGrid::numberOfRecommendItems(goodsModels().size());
    default:
        return 0;
    }
}

std::shared_ptr<platform::CollectionViewCell> OrangeCoinStoreViewController::cellForItemAtIndexPath(
    platform::CollectionView& collection, const platform::IndexPath& indexPath)
{
    if (indexPath.section == kBannerSection) {
        // If the cast fails or no banner model exists, control falls through to the plain fallback
        // cell.
        if (auto cell = std::dynamic_pointer_cast<ScrollViewCell>(collection.dequeueReusableCell("ScrollViewCell", indexPath));
            cell && !scrollModels.empty()) {
            cell->setScrollModel(scrollModels.front());
            cell->setDelegate(sharedAs<ScrollViewCellDelegate>());
            return cell;
        }
    } else if (indexPath.section == kGoodsSection) {
        if (CoinGrid::isSeparatorItem(indexPath.row))
            return collection.dequeueReusableCell(SeparatorCCell::kLayoutName, indexPath);
        // The record index skips separators, so it differs from the item position.
        const std::size_t index = CoinGrid::recordIndexOfItem(indexPath.row);
        if (auto cell = std::dynamic_pointer_cast<OrangeCoinStoreCCell>(
                collection.dequeueReusableCell("OrangeCoinStoreCCell", indexPath));
            cell && index < goodsModels().size()) {
            // The record takes the item's position before the tile is filled from it.
            goodsModels()[index]->indexPath = indexPath;
            cell->setModel(goodsModels()[index]);
            return cell;
        }
    }
    // Every case that cannot produce a typed cell returns a plain one, so the data source never
    // returns null.
    return collection.dequeueReusableCell("UICollectionViewCell", indexPath);
}

platform::Size OrangeCoinStoreViewController::sizeForItemAtIndexPath(platform::CollectionView&,
                                                                      platform::CollectionViewFlowLayout&,
                                                                      const platform::IndexPath& indexPath)
{
    const double W = coinStoreScreenWidth();
    if (indexPath.section == kBannerSection)
        return {W, W * 9 / 16};
    // A separator spans the width inside the 10-point insets and is 1 high.
    return CoinGrid::isSeparatorItem(indexPath.row) ? platform::Size{W - 20, 1} : OrangeCoinStoreCCell::itemSize();
}

platform::EdgeInsets OrangeCoinStoreViewController::insetForSectionAtIndex(platform::CollectionView&,
                                                                           platform::CollectionViewFlowLayout&,
                                                                           int section)
{
    // With the 10 spacing, two tiles fill the row exactly: on 375, 10 + 172.5 + 10 + 172.5 + 10 =
    // 375.
    return section == kGoodsSection ? platform::EdgeInsets{10, 10, 0, 10} : platform::EdgeInsets{};
}

double OrangeCoinStoreViewController::minimumLineSpacingForSectionAtIndex(platform::CollectionView&,
                                                                         platform::CollectionViewFlowLayout&,
                                                                         int section)
{
    return section == kGoodsSection ? 10 : 0;
}

double OrangeCoinStoreViewController::minimumInteritemSpacingForSectionAtIndex(platform::CollectionView&,
                                                                              platform::CollectionViewFlowLayout&,
                                                                              int section)
{
    return section == kGoodsSection ? 10 : 0;
}

void OrangeCoinStoreViewController::didSelectItemAtIndexPath(platform::CollectionView&,
                                                             const platform::IndexPath& indexPath)
{
    // Banner items, separators and positions past the loaded records do nothing here; banner taps
    // arrive through handleImageAction.
    if (indexPath.section != kGoodsSection || CoinGrid::isSeparatorItem(indexPath.row))
        return;
    const std::size_t index = CoinGrid::recordIndexOfItem(indexPath.row);
    if (index >= goodsModels().size())
        return;
    const OrangeCoinStoreModel& record = *goodsModels()[index];
    auto goods = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
    goods->h5_urlStr = platform::json::textValue(record.Url);
    goods->goodsTitle = platform::json::textValue(record.Title);
    goods->goodsId = platform::json::textValue(record.Idx);
    goods->sourceType = GoodsDetailSourceType::kCoinStore;
    goods->goodsPUSH = "goodsPUSH";
    push(goods);
}

void OrangeCoinStoreViewController::handleImageAction(platform::GestureRecognizer& tap,
                                                      const ScrollModel::Lists& array)
{
    auto picture = tap.view();
    // Views without a picture tag are ignored. The index counts from the first picture tag, so a
    // tag of kFirstPictureTag + 2 reads entry 2.
    if (!picture || picture->tag() < ScrollViewCell::kFirstPictureTag)
        return;
    // A value the banner lacks, or a picture past the lists, gives the empty text.
    auto index = static_cast<std::size_t>(picture->tag() - ScrollViewCell::kFirstPictureTag);
    auto goods = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
    goods->h5_urlStr = platform::json::textValue(ScrollModel::entry(array, ScrollModel::kLinks, index));
    goods->goodsId = platform::json::textValue(ScrollModel::entry(array, ScrollModel::kIds, index));
    goods->sourceType = GoodsDetailSourceType::kCoinStore;
    push(goods);
}

void OrangeCoinStoreViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // Without a navigation controller the screen is dropped and nothing opens.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

std::shared_ptr<platform::FormRequest> OrangeCoinStoreViewController::pageRequest(int, int page)
{
    // The page number comes from the PagedList, and the page size is always MallRequest's fixed
    // size.
    return MallRequest::requestWithUrlStr(MallRequest::urlWithPath("User/QueryIntegralCommodity",
                                                                   {{"NewspaperGroupIdx", newspaperGroupIdx},
                                                                    {"Page", std::to_string(page)},
                                                                    {"PageSize", std::to_string(MallRequest::kPageSize)}}));
}

ListPage<OrangeCoinStoreModel> OrangeCoinStoreViewController::readPage(int, int page, platform::FormRequest& request)
{
    const nlohmann::json reply = MallRequest::replyObject(request);
    // A refused or unreadable reply leaves the banner and the goods as they are.
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this()) != "0")
        return reply.is_null() ? ListPage<OrangeCoinStoreModel>::unreadable() : ListPage<OrangeCoinStoreModel>::refused();
    const nlohmann::json& data = platform::json::member(reply, "Data");
    // Only page 1 rebuilds the banner, so later pages keep the banner from the first.
    if (page == 1) {
        scrollModels.clear();
        const nlohmann::json& top = platform::json::member(data, "Top");
        // A "Top" that is missing, not an array or empty hides the banner.
        isHavingScroll = top.is_array() && !top.empty();
        if (isHavingScroll)
            scrollModels.push_back(std::make_shared<ScrollModel>(top));
    }
    const nlohmann::json& list = platform::json::member(data, "List");
    std::vector<std::shared_ptr<OrangeCoinStoreModel>> records;
    if (list.is_array()) {
        for (const auto& entry : list) {
            // Entries that are not objects are skipped, so a page can hold fewer records than the
            // list has entries.
            if (!entry.is_object())
                continue;
            auto goods = std::make_shared<OrangeCoinStoreModel>();
            goods->initWithDictionary(entry);
            records.push_back(std::move(goods));
        }
    }
    return ListPage<OrangeCoinStoreModel>::of(std::move(records));
}

void OrangeCoinStoreViewController::reloadRows()
{
    // The whole grid is redrawn, banner included, since page 1 may have changed it.
    collectionView()->reloadData();
}

void OrangeCoinStoreViewController::pageFailed(int, int, platform::FormRequest&)
{
    // Only an alert is shown here; the records already loaded stay as they are.
    MallRequest::showFailureAlert();
}
