/*
 * Runs the mall home: one collection of four sections (a banner, a category grid, subject tiles
 * and hot recommendations), fed by the paged list that viewDidLoad installs with this screen as
 * its delegate. The first page's reply fills every section, while later pages only add
 * recommendations, and reloadRows then redraws everything. The category grid folds behind a
 * made-up unfold item and, once open, ends with a made-up fold item; both are recognised by
 * pointer identity. Taps come back through the cells' delegates and push a detail screen with the
 * tab bar hidden.
 */
#include "mall/DuzedudaZozaCViewController.h"

#include "mall/YZMallImdexWebViewController.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

#include "core/MallRequest.h"
#include "core/RQAppDelegate.h"
#include "core/ScrollViewCell.h"
#include "core/TabRootBar.h"
#include "mall/ClassifyCCell.h"
#include "mall/DuzedudaZozaFeaturesDetailViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaPanicBuyingDetailViewController.h"
#include "mall/DuzedudaZozaSeachResultViewController.h"
#include "mall/DuzedudaZozaSearchViewController.h"
#include "mall/MallGoodsPage.h"
#include "mall/RecommendCCell.h"
#include "mall/RecommendSectionHeaderView.h"
#include "mall/SeparatorCCell.h"
#include "mall/TypesettingCCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace {

// Each header shares one reuse identifier and each footer shares another; only the recommendation
// header is given a height.
constexpr const char* kHeaderIdentifier = "reuseHeader";
constexpr const char* kFooterIdentifier = "reuseFooter";
constexpr const char* kPlainCellIdentifier = "UICollectionViewCell";
// The grid's unfold item stands here while the grid is folded.
constexpr std::size_t kUnfoldIndex = 7;
// This height is taken off the collection's frame so the collection does not end under the tab
// bar.
constexpr double kTabBarHeight = 49;

double screenWidth()
{
    return platform::Device::screenSize().width;
}

// Registers a factory that makes a Cell through BaseCollectionViewCell::create for the given
// identifier.
template <class Cell>
void registerCell(platform::CollectionView& collection, const std::string& identifier)
{
    collection.registerCellFactory(identifier, [] { return BaseCollectionViewCell::create<Cell>(); });
}

// One record of class Model per object of a reply's list.
template <class Model>
std::vector<std::shared_ptr<Model>> recordsOf(const nlohmann::json& list)
{
    // A missing key or any non-array value gives an empty list, and each array entry, whatever its
    // type, makes one record.
    std::vector<std::shared_ptr<Model>> records;
    if (!list.is_array())
        return records;
    for (const auto& entry : list) {
        auto record = std::make_shared<Model>();
        record->initWithDictionary(entry);
        records.push_back(std::move(record));
    }
    return records;
}

template <class Record>
const std::shared_ptr<Record>* recordAt(const std::vector<std::shared_ptr<Record>>& records, std::size_t index)
{
    // An index out of range gives null, so a tap on a row that a reload has since removed does
    // nothing.
    return index < records.size() ? &records[index] : nullptr;
}

} // namespace

DuzedudaZozaCViewController::DuzedudaZozaCViewController(std::shared_ptr<platform::CollectionViewFlowLayout> layout)
    : BaseCollectionViewController(std::move(layout))
{
}

void DuzedudaZozaCViewController::viewDidLoad()
{
    BaseCollectionViewController::viewDidLoad();
    // This is read before the paged list is made, because every request address carries this
    // group.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    // There is no banner row until a first page reports a slider.
    isHavingScroll = false;
    setUpBarItems();
    registerCells();
    collectionView()->setBackgroundColor(platform::Color::white());
    paging_ = PagedList<RecommendModel>::create(sharedAs<PagedListDelegate<RecommendModel>>(),
                                                MallRequest::listRules(kRefreshEndDelay));
    paging_->install(*collectionView());
}

