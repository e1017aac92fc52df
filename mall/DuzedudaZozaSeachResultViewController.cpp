/*
 * Shows search results for a text handed over by a search screen: goods in grid tiles or a shop
 * list, switched by the segmented control in the navigation bar. One PagedList with two segments
 * holds both lists. Requests go to "Merchant/QueryProductsSeach" or "Merchant/QueryMerchantsNew",
 * carrying the chosen category id in leftTextId and the order in rightText. The collection's
 * header holds a category button, an order button and a search bar. The two buttons open a
 * drop-down table that lives in the key window, follows the header as the results scroll, and is
 * hidden or removed when the screen goes. Picking a drop-down row or switching the view loads page
 * 1 of the view shown, and a page 1 that lands on the shown view empties the other view's list.
 */
#include "mall/DuzedudaZozaSeachResultViewController.h"

#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/UIButton_Configuration.h"
#include "core/UIImageView_WebCache.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaSearchResultClassifyTCell.h"
#include "mall/DuzedudaZozaSearchResultSectionHeaderView.h"
#include "mall/DuzedudaZozaSearchViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "mall/MallGoodsPage.h"
#include "mall/MallRecords.h"
#include "mall/RecommendCCell.h"
#include "mall/SeparatorCCell.h"
#include "mall/ShopListCCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

// Reuse identifiers of the collection's section header and of its plain footer.
constexpr const char* kResultsHeaderIdentifier = "reuseHeader";
constexpr const char* kResultsFooterIdentifier = "reuseFooter";
// Values sent as "Type": nearest first, or most popular first.
constexpr const char* kResultsByDistance = "Distance";
constexpr const char* kResultsByPopularity = "Top";
// Height of a row in the drop-down list.
constexpr double kDropDownListRowHeight = 35;
// Height of a shop tile; the separators between tiles are 1 high.
constexpr double kResultsShopTileHeight = 90;
// Title colour of a header button that is not selected.
const platform::Color kResultsButtonColor = platform::Color::rgb255(50, 50, 50);
const platform::Color kDropDownListRowBackground = platform::Color::rgb255(241, 241, 241);

// Read afresh on each call, so sizes follow the current screen.
double resultsScreenWidth()
{
    return platform::Device::screenSize().width;
}

} // namespace

DuzedudaZozaSeachResultViewController::~DuzedudaZozaSeachResultViewController()
{
    // The drop-down list lives in the window, not in this screen's view.
    if (tableView_)
        tableView_->removeFromSuperview();
}

// The collection view is the screen's view itself, which lets collectionView() cast view() back to
// it.
void DuzedudaZozaSeachResultViewController::loadView()
{
    auto collection = std::make_shared<platform::CollectionView>(platform::Device::screenBounds(),
                                                                 std::make_shared<platform::CollectionViewFlowLayout>());
    collection->setBackgroundColor(platform::Color::white());
    collection->setAlwaysBounceVertical(true);
    collection->setTag(kCollectionTag);
    // The tag marks this collection as the screen's results collection.
    setView(collection);
}

std::shared_ptr<platform::CollectionView> DuzedudaZozaSeachResultViewController::collectionView()
{
    // Relies on loadView having set a CollectionView as the view.
    return std::static_pointer_cast<platform::CollectionView>(view());
}

void DuzedudaZozaSeachResultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("", true);
    // Properties come first, so the request parameters exist before the paging is installed.
    initializeProperties();
    navigationItem().setTitleView(mySegment());
    auto collection = collectionView();
    collection->setDataSource(sharedAs<platform::CollectionViewDataSource>());
    collection->setDelegate(sharedAs<platform::CollectionViewDelegate>());
    registerCells();
    auto rules = MallRequest::listRules(0);
    // Two segments, one list per view, indexed by kGoods and kShops; every page request is told
    // which segment it serves.
    rules.segments = 2;
    rules.showsProgress = true;
    paging_ = PagedList<BaseModel>::create(sharedAs<PagedListDelegate<BaseModel>>(), rules);
    // Installed only after the data source, the delegate and the cell factories are in place.
    paging_->install(*collection);
}

