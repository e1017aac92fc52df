#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseCollectionViewController.h"
#include "core/PagedList.h"
#include "core/ScrollModel.h"
#include "core/ScrollViewCellDelegate.h"
#include "mall/ClassifyCCellDelegate.h"
#include "mall/ClassifyModel.h"
#include "mall/RecommendCCellDelegate.h"
#include "mall/RecommendModel.h"
#include "mall/TypesettingCCellDelegate.h"
#include "mall/TypesettingModel.h"

namespace platform {
class Button;
class Label;
class SearchBar;
} // namespace platform

// The mall tab's home "淘 城": in one list of four sections, a banner of
// promoted goods, a grid of goods categories that folds open, the mall's
// subjects and two columns of hot recommendations, page after page. The search
// box in the navigation bar opens the mall search.
//
// Page 1 ("Merchant/Index") fills every section; later pages
// ("Merchant/GetHotRecommend") add recommendations, the list's rows. The
// paging follows the mall's list rules, with the pull indicators ending 1 s
// after the pull.
class DuzedudaZozaCViewController : public BaseCollectionViewController,
                                    public ScrollViewCellDelegate,
                                    public ClassifyCCellDelegate,
                                    public TypesettingCCellDelegate,
                                    public RecommendCCellDelegate,
                                    public PagedListDelegate<RecommendModel> {
public:
    enum Section { kBannerSection = 0, kClassifySection = 1, kSubjectSection = 2, kRecommendSection = 3 };
    // The folded grid shows this many items, the unfold item last.
    static constexpr std::size_t kFoldedItems = 8;
    static constexpr double kRefreshEndDelay = 1.0;

    explicit DuzedudaZozaCViewController(std::shared_ptr<platform::CollectionViewFlowLayout> layout);
    std::string className() const override { return "DuzedudaZozaCViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInCollectionView(platform::CollectionView& collectionView) override;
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

    // A banner picture (its view's tag is 201 plus the banner's index) opens the
    // goods page with the banner's link, favourite flag and goods id.
    void handleImageAction(platform::GestureRecognizer& tap, const ScrollModel::Lists& array) override;
    // The unfold and fold items open and close the grid; a category opens its
    // search results.
    void handleClassifyAction(const platform::IndexPath& indexPath) override;
    // A subject opens the flash sale (kind "1") or its subject page.
    void handleTypesettingAction(const platform::IndexPath& indexPath) override;
    // A recommendation opens its goods page.
    void handleRecommendAction(const platform::IndexPath& indexPath) override;
    // The search box opens the mall search.
    void handleSearchAction();
    // The title label " 淘城" opens the web-shop home.
    void tapAction();
    void YZEntrance();

    std::string requestUrlForPage(int page);
    // A new first page folds the grid at once, so the items on screen and the
    // records behind them agree until it comes.
    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // Page 1 replaces the banner, the grid and the subjects as it comes.
    ListPage<RecommendModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    // Section 3 shows the records two to a row with a separator between rows:
    // item r is a separator when r + 1 is a multiple of 3, else record
    // r - floor((r + 1) / 3).
    static int numberOfRecommendItems(std::size_t records);
    static bool isSeparatorItem(int item);
    static std::size_t recordIndexOfItem(int item);

    // The grid's unfold ("展开") and fold ("收起") items, made once.
    const std::shared_ptr<ClassifyModel>& allClassifyModel();
    const std::shared_ptr<ClassifyModel>& foldClassifyModel();
    // The categories without the unfold or fold item.
    std::vector<std::shared_ptr<ClassifyModel>> realClassifyModels() const;

    const std::shared_ptr<PagedList<RecommendModel>>& paging() const { return paging_; }
    // The hot recommendations of every page shown, the list's rows.
    const std::vector<std::shared_ptr<RecommendModel>>& recommendModels() const { return shownRows(paging_); }

    std::shared_ptr<platform::SearchBar> mySearchBar;
    std::shared_ptr<platform::Button> titleButton;
    std::shared_ptr<platform::Label> navigationLeftCustomLabel;
    bool isOpen = false;
    std::vector<std::shared_ptr<ScrollModel>> scrollsModels;
    std::vector<std::shared_ptr<ClassifyModel>> classifyModels;
    std::vector<std::shared_ptr<TypesettingModel>> typesettingModels;
    bool isHavingScroll = false;
    // The tenant id the requests carry.
    std::string newspaperGroupIdx;

private:
    void setUpBarItems();
    void registerCells();
    void unfoldGrid();
    void foldGrid();
    void push(const std::shared_ptr<platform::ViewController>& screen);

    std::shared_ptr<PagedList<RecommendModel>> paging_;
    std::shared_ptr<ClassifyModel> allClassifyModel_;
    std::shared_ptr<ClassifyModel> foldClassifyModel_;
};