void DuzedudaZozaCViewController::setUpBarItems()
{
    const double W = screenWidth();
    // The title button spans the bar except for 58 points and takes the search tap.
    titleButton = std::make_shared<platform::Button>(platform::Rect{0, 0, W - 58, 30});
    titleButton->setBackgroundColor(platform::Color::white());
    titleButton->setCornerRadius(5);
    titleButton->setAdjustsImageWhenHighlighted(false);
    titleButton->addAction(platform::ControlEvent::TouchUpInside,
                           platform::weakCall(this, &DuzedudaZozaCViewController::handleSearchAction));

    // The search bar only shows the hint as its text; the button takes the tap.
    mySearchBar = std::make_shared<platform::SearchBar>(platform::Rect{10, 0, 242.5, 30});
    mySearchBar->setText("请输入商户名或商品名");
    mySearchBar->setTintColor(platform::Color::clear());
    mySearchBar->setBarTintColor(platform::Color::clear());
    mySearchBar->setUserInteractionEnabled(false);
    titleButton->addSubview(mySearchBar);
    navigationItem().setTitleView(titleButton);

    navigationLeftCustomLabel = std::make_shared<platform::Label>();
    navigationLeftCustomLabel->setTextColor(platform::Color::white());
    navigationLeftCustomLabel->setText(" 淘城");
    navigationLeftCustomLabel->sizeToFit();
    // The left bar item is a plain label; YZEntrance makes it respond to taps.
    navigationItem().setLeftBarButtonItem(std::make_shared<platform::BarButtonItem>(navigationLeftCustomLabel));
    YZEntrance();
}

void DuzedudaZozaCViewController::YZEntrance()
{
    navigationLeftCustomLabel->setUserInteractionEnabled(true);
    navigationLeftCustomLabel->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        [weak = weak_from_this()](platform::GestureRecognizer&) {
            if (auto self = std::static_pointer_cast<DuzedudaZozaCViewController>(weak.lock()))
                self->tapAction();
        }));
}

void DuzedudaZozaCViewController::tapAction()
{
    // The web-shop home keeps the tab bar on screen.
    if (auto stack = navigationController())
        stack->pushViewController(YZMallImdexWebViewController::loadFromLayout(), true);
}

void DuzedudaZozaCViewController::registerCells()
{
    auto collection = collectionView();
    collection->registerClass<platform::CollectionViewCell>(kPlainCellIdentifier);
    registerCell<ScrollViewCell>(*collection, "ScrollViewCell");
    registerCell<ClassifyCCell>(*collection, "ClassifyCCell");
    registerCell<TypesettingCCell>(*collection, "TypesettingCCell");
    registerCell<RecommendCCell>(*collection, "RecommendCCell");
    collection->registerCellFactory("SeparatorCCell", [] { return SeparatorCCell::loadFromLayout(); });
    collection->registerClassForSupplementaryView<RecommendSectionHeaderView>(platform::CollectionView::kSectionHeader,
                                                                              kHeaderIdentifier);
    collection->registerClassForSupplementaryView<platform::CollectionReusableView>(
        platform::CollectionView::kSectionFooter, kFooterIdentifier);
}

void DuzedudaZozaCViewController::viewWillAppear(bool animated)
{
    BaseCollectionViewController::viewWillAppear(animated);
    // The group is read again on each appearance, so the next request uses its current value.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    if (auto tabs = tabBarController())
        tabs->tabBar()->setHidden(false);
    if (auto stack = navigationController()) {
        stack->setNavigationBarHidden(false);
        auto bar = stack->navigationBar();
        bar->setTranslucent(true);
        bar->setBarTintColor(RQAppDelegate::getChooseColor());
        bar->setTintColor(platform::Color::white());
    }
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::LightContent);
}

void DuzedudaZozaCViewController::viewDidAppear(bool animated)
{
    BaseCollectionViewController::viewDidAppear(animated);
    if (auto tabs = tabBarController())
        tabs->tabBar()->setHidden(false);
    const platform::Size screen = platform::Device::screenSize();
    // The frame is set on each appearance; with a screen 667 high, the collection is 618 high.
    collectionView()->setFrame({0, 0, screen.width, screen.height - kTabBarHeight});
}

void DuzedudaZozaCViewController::viewWillDisappear(bool animated)
{
    BaseCollectionViewController::viewWillDisappear(animated);
    // The screens pushed from the home cover the tab bar; the root of the tab
    // chosen next shows it again.
    TabRootBar::willDisappear(*this);
}

int DuzedudaZozaCViewController::numberOfSectionsInCollectionView(platform::CollectionView&)
{
    // The sections are banner, category grid, subjects and recommendations, in the order of the
    // section constants.
    return 4;
}