void DuzedudaZozaSeachResultViewController::initializeProperties()
{
    auto all = std::make_shared<ClassifyModel>();
    // The "all categories" entry names a local picture, which the drop-down loads by name for row
    // 0.
    all->initWithDictionary({{"Name", kAllCategories}, {"Image", "FoundMoreImg"}});
    // The choices are the opener's categories after "all categories".
    goodsLeftDataArray = classifys;
    goodsLeftDataArray.insert(goodsLeftDataArray.begin(), all);
    // Shops start from the same category list and the same two orders as goods.
    shopsLeftDataArray = goodsLeftDataArray;
    goodsRightDataArray = {"离我最近", "人气最高"};
    shopsRightDataArray = goodsRightDataArray;
    // Stays true until the collection first builds its header.
    isFirstAppear = true;
    selectedButton = kGoodsCategories;
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    // The id of the opener's category text: "0" for all categories, and empty when no entry has
    // that name.
    leftTextId = leftTextIdWithClassifys(goodsLeftDataArray);
    // Results start ordered by distance.
    rightText = kResultsByDistance;
}

void DuzedudaZozaSeachResultViewController::registerCells()
{
    auto collection = collectionView();
    // Goods tiles, shop tiles, and the 1-point separators both views use.
    collection->registerCellFactory("RecommendCCell", [] { return BaseCollectionViewCell::create<RecommendCCell>(); });
    collection->registerCellFactory(ShopListCCell::kLayoutName, [] { return ShopListCCell::loadFromLayout(); });
    collection->registerCellFactory(SeparatorCCell::kLayoutName, [] { return SeparatorCCell::loadFromLayout(); });
    collection->registerSupplementaryViewFactory(platform::CollectionView::kSectionHeader, kResultsHeaderIdentifier,
                                                 [] { return DuzedudaZozaSearchResultSectionHeaderView::loadFromLayout(); });
    // A plain reusable view serves as the footer.
    collection->registerClassForSupplementaryView<platform::CollectionReusableView>(
        platform::CollectionView::kSectionFooter, kResultsFooterIdentifier);
}

const std::shared_ptr<platform::SegmentedControl>& DuzedudaZozaSeachResultViewController::mySegment()
{
    // Built once; later calls return the same control.
    if (!mySegment_) {
        mySegment_ = std::make_shared<platform::SegmentedControl>(std::vector<std::string>{"商品", "店铺"});
        mySegment_->setFrame({0, 0, 200, 30});
        mySegment_->setTintColor(platform::Color::white());
        mySegment_->setSelectedSegmentIndex(kGoods);
        // The action holds the screen weakly, so the control in the navigation bar does not keep
        // the screen alive, and an event after the screen is gone does nothing.
        std::weak_ptr<DuzedudaZozaSeachResultViewController> weak =
            std::static_pointer_cast<DuzedudaZozaSeachResultViewController>(shared_from_this());
        mySegment_->addAction(platform::ControlEvent::ValueChanged, [weak](platform::Control&) {
            if (auto screen = weak.lock())
                screen->handleSegmentAction();
        });
    }
    return mySegment_;
}

int DuzedudaZozaSeachResultViewController::shownView() const
{
    // Before the paging exists, the goods view counts as shown.
    return paging_ ? paging_->shownSegment() : kGoods;
}

void DuzedudaZozaSeachResultViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Re-read on every appearance, so requests after a return use the current value.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    // lastVCIndex is 1 only after passValueWithSearchText, and isFirstAppear is false once a
    // header has been built.
    if (!isFirstAppear && lastVCIndex == 1) {
        // Back from a search that handed a new text over: its goods, page 1.
        selectedButton = kGoodsCategories;
        mySegment()->setSelectedSegmentIndex(kGoods);
        closeDropDown();
        paging_->showSegment(kGoods);
        paging_->loadFirstPage(kGoods);
    }
    // Cleared so that a later return without new text does not reload.
    lastVCIndex = 0;
}

void DuzedudaZozaSeachResultViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The list lies in the window, above whatever screen comes next.
    if (tableView_)
        tableView_->setHidden(true);
}

void DuzedudaZozaSeachResultViewController::baseBack()
{
    // The list is taken out of the window before leaving, and the pop goes to the root rather than
    // one screen back.
    if (tableView_)
        tableView_->removeFromSuperview();
    if (auto stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
}

std::string DuzedudaZozaSeachResultViewController::leftTextIdWithClassifys(
    const std::vector<std::shared_ptr<ClassifyModel>>& list) const
{
    // Example: a goodsLeftText equal to kAllCategories matches the first entry and gives "0"; a
    // category's name gives that entry's Idx; a name found nowhere gives an empty id.
    for (const auto& entry : list) {
        if (platform::json::textValue(entry->Name) != goodsLeftText)
            continue;
        return goodsLeftText == kAllCategories ? "0" : platform::json::textValue(entry->Idx);
    }
    return {};
}

void DuzedudaZozaSeachResultViewController::handleSegmentAction()
{
    closeDropDown();
    // Any index other than kShops counts as goods.
    const int view = mySegment()->selectedSegmentIndex() == kShops ? kShops : kGoods;
    selectedButton = view == kShops ? kShopCategories : kGoodsCategories;
    // The view is shown before its page 1 is asked for; pageShown then empties the other list when
    // the page arrives.
    paging_->showSegment(view);
    paging_->loadFirstPage(view);
}

bool DuzedudaZozaSeachResultViewController::shouldShowSeparatorForItemAtIndexPath(const platform::IndexPath& indexPath)
{
    // Goods follow the same grid rule as DuzedudaZozaCViewController.
    return DuzedudaZozaCViewController::isSeparatorItem(indexPath.row);
}

bool DuzedudaZozaSeachResultViewController::shouldShowSeparatorForShopsItemAtIndexPath(const platform::IndexPath& indexPath)
{
    // Shops alternate tile and separator: rows 0, 2 and 4 are shops 0, 1 and 2, and rows 1 and 3
    // are separators.
    return indexPath.row % 2 == 1;
}

std::string DuzedudaZozaSeachResultViewController::requestUrlForPage(int view, int page)
{
    // The login token and the location are read from the shared instance for each request.
    const CommonInstance& shared = CommonInstance::instance();
    const std::string pageText = std::to_string(page);
    const std::string pageSize = std::to_string(MallRequest::kPageSize);
    // Every value, the reader's search text too, is escaped as one query value.
    if (view == kShops)
        return MallRequest::urlWithPath("Merchant/QueryMerchantsNew",
                                        {{"NewsPaperCodeIdx", newspaperGroupIdx},
                                         {"Token", shared.userBean.loginToken},
                                         {"CityID", "0"},
                                         {"ClassifyID", leftTextId},
                                         {"Page", pageText},
                                         {"PageSize", pageSize},
                                         {"Type", rightText},
                                         {"Key", searchText},
                                         {"GPS_X", shared.lon},
                                         {"GPS_Y", shared.lat}});
    // Goods add "Range" 0, which the shop query does not send.
    return MallRequest::urlWithPath("Merchant/QueryProductsSeach",
                                    {{"NewsPaperCodeIdx", newspaperGroupIdx},
                                     {"Token", shared.userBean.loginToken},
                                     {"Key", searchText},
                                     {"CityID", "0"},
                                     {"ClassifyID", leftTextId},
                                     {"Type", rightText},
                                     {"Range", "0"},
                                     {"GPS_X", shared.lon},
                                     {"GPS_Y", shared.lat},
                                     {"Page", pageText},
                                     {"PageSize", pageSize}});
}

std::shared_ptr<platform::FormRequest> DuzedudaZozaSeachResultViewController::pageRequest(int view, int page)
{
    return MallRequest::requestWithUrlStr(requestUrlForPage(view, page));
}

ListPage<BaseModel> DuzedudaZozaSeachResultViewController::readPage(int view, int, platform::FormRequest& request)
{
    // The reply is read as an object, and its "Code" is compared as text.
    const nlohmann::json reply = MallRequest::replyObject(request);
    // A code other than "0" goes through MallReplyCheck with this screen. Unless the check answers
    // "4", the page is refused; otherwise the rows are read as for "0".
    if (platform::json::textValue(platform::json::member(reply, "Code")) != "0") {
        const auto self = std::static_pointer_cast<platform::ViewController>(shared_from_this());
        if (MallReplyCheck::responseDataIsNormalWithInfo(reply, self) != "4")
            return ListPage<BaseModel>::refused();
    }
    // The rows sit in "Data" inside "Data".
    const nlohmann::json& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
    std::vector<std::shared_ptr<BaseModel>> found;
    // Each view keeps its own record type, which goodsAt and shopAt later cast back to.
    if (view == kShops)
        for (auto& shop : MallRecords::listOf<DuzedudaZozaSearchShopsListModel>(list))
            found.push_back(std::move(shop));
    else
        for (auto& item : MallRecords::listOf<DuzedudaZozaSearchGoodsListModel>(list))
            found.push_back(std::move(item));
    return ListPage<BaseModel>::of(std::move(found));
}

void DuzedudaZozaSeachResultViewController::reloadRows()
{
    collectionView()->reloadData();
}

// Only a page outcome empties the other list; other outcomes leave both lists as they are.
void DuzedudaZozaSeachResultViewController::pageShown(int view, int page, ListState::Outcome outcome)
{
    // A first page of the view shown empties the other view's list too. A late
    // first page of the view left behind fills only its own list: it neither
    // empties the view the reader now looks at nor ends the request that view waits for.
    if (view == shownView() && page == 1 && outcome == ListState::Outcome::Page)
        paging_->reset(view == kShops ? kGoods : kShops);
}

void DuzedudaZozaSeachResultViewController::pageFailed(int, int, platform::FormRequest&)
{
    // The same alert serves both views.
    MallRequest::showFailureAlert();
}

std::shared_ptr<DuzedudaZozaSearchGoodsListModel> DuzedudaZozaSeachResultViewController::goodsAt(std::size_t index) const
{
    // Gives nothing while shops are shown or past the end. The cast holds because readPage fills
    // the goods segment with goods records only.
    if (shownView() != kGoods || index >= shownRows(paging_).size())
        return nullptr;
    return std::static_pointer_cast<DuzedudaZozaSearchGoodsListModel>(paging_->rows()[index]);
}

std::shared_ptr<DuzedudaZozaSearchShopsListModel> DuzedudaZozaSeachResultViewController::shopAt(std::size_t index) const
{
    // Gives nothing while goods are shown or past the end; the shops segment holds only shop
    // records.
    if (shownView() != kShops || index >= shownRows(paging_).size())
        return nullptr;
    return std::static_pointer_cast<DuzedudaZozaSearchShopsListModel>(paging_->rows()[index]);
}

int DuzedudaZozaSeachResultViewController::numberOfItemsInSection(platform::CollectionView&, int)
{
    const std::size_t records = shownRows(paging_).size();
    // n shops give 2n − 1 items: 3 shops make 5 items, and none make 0.
    if (shownView() == kShops)
        return records == 0 ? 0 : static_cast<int>(2 * records - 1);
    // The goods count follows the shared grid rule.
    return DuzedudaZozaCViewController::numberOfRecommendItems(records);
}

std::shared_ptr<platform::CollectionViewCell> DuzedudaZozaSeachResultViewController::cellForItemAtIndexPath(
    platform::CollectionView& collection, const platform::IndexPath& indexPath)
{
    if (shownView() == kShops) {
        if (shouldShowSeparatorForShopsItemAtIndexPath(indexPath)) {
            auto separator = collection.dequeueReusableCell(SeparatorCCell::kLayoutName, indexPath);
            // Shop separators take the app's chosen colour.
            separator->setBackgroundColor(RQAppDelegate::getChooseColor());
            return separator;
        }
        auto cell = std::dynamic_pointer_cast<ShopListCCell>(collection.dequeueReusableCell(ShopListCCell::kLayoutName, indexPath));
        // Shop tiles sit on even rows, so row 4 shows shop 2.
        const auto index = static_cast<std::size_t>(indexPath.row / 2);
        // A missing cell or record leaves the dequeued cell as it came.
        if (auto shop = shopAt(index); cell && shop)
            cell->setModel(shop);
        return cell;
    }
    if (shouldShowSeparatorForItemAtIndexPath(indexPath)) {
        // A separator that showed shops keeps no shop colour among the goods.
        auto separator = collection.dequeueReusableCell(SeparatorCCell::kLayoutName, indexPath);
        separator->setBackgroundColor(platform::Color::clear());
        return separator;
    }
    auto cell = std::dynamic_pointer_cast<RecommendCCell>(collection.dequeueReusableCell("RecommendCCell", indexPath));
    // Maps the grid item to its record index by the shared grid rule.
    const std::size_t index = DuzedudaZozaCViewController::recordIndexOfItem(indexPath.row);
    if (auto item = goodsAt(index); cell && item) {
        // The cell is marked as a search result, and the item keeps its index path, before the
        // model is set.
        cell->recommendModelType = RecommendCCell::kSearchResults;
        item->indexPath = indexPath;
        cell->setModel(item);
    }
    return cell;
}

std::shared_ptr<platform::CollectionReusableView> DuzedudaZozaSeachResultViewController::viewForSupplementaryElementOfKind(
    platform::CollectionView& collection, const std::string& kind, const platform::IndexPath& indexPath)
{
    // Any kind other than a header gets the plain footer.
    if (kind != platform::CollectionView::kSectionHeader)
        return collection.dequeueReusableSupplementaryView(kind, kResultsFooterIdentifier, indexPath);
    auto view = collection.dequeueReusableSupplementaryView(kind, kResultsHeaderIdentifier, indexPath);
    if (auto header = std::dynamic_pointer_cast<DuzedudaZozaSearchResultSectionHeaderView>(view)) {
        // Kept so that the drop-down can recolour the header's buttons and a chosen row can
        // retitle them.
        headerView = header;
        header->setDelegate(sharedAs<DuzedudaZozaSearchResultSectionHeaderViewDelegate>());
        header->leftButton->setTitle(goodsLeftText);
        header->mySearchBar->setText(searchText);
        // Marks that a header exists, so viewWillAppear may reload after a search.
        isFirstAppear = false;
    }
    return view;
}

platform::Size DuzedudaZozaSeachResultViewController::sizeForItemAtIndexPath(platform::CollectionView&,
                                                                             platform::CollectionViewFlowLayout&,
                                                                             const platform::IndexPath& indexPath)
{
    const double W = resultsScreenWidth();
    // Shop tiles and separators span the width less 20, matching the 10-point side insets; goods
    // tiles take RecommendCCell's size.
    if (shownView() == kShops)
        return shouldShowSeparatorForShopsItemAtIndexPath(indexPath) ? platform::Size{W - 20, 1}
                                                                     : platform::Size{W - 20, kResultsShopTileHeight};
    // A tile's price line holds one line of the price's text.
    return shouldShowSeparatorForItemAtIndexPath(indexPath) ? platform::Size{W - 20, 1} : RecommendCCell::itemSize();
}

platform::EdgeInsets DuzedudaZozaSeachResultViewController::insetForSectionAtIndex(platform::CollectionView&,
                                                                                   platform::CollectionViewFlowLayout&, int)
{
    // Goods get a 10-point top gap, and shops start right at the header.
    return shownView() == kShops ? platform::EdgeInsets{0, 10, 0, 10} : platform::EdgeInsets{10, 10, 0, 10};
}

double DuzedudaZozaSeachResultViewController::minimumLineSpacingForSectionAtIndex(platform::CollectionView&,
                                                                                 platform::CollectionViewFlowLayout&, int)
{
    // No gap between shop rows, so each separator touches its tiles.
    return shownView() == kShops ? 0 : 10;
}

double DuzedudaZozaSeachResultViewController::minimumInteritemSpacingForSectionAtIndex(platform::CollectionView&,
                                                                                      platform::CollectionViewFlowLayout&,
                                                                                      int)
{
    // 10 points between neighbouring items in both views.
    return 10;
}

platform::Size DuzedudaZozaSeachResultViewController::referenceSizeForHeaderInSection(platform::CollectionView&,
                                                                                      platform::CollectionViewFlowLayout&,
                                                                                      int)
{
    // The header spans the screen at its fixed height; the drop-down list's top is placed from the
    // same height.
    return {resultsScreenWidth(), DuzedudaZozaSearchResultSectionHeaderView::kHeight};
}

platform::Size DuzedudaZozaSeachResultViewController::referenceSizeForFooterInSection(platform::CollectionView&,
                                                                                      platform::CollectionViewFlowLayout&,
                                                                                      int)
{
    // A zero size, so no footer shows.
    return {};
}

void DuzedudaZozaSeachResultViewController::didSelectItemAtIndexPath(platform::CollectionView&,
                                                                     const platform::IndexPath& indexPath)
{
    if (shownView() == kShops) {
        const auto index = static_cast<std::size_t>(indexPath.row / 2);
        auto record = shopAt(index);
        // Separators and rows past the list do nothing.
        if (shouldShowSeparatorForShopsItemAtIndexPath(indexPath) || !record)
            return;
        const DuzedudaZozaSearchShopsListModel& shop = *record;
        // The shop page gets the record's address, favourite flag, id, name and picture as text.
        auto page = std::make_shared<DuzedudaZozaShopsDetailViewController>();
        page->h5_urlStr = platform::json::textValue(shop.Url);
        page->isCollect = platform::json::textValue(shop.IsCollect);
        page->shopsId = platform::json::textValue(shop.Idx);
        page->shopsName = platform::json::textValue(shop.Name);
        page->shopsImg = platform::json::textValue(shop.Image);
        push(page);
        return;
    }
    const std::size_t index = DuzedudaZozaCViewController::recordIndexOfItem(indexPath.row);
    auto item = goodsAt(index);
    // Separator items and items with no record do nothing.
    if (shouldShowSeparatorForItemAtIndexPath(indexPath) || !item)
        return;
    push(MallGoodsPage::forRecord(*item));
}

void DuzedudaZozaSeachResultViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // Without a navigation stack nothing is pushed.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

const std::shared_ptr<platform::TableView>& DuzedudaZozaSeachResultViewController::tableView()
{
    // Built on first use only.
    if (!tableView_) {
        const platform::Size screen = platform::Device::screenSize();
        // The list starts at the header's height and is the screen's height less 140 tall.
        tableView_ = std::make_shared<platform::TableView>(
            platform::Rect{0, DuzedudaZozaSearchResultSectionHeaderView::kHeight, screen.width, screen.height - 140},
            platform::TableViewStyle::Plain);
        tableView_->setBackgroundColor(platform::Color::clear());
        tableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
        tableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
        // Hidden until openDropDown shows it.
        tableView_->setHidden(true);
        tableView_->registerCellFactory(DuzedudaZozaSearchResultClassifyTCell::kLayoutName,
                                        [] { return DuzedudaZozaSearchResultClassifyTCell::loadFromLayout(); });
        // It goes into the key window rather than this screen's view, so it stays there until
        // removed; without a key window it is never shown.
        if (auto window = platform::Application::shared().keyWindow())
            window->addSubview(tableView_);
        // The list starts right under the header as the results stand now.
        scrollViewDidScroll(*collectionView());
    }
    return tableView_;
}

void DuzedudaZozaSeachResultViewController::changeConfigurationOfTheCurrentSelectedButton(platform::Button& selected,
                                                                                         platform::Button& normal,
                                                                                         bool isSelected)
{
    // The arrows are templates: each is drawn in its button's tint.
    using Header = DuzedudaZozaSearchResultSectionHeaderView;
    const unsigned state = platform::ControlState::Normal;
    // The selected button takes the app's chosen colour and the highlighted arrow, or the plain
    // ones when isSelected is false. The other button is always set plain.
    if (isSelected) {
        const platform::Color theme = RQAppDelegate::getChooseColor();
        UIButton_Configuration::setTitleColor(selected, theme, theme, Header::arrowImage("arrow_highlighted"), state);
    } else {
        UIButton_Configuration::setTitleColor(selected, kResultsButtonColor, kResultsButtonColor,
                                              Header::arrowImage("arrow_normal"), state);
    }
    UIButton_Configuration::setTitleColor(normal, kResultsButtonColor, kResultsButtonColor,
                                          Header::arrowImage("arrow_normal"), state);
}

void DuzedudaZozaSeachResultViewController::openDropDown(unsigned choices)
{
    // selectedButton decides which of the four lists the table shows.
    selectedButton = choices;
    // The results cannot scroll while the list is open over them.
    collectionView()->setScrollEnabled(false);
    tableView()->setHidden(false);
    tableView()->reloadData();
}

void DuzedudaZozaSeachResultViewController::closeDropDown()
{
    // Passing false turns both buttons back to plain.
    if (headerView)
        changeConfigurationOfTheCurrentSelectedButton(*headerView->leftButton, *headerView->rightButton, false);
    if (tableView_)
        tableView_->setHidden(true);
    collectionView()->setScrollEnabled(true);
}

void DuzedudaZozaSeachResultViewController::handleLeftAction(platform::Button& button)
{
    if (headerView)
        changeConfigurationOfTheCurrentSelectedButton(button, *headerView->rightButton, true);
    // Opens the category list of the view shown.
    openDropDown(shownView() == kShops ? kShopCategories : kGoodsCategories);
}

void DuzedudaZozaSeachResultViewController::handleRightAction(platform::Button& button)
{
    if (headerView)
        changeConfigurationOfTheCurrentSelectedButton(button, *headerView->leftButton, true);
    // Opens the order list of the view shown.
    openDropDown(shownView() == kShops ? kShopOrders : kGoodsOrders);
}

int DuzedudaZozaSeachResultViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // Each drop-down kind counts its own list; any other value gives no rows.
    switch (selectedButton) {
    case kGoodsCategories:
        return static_cast<int>(goodsLeftDataArray.size());
    case kGoodsOrders:
        return static_cast<int>(goodsRightDataArray.size());
    case kShopCategories:
        return static_cast<int>(shopsLeftDataArray.size());
    case kShopOrders:
        return static_cast<int>(shopsRightDataArray.size());
    default:
        return 0;
    }
}

