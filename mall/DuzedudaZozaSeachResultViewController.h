#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "core/BaseModel.h"
#include "core/PagedList.h"
#include "mall/ClassifyModel.h"
#include "mall/DuzedudaZozaSearchGoodsListModel.h"
#include "mall/DuzedudaZozaSearchResultSectionHeaderViewDelegate.h"
#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "mall/DuzedudaZozaSearchViewControllerDelegate.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class DuzedudaZozaSearchResultSectionHeaderView;

namespace platform {
class CollectionView;
class Hud;
class SegmentedControl;
class TableView;
} // namespace platform

// The results of a mall search or of a category: goods (two to a row) or shops
// (one a row), switched in the title, by a category and an order chosen from
// the drop-down lists of the header, near the reader, page after page
// ("Merchant/QueryProductsSeach", "Merchant/QueryMerchantsNew"). A tile opens
// its goods or shop page; a tap on the header's search field opens the mall
// search, which hands a new text back. The opener sets the properties below
// before pushing it.
//
// The paging follows the mall's list rules, the goods and the shops as two
// segments of one list: a change of view, category or order asks for page 1
// again, which drops whatever page its view still had on its way, so a reply
// always fills the view and page it was asked for; the tiles drawn are always
// those of the view shown, and a first page of the view shown empties the other.
class DuzedudaZozaSeachResultViewController : public BaseViewController,
                                              public platform::CollectionViewDataSource,
                                              public platform::CollectionViewDelegate,
                                              public platform::TableViewDataSource,
                                              public platform::TableViewDelegate,
                                              public DuzedudaZozaSearchResultSectionHeaderViewDelegate,
                                              public DuzedudaZozaSearchViewControllerDelegate,
                                              public PagedListDelegate<BaseModel> {
public:
    static constexpr int kGoods = 0;
    static constexpr int kShops = 1;
    static constexpr int kCollectionTag = 1000;
    static constexpr const char* kAllCategories = "全部分类";
    // Which choices the drop-down list shows.
    enum SelectedButton : unsigned { kGoodsCategories = 0, kGoodsOrders = 1, kShopCategories = 2, kShopOrders = 3 };

    ~DuzedudaZozaSeachResultViewController() override;
    std::string className() const override { return "DuzedudaZozaSeachResultViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Takes the drop-down list out of the window and returns to the mall home.
    void baseBack() override;

    // The id of the category named `goodsLeftText`: "0" for all categories, the
    // entry's "Idx" for another, empty when no entry has that name.
    std::string leftTextIdWithClassifys(const std::vector<std::shared_ptr<ClassifyModel>>& list) const;

    // The view shown: kGoods or kShops.
    int shownView() const;
    void handleSegmentAction();
    static bool shouldShowSeparatorForItemAtIndexPath(const platform::IndexPath& indexPath);
    static bool shouldShowSeparatorForShopsItemAtIndexPath(const platform::IndexPath& indexPath);

    int numberOfItemsInSection(platform::CollectionView& collectionView, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                         const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::CollectionReusableView> viewForSupplementaryElementOfKind(
        platform::CollectionView& collectionView, const std::string& kind, const platform::IndexPath& indexPath) override;
    platform::Size sizeForItemAtIndexPath(platform::CollectionView& collectionView,
                                          platform::CollectionViewFlowLayout& layout,
                                          const platform::IndexPath& indexPath) override;
    platform::EdgeInsets insetForSectionAtIndex(platform::CollectionView& collectionView,
                                                platform::CollectionViewFlowLayout& layout, int section) override;
    double minimumLineSpacingForSectionAtIndex(platform::CollectionView& collectionView,
                                               platform::CollectionViewFlowLayout& layout, int section) override;
    double minimumInteritemSpacingForSectionAtIndex(platform::CollectionView& collectionView,
                                                    platform::CollectionViewFlowLayout& layout, int section) override;
    platform::Size referenceSizeForHeaderInSection(platform::CollectionView& collectionView,
                                                   platform::CollectionViewFlowLayout& layout, int section) override;
    platform::Size referenceSizeForFooterInSection(platform::CollectionView& collectionView,
                                                   platform::CollectionViewFlowLayout& layout, int section) override;
    // A tile opens its goods or shop page; a separator does nothing.
    void didSelectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    // A choice of the drop-down list: the category or order it names, then page 1.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    void handleSearchBarAndWillBegainEditing(platform::SearchBar& searchBar) override;
    void handleLeftAction(platform::Button& button) override;
    void handleRightAction(platform::Button& button) override;
    void changeConfigurationOfTheCurrentSelectedButton(platform::Button& selected, platform::Button& normal,
                                                       bool isSelected);
    void passValueWithSearchText(const std::string& searchText, const std::string& leftText,
                                 const std::vector<std::shared_ptr<ClassifyModel>>& classifys) override;

    std::string requestUrlForPage(int view, int page);
    std::shared_ptr<platform::FormRequest> pageRequest(int view, int page) override;
    // Results are read on a code of "0", and on a code that begins with "4"
    // after the other-device prompt; any other reply changes no list.
    ListPage<BaseModel> readPage(int view, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageShown(int view, int page, ListState::Outcome outcome) override;
    void pageFailed(int view, int page, platform::FormRequest& request) override;
    // The goods or the shop a tile of the view shown stands for, or null.
    std::shared_ptr<DuzedudaZozaSearchGoodsListModel> goodsAt(std::size_t index) const;
    std::shared_ptr<DuzedudaZozaSearchShopsListModel> shopAt(std::size_t index) const;

    std::shared_ptr<platform::CollectionView> collectionView();
    // The drop-down list, made on first use in the key window.
    const std::shared_ptr<platform::TableView>& tableView();
    bool hasDropDownList() const { return static_cast<bool>(tableView_); }
    const std::shared_ptr<platform::SegmentedControl>& mySegment();
    // Its segments are the views, kGoods and kShops.
    const std::shared_ptr<PagedList<BaseModel>>& paging() const { return paging_; }

    // Set by the opener.
    std::string searchText;
    std::string goodsLeftText;
    std::vector<std::shared_ptr<ClassifyModel>> classifys;

    std::shared_ptr<DuzedudaZozaSearchResultSectionHeaderView> headerView;
    std::vector<std::shared_ptr<ClassifyModel>> goodsLeftDataArray;
    std::vector<std::shared_ptr<ClassifyModel>> shopsLeftDataArray;
    std::vector<std::string> goodsRightDataArray;
    std::vector<std::string> shopsRightDataArray;
    unsigned selectedButton = kGoodsCategories;
    std::string leftTextId;
    std::string rightText;
    bool isFirstAppear = true;
    int lastVCIndex = 0;
    std::string newspaperGroupIdx;

private:
    void initializeProperties();
    void registerCells();
    // Closes the drop-down list and lets the results scroll again.
    void closeDropDown();
    void openDropDown(unsigned choices);
    void push(const std::shared_ptr<platform::ViewController>& screen);

    std::shared_ptr<PagedList<BaseModel>> paging_;
    std::shared_ptr<platform::SegmentedControl> mySegment_;
    std::shared_ptr<platform::TableView> tableView_;
};