int DuzedudaZozaCViewController::numberOfItemsInSection(platform::CollectionView&, int section)
{
    switch (section) {
    case kBannerSection:
        // A single banner cell shows the whole slider, and only while the last first page held a
        // non-empty slider.
        return isHavingScroll && !scrollsModels.empty() ? 1 : 0;
    case kClassifySection:
        // When folded, a list longer than kFoldedItems shows only its first kFoldedItems, the
        // unfold item among them. When open, or when short, the grid shows every record.
        return static_cast<int>(classifyModels.size() > kFoldedItems && !isOpen ? kFoldedItems : classifyModels.size());
    case kSubjectSection:
        return static_cast<int>(typesettingModels.size());
    case kRecommendSection:
        // Counts the paged list's records together with the separators between them.
        return numberOfRecommendItems(recommendModels().size());
    default:
        return 0;
    }
}

// A separator goes after every second record but never after the last one. 4 records give 4 + 2 -
// 1 = 5 items (record, record, separator, record, record), 5 records give 5 + 3 - 1 = 7, and 1
// record gives 1.
int DuzedudaZozaCViewController::numberOfRecommendItems(std::size_t records)
{
    return records == 0 ? 0 : static_cast<int>(records + (records + 1) / 2 - 1);
}

bool DuzedudaZozaCViewController::isSeparatorItem(int item)
{
    // Items 2, 5, 8 and so on are separators.
    return (item + 1) % 3 == 0;
}

std::size_t DuzedudaZozaCViewController::recordIndexOfItem(int item)
{
    // Subtracts the separators that come before the item: item 3 gives 3 - 1 = 2, and item 6 gives
    // 6 - 2 = 4.
    return static_cast<std::size_t>(item - (item + 1) / 3);
}

std::shared_ptr<platform::CollectionViewCell> DuzedudaZozaCViewController::cellForItemAtIndexPath(
    platform::CollectionView& collection, const platform::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (indexPath.section) {
    case kBannerSection:
        // The banner cell takes the single ScrollModel and reports its taps to this screen as
        // ScrollViewCellDelegate.
        if (auto cell = std::dynamic_pointer_cast<ScrollViewCell>(collection.dequeueReusableCell("ScrollViewCell", indexPath));
            cell && row < scrollsModels.size()) {
            cell->setScrollModel(scrollsModels[row]);
            cell->setDelegate(sharedAs<ScrollViewCellDelegate>());
            return cell;
        }
        break;
    case kClassifySection:
        if (auto cell = std::dynamic_pointer_cast<ClassifyCCell>(collection.dequeueReusableCell("ClassifyCCell", indexPath));
            cell && row < classifyModels.size()) {
            // The grid reads classifyModels directly, made-up items included, so a row is also a
            // list index. The index path is stored on the record, where the cell's tap reads it
            // back.
            classifyModels[row]->indexPath = indexPath;
            cell->setModel(classifyModels[row]);
            cell->setDelegate(sharedAs<ClassifyCCellDelegate>());
            return cell;
        }
        break;
    case kSubjectSection:
        if (auto cell = std::dynamic_pointer_cast<TypesettingCCell>(collection.dequeueReusableCell("TypesettingCCell", indexPath));
            cell && row < typesettingModels.size()) {
            // Subject tiles differ in size by row, so the image is sized to this item here.
            const platform::Size size = sizeForItemAtIndexPath(collection, *collectionViewLayout(), indexPath);
            cell->imageView->setFrame({0, 0, size.width, size.height});
            typesettingModels[row]->indexPath = indexPath;
            cell->setModel(typesettingModels[row]);
            cell->setDelegate(sharedAs<TypesettingCCellDelegate>());
            return cell;
        }
        break;
    case kRecommendSection:
        // Separator items carry no record and no delegate.
        if (isSeparatorItem(indexPath.row))
            return collection.dequeueReusableCell("SeparatorCCell", indexPath);
        if (auto cell = std::dynamic_pointer_cast<RecommendCCell>(collection.dequeueReusableCell("RecommendCCell", indexPath));
            cell && recordIndexOfItem(indexPath.row) < recommendModels().size()) {
            const auto& record = recommendModels()[recordIndexOfItem(indexPath.row)];
            cell->recommendModelType = RecommendCCell::kMallHome;
            record->indexPath = indexPath;
            cell->setModel(record);
            cell->setDelegate(sharedAs<RecommendCCellDelegate>());
            return cell;
        }
        break;
    default:
        break;
    }
    // A failed cast, or a row beyond its list, falls back to the base controller's cell.
    return BaseCollectionViewController::cellForItemAtIndexPath(collection, indexPath);
}