std::shared_ptr<platform::TableViewCell> DuzedudaZozaSeachResultViewController::cellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<DuzedudaZozaSearchResultClassifyTCell>(
        table.dequeueReusableCell(DuzedudaZozaSearchResultClassifyTCell::kLayoutName, indexPath));
    if (!cell)
        cell = DuzedudaZozaSearchResultClassifyTCell::loadFromLayout();
    // The cell and its content view both take the list's grey.
    cell->setBackgroundColor(kDropDownListRowBackground);
    cell->contentView()->setBackgroundColor(kDropDownListRowBackground);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Category rows show the icon and the left label; order rows show only the right label.
    const bool categories = selectedButton == kGoodsCategories || selectedButton == kShopCategories;
    cell->iconImageView->setHidden(!categories);
    cell->leftLabel->setHidden(!categories);
    cell->rightLabel->setHidden(categories);
    if (categories) {
        const auto& list = selectedButton == kShopCategories ? shopsLeftDataArray : goodsLeftDataArray;
        if (row < list.size()) {
            cell->leftLabel->setText(platform::json::textValue(list[row]->Name));
            const std::string image = platform::json::textValue(list[row]->Image);
            // Row 0 is the "all categories" entry, whose picture is a local image name. Any web
            // load still running on this reused cell is cancelled first so it cannot overwrite
            // that picture; other rows load their picture from its address.
            if (row == 0) {
                UIImageView_WebCache::cancelCurrentImageLoad(*cell->iconImageView);
                cell->iconImageView->setImage(platform::Image::named(image));
            } else {
                UIImageView_WebCache::setImageWithURL(cell->iconImageView, image);
            }
        }
    } else {
        const auto& list = selectedButton == kShopOrders ? shopsRightDataArray : goodsRightDataArray;
        // A row past the list gets an empty label.
        cell->rightLabel->setText(row < list.size() ? list[row] : "");
    }
    return cell;
}

double DuzedudaZozaSeachResultViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return kDropDownListRowHeight;
}

double DuzedudaZozaSeachResultViewController::heightForFooterInSection(platform::TableView&, int)
{
    // A footer of a tenth of a point.
    return 0.1;
}

void DuzedudaZozaSeachResultViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (selectedButton == kGoodsCategories || selectedButton == kShopCategories) {
        const auto& list = selectedButton == kShopCategories ? shopsLeftDataArray : goodsLeftDataArray;
        if (row >= list.size())
            return;
        // The chosen name serves both views. The id is looked up in the goods list, which starts
        // with the same entries as the shop list.
        goodsLeftText = platform::json::textValue(list[row]->Name);
        if (headerView)
            headerView->leftButton->setTitle(goodsLeftText);
        leftTextId = leftTextIdWithClassifys(goodsLeftDataArray);
    } else {
        const auto& list = selectedButton == kShopOrders ? shopsRightDataArray : goodsRightDataArray;
        if (row >= list.size())
            return;
        if (headerView)
            headerView->rightButton->setTitle(list[row]);
        // Row 0 orders by distance; any other row orders by popularity.
        rightText = row == 0 ? kResultsByDistance : kResultsByPopularity;
    }
    // The list closes before page 1 of the view shown is asked for with the new parameters.
    closeDropDown();
    paging_->loadFirstPage(shownView());
}

