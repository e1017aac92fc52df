#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "core/PagedList.h"
#include "core/ScrollModel.h"
#include "core/ScrollViewCellDelegate.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "user/OrangeCoinStoreModel.h"


namespace platform {
class CollectionView;
}

// The coin store "vu商城": a banner of featured coin goods above a grid of coin
// goods two to a row, page after page ("User/QueryIntegralCommodity"). A goods
// tile or a banner page opens the mall's goods page as coin goods, whose buy
// link then opens the coin exchange form. The paging follows the mall's list
// rules, with the pull indicators ending 1 s after the pull; only a reply that passes
// the reply check of the coin screens changes the lists.
class OrangeCoinStoreViewController : public BaseViewController,
                                      public platform::CollectionViewDataSource,
                                      public platform::CollectionViewDelegate,
                                      public ScrollViewCellDelegate,
                                      public PagedListDelegate<OrangeCoinStoreModel> {
public:
    enum Section { kBannerSection = 0, kGoodsSection = 1 };
    static constexpr double kRefreshEndDelay = 1.0;

    std::string className() const override { return "OrangeCoinStoreViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::shared_ptr<platform::CollectionView> collectionView();
    const std::shared_ptr<PagedList<OrangeCoinStoreModel>>& paging() const { return paging_; }
    // The coin goods of every page shown, the grid's tiles.
    const std::vector<std::shared_ptr<OrangeCoinStoreModel>>& goodsModels() const { return shownRows(paging_); }

    int numberOfSectionsInCollectionView(platform::CollectionView& collectionView) override;
    int numberOfItemsInSection(platform::CollectionView& collectionView, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                         const platform::IndexPath& indexPath) override;
    platform::Size sizeForItemAtIndexPath(platform::CollectionView& collectionView,
                                          platform::CollectionViewFlowLayout& layout,
                                          const platform::IndexPath& indexPath) override;
    platform::EdgeInsets insetForSectionAtIndex(platform::CollectionView& collectionView,
                                                platform::CollectionViewFlowLayout& layout, int section) override;
    double minimumLineSpacingForSectionAtIndex(platform::CollectionView& collectionView,
                                               platform::CollectionViewFlowLayout& layout, int section) override;
    double minimumInteritemSpacingForSectionAtIndex(platform::CollectionView& collectionView,
                                                    platform::CollectionViewFlowLayout& layout, int section) override;
    // A goods tile opens its goods page without share and favourite buttons;
    // the banner cell and the separators do nothing here.
    void didSelectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;

    // A tap on a banner picture (its view's tag is 201 plus the banner's
    // index): pushes the goods page with the banner's link and goods id, as
    // coin goods.
    void handleImageAction(platform::GestureRecognizer& tap, const ScrollModel::Lists& array) override;

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // Page 1 replaces the banner as it comes.
    ListPage<OrangeCoinStoreModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    // The banner, at most one model, shown while isHavingScroll is set.
    std::vector<std::shared_ptr<ScrollModel>> scrollModels;
    bool isHavingScroll = false;
    // The tenant id the requests carry.
    std::string newspaperGroupIdx;

private:
    void registerCells();
    void push(const std::shared_ptr<platform::ViewController>& screen);

    std::shared_ptr<PagedList<OrangeCoinStoreModel>> paging_;
};