std::shared_ptr<platform::CollectionReusableView> DuzedudaZozaCViewController::viewForSupplementaryElementOfKind(
    platform::CollectionView& collection, const std::string& kind, const platform::IndexPath& indexPath)
{
    // Footers are always a plain reusable view, and referenceSizeForFooterInSection gives them no
    // size.
    if (kind != platform::CollectionView::kSectionHeader)
        return collection.dequeueReusableSupplementaryView(kind, kFooterIdentifier, indexPath);
    auto header = collection.dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath);
    // The title stays blank while there are no recommendations, so an empty list shows a blank
    // header 30 high.
    if (auto recommend = std::dynamic_pointer_cast<RecommendSectionHeaderView>(header))
        recommend->nameLabel->setText(recommendModels().empty() ? "" : "热门推荐");
    return header;
}

platform::Size DuzedudaZozaCViewController::sizeForItemAtIndexPath(platform::CollectionView&,
                                                                    platform::CollectionViewFlowLayout&,
                                                                    const platform::IndexPath& indexPath)
{
    const double W = screenWidth();
    switch (indexPath.section) {
    case kBannerSection:
        // The banner is 16:9, so a width of 375 gives a height of about 210.9.
        return {W, W * 9 / 16};
    case kClassifySection:
        return ClassifyCCell::itemSize();
    case kSubjectSection:
        if (indexPath.row == 1 || indexPath.row == 2) {
            // Rows 1 and 2 share a line: two widths of (W - 30) / 2 plus the gap of 10 fill the W
            // - 20 between the insets of 10. A width of 375 gives 172.5 by about 119.0.
            const double h = (W - 30) / 2;
            return {h, h * 20 / 29};
        }
        // Every other subject row is a full-width band a quarter as high as it is wide, 355 by
        // 88.75 on a screen 375 wide.
        return {W - 20, (W - 20) / 4};
    case kRecommendSection:
        // A separator takes the full inner width, so it stands alone on its line, 1 high.
        return isSeparatorItem(indexPath.row) ? platform::Size{W - 20, 1} : RecommendCCell::itemSize();
    default:
        return {};
    }
}

platform::EdgeInsets DuzedudaZozaCViewController::insetForSectionAtIndex(platform::CollectionView&,
                                                                         platform::CollectionViewFlowLayout&,
                                                                         int section)
{
    switch (section) {
    case kClassifySection:
        // The left and right insets of 20, with the spacing of 22 below, make up the 106 that
        // ClassifyCCell takes off the screen width.
        return {10, 20, 0, 20};
    case kSubjectSection:
        return {12.5, 10, 0, 10};
    case kRecommendSection:
        return {0, 10, 0, 10};
    default:
        return {};
    }
}

double DuzedudaZozaCViewController::minimumLineSpacingForSectionAtIndex(platform::CollectionView&,
                                                                        platform::CollectionViewFlowLayout&,
                                                                        int section)
{
    switch (section) {
    case kClassifySection:
        return 12.5;
    case kSubjectSection:
    case kRecommendSection:
        return 10;
    default:
        return 0;
    }
}

double DuzedudaZozaCViewController::minimumInteritemSpacingForSectionAtIndex(platform::CollectionView&,
                                                                             platform::CollectionViewFlowLayout&,
                                                                             int section)
{
    switch (section) {
    case kClassifySection:
        return 22;
    case kSubjectSection:
    case kRecommendSection:
        return 10;
    default:
        return 0;
    }
}

platform::Size DuzedudaZozaCViewController::referenceSizeForHeaderInSection(platform::CollectionView&,
                                                                            platform::CollectionViewFlowLayout&,
                                                                            int section)
{
    // Only the recommendations get a header, 30 high.
    return section == kRecommendSection ? platform::Size{screenWidth(), 30} : platform::Size{};
}

platform::Size DuzedudaZozaCViewController::referenceSizeForFooterInSection(platform::CollectionView&,
                                                                            platform::CollectionViewFlowLayout&, int)
{
    return {};
}