void DuzedudaZozaSeachResultViewController::scrollViewWillBeginDragging(platform::ScrollView&)
{
    // Dragging the results ends any editing in the screen, the search bar's included.
    view()->endEditing(true);
}

void DuzedudaZozaSeachResultViewController::scrollViewDidScroll(platform::ScrollView& scrollView)
{
    // Both the results and the drop-down list report here, and the scroll view's address tells
    // them apart.
    if (tableView_ && &scrollView == tableView_.get()) {
        // The list cannot be pulled down past its top.
        if (scrollView.contentOffset().y < 0)
            scrollView.setContentOffset({scrollView.contentOffset().x, 0});
        return;
    }
    // Before the list exists there is nothing to move.
    if (!tableView_)
        return;
    // The list stays right under the header as the results scroll.
    platform::Rect frame = tableView_->frame();
    // Example: with the results scrolled 30 points, the list's top sits 30 points above the
    // header's height.
    frame.y = DuzedudaZozaSearchResultSectionHeaderView::kHeight - scrollView.contentOffset().y;
    tableView_->setFrame(frame);
}

void DuzedudaZozaSeachResultViewController::handleSearchBarAndWillBegainEditing(platform::SearchBar& searchBar)
{
    // The list is hidden before the search screen covers this one.
    if (tableView_)
        tableView_->setHidden(true);
    auto search = std::make_shared<DuzedudaZozaSearchViewController>();
    // The search screen holds this one weakly and hands its text back through
    // passValueWithSearchText.
    search->lastVC = weak_from_this();
    search->delegate = sharedAs<DuzedudaZozaSearchViewControllerDelegate>();
    push(search);
    // The field gives the keyboard up to the search screen's own bar.
    searchBar.resignFirstResponder();
}

void DuzedudaZozaSeachResultViewController::passValueWithSearchText(
    const std::string& text, const std::string&, const std::vector<std::shared_ptr<ClassifyModel>>& list)
{
    // Marks the next appearance for a reload of goods page 1.
    lastVCIndex = 1;
    searchText = text;
    classifys = list;
    // Reloading rebuilds the header, whose search bar then shows the new text.
    collectionView()->reloadData();
}