void DuzedudaZozaCViewController::handleImageAction(platform::GestureRecognizer& tap, const ScrollModel::Lists& array)
{
    auto picture = tap.view();
    // Views without a picture tag, or with a tag below kFirstPictureTag, are ignored.
    if (!picture || picture->tag() < ScrollViewCell::kFirstPictureTag)
        return;
    // A value the banner lacks, or a picture past the lists, gives the empty text.
    auto index = static_cast<std::size_t>(picture->tag() - ScrollViewCell::kFirstPictureTag);
    auto goods = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
    // The link, favourite flag and id are all read at the same index, the picture's offset from
    // kFirstPictureTag.
    goods->h5_urlStr = platform::json::textValue(ScrollModel::entry(array, ScrollModel::kLinks, index));
    goods->isCollect = platform::json::textValue(ScrollModel::entry(array, ScrollModel::kFavouriteFlags, index));
    goods->goodsId = platform::json::textValue(ScrollModel::entry(array, ScrollModel::kIds, index));
    goods->sourceType = GoodsDetailSourceType::kMallList;
    push(goods);
}

void DuzedudaZozaCViewController::handleClassifyAction(const platform::IndexPath& indexPath)
{
    const auto* record = recordAt(classifyModels, static_cast<std::size_t>(indexPath.row));
    if (!record)
        return;
    // The grid's own items are known by identity, so no real category is ever
    // taken for one, whatever the list held when the tap was made.
    if (*record == allClassifyModel_) {
        unfoldGrid();
        return;
    }
    if (*record == foldClassifyModel_) {
        foldGrid();
        return;
    }
    auto results = std::make_shared<DuzedudaZozaSeachResultViewController>();
    // The result screen opens on the tapped category's name, with an empty search and only the
    // real categories.
    results->goodsLeftText = platform::json::textValue((*record)->Name);
    results->classifys = realClassifyModels();
    results->searchText = "";
    push(results);
}

void DuzedudaZozaCViewController::unfoldGrid()
{
    // Unfolding removes the unfold item wherever it stands and ends the list with the fold item,
    // so the open grid shows every real category before it.
    std::erase(classifyModels, allClassifyModel_);
    classifyModels.push_back(foldClassifyModel());
    isOpen = true;
    collectionView()->reloadSections({kClassifySection});
}

void DuzedudaZozaCViewController::foldGrid()
{
    std::erase(classifyModels, foldClassifyModel_);
    // The unfold item goes back at index 7, or at the end if fewer records remain; with 5 records
    // it lands at index 5.
    classifyModels.insert(classifyModels.begin() + static_cast<std::ptrdiff_t>(std::min(kUnfoldIndex, classifyModels.size())),
                          allClassifyModel());
    isOpen = false;
    collectionView()->reloadSections({kClassifySection});
}

void DuzedudaZozaCViewController::handleTypesettingAction(const platform::IndexPath& indexPath)
{
    const auto* record = recordAt(typesettingModels, static_cast<std::size_t>(indexPath.row));
    if (!record)
        return;
    // The kind is compared as text, so the number 1 and the text "1" both mean the flash sale.
    if (platform::json::describe((*record)->SortyType) == "1") {
        push(std::make_shared<DuzedudaZozaPanicBuyingDetailViewController>());
        return;
    }
    // Any other kind opens the subject screen with the record's title and id.
    auto subject = std::make_shared<DuzedudaZozaFeaturesDetailViewController>();
    subject->navigationBarTitle = platform::json::textValue((*record)->Title);
    subject->sid = platform::json::textValue((*record)->Idx);
    push(subject);
}

void DuzedudaZozaCViewController::handleRecommendAction(const platform::IndexPath& indexPath)
{
    // Separator taps are dropped before any record index is worked out.
    if (isSeparatorItem(indexPath.row))
        return;
    const auto* record = recordAt(recommendModels(), recordIndexOfItem(indexPath.row));
    if (!record)
        return;
    push(MallGoodsPage::forRecord(**record));
}

void DuzedudaZozaCViewController::handleSearchAction()
{
    auto search = std::make_shared<DuzedudaZozaSearchViewController>();
    search->classifys = realClassifyModels();
    // The search screen gets a weak pointer back, so it does not keep the home alive.
    search->lastVC = weak_from_this();
    push(search);
}

void DuzedudaZozaCViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // The screens pushed from the home cover the tab bar.
    screen->setHidesBottomBarWhenPushed(true);
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

const std::shared_ptr<ClassifyModel>& DuzedudaZozaCViewController::allClassifyModel()
{
    // The item is made once and then reused, so the same pointer comes back on every page and the
    // identity comparisons keep working.
    if (!allClassifyModel_) {
        allClassifyModel_ = std::make_shared<ClassifyModel>();
        allClassifyModel_->initWithDictionary({{"Image", "FoundMoreImg"}, {"Name", "展开"}});
    }
    return allClassifyModel_;
}

const std::shared_ptr<ClassifyModel>& DuzedudaZozaCViewController::foldClassifyModel()
{
    if (!foldClassifyModel_) {
        foldClassifyModel_ = std::make_shared<ClassifyModel>();
        foldClassifyModel_->initWithDictionary({{"Image", "FoundMoreImg"}, {"Name", "收起"}});
    }
    return foldClassifyModel_;
}

std::vector<std::shared_ptr<ClassifyModel>> DuzedudaZozaCViewController::realClassifyModels() const
{
    // Collects everything except the two made-up items, in grid order, for the search and result
    // screens.
    std::vector<std::shared_ptr<ClassifyModel>> real;
    for (const auto& record : classifyModels)
        if (record != allClassifyModel_ && record != foldClassifyModel_)
            real.push_back(record);
    return real;
}

std::string DuzedudaZozaCViewController::requestUrlForPage(int page)
{
    // Page 1, and any lower number, asks for the whole home with cityID 0. Later pages ask only
    // for more recommendations, PageSize at a time.
    if (page <= 1)
        return MallRequest::urlWithPath("Merchant/Index", {{"MenuTypeInClassify", "1"},
                                                           {"NewsPaperCodeIdx", newspaperGroupIdx},
                                                           {"cityID", "0"}});
    return MallRequest::urlWithPath("Merchant/GetHotRecommend", {{"NewsPaperCodeIdx", newspaperGroupIdx},
                                                                 {"Page", std::to_string(page)},
                                                                 {"PageSize", std::to_string(MallRequest::kPageSize)}});
}

std::shared_ptr<platform::FormRequest> DuzedudaZozaCViewController::pageRequest(int, int page)
{
    // A refresh folds an open grid at once, before its reply arrives, and marks the grid closed in
    // either case.
    if (page == 1 && isOpen)
        foldGrid();
    if (page == 1)
        isOpen = false;
    return MallRequest::requestWithUrlStr(requestUrlForPage(page));
}

ListPage<RecommendModel> DuzedudaZozaCViewController::readPage(int, int page, platform::FormRequest& request)
{
    const nlohmann::json reply = MallRequest::replyObject(request);
    // Later pages hold their records under Data, then under Data again.
    if (page > 1)
        return ListPage<RecommendModel>::of(
            recordsOf<RecommendModel>(platform::json::member(platform::json::member(reply, "Data"), "Data")));
    const nlohmann::json& slider = platform::json::member(reply, "MerchantSlider");
    isHavingScroll = slider.is_array() && !slider.empty();
    scrollsModels.clear();
    // The whole slider array becomes one ScrollModel. An empty array still makes one, but
    // isHavingScroll keeps it off screen.
    if (slider.is_array())
        scrollsModels.push_back(std::make_shared<ScrollModel>(slider));
    classifyModels = recordsOf<ClassifyModel>(platform::json::member(reply, "Classifys"));
    // A new first page shows the grid folded.
    isOpen = false;
    // The unfold item joins only a list too long to show folded, at index 7.
    if (classifyModels.size() > kFoldedItems)
        classifyModels.insert(classifyModels.begin() + kUnfoldIndex, allClassifyModel());
    typesettingModels = recordsOf<TypesettingModel>(platform::json::member(reply, "Subjects"));
    // The first page's recommendations come under HotRecommends, not under Data.
    return ListPage<RecommendModel>::of(recordsOf<RecommendModel>(platform::json::member(reply, "HotRecommends")));
}

void DuzedudaZozaCViewController::reloadRows()
{
    // Everything is reloaded, because a first page changes all four sections.
    collectionView()->reloadData();
}

void DuzedudaZozaCViewController::pageFailed(int, int, platform::FormRequest&)
{
    // A failure only shows the mall's failure alert and changes none of this screen's lists.
    MallRequest::showFailureAlert();
}
