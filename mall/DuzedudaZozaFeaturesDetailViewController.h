#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "core/PagedList.h"
#include "mall/DuzedudaZozaFeaturesDetailIntroductionModel.h"
#include "mall/DuzedudaZozaFeaturesDetailRecommendModel.h"
#include "mall/DuzedudaZozaFeaturesDetailSingleImageModel.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"


namespace platform {
class CollectionView;
class Label;
struct Font;
} // namespace platform

// A subject page of the mall: the subject's cover, its introduction and its
// goods two to a row, page after page ("Merchant/GetSujectsDatail"). A goods
// tile opens its goods page. The paging follows the mall's list rules, with the pull
// indicators ending 1 s after the pull. The opener sets the title and the
// subject id before pushing it.
class DuzedudaZozaFeaturesDetailViewController : public BaseViewController,
                                                 public platform::CollectionViewDataSource,
                                                 public platform::CollectionViewDelegate,
                                                 public PagedListDelegate<DuzedudaZozaFeaturesDetailRecommendModel> {
public:
    enum Section { kCoverSection = 0, kIntroductionSection = 1, kGoodsSection = 2 };
    static constexpr double kRefreshEndDelay = 1.0;
    // The introduction is measured with its text after this many blanks.
    static constexpr const char* kIntroductionIndent = "        ";

    std::string className() const override { return "DuzedudaZozaFeaturesDetailViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The height of a text measured with the line spacing (and the font, when
    // one is given) in a box the screen's width less 20 wide and at most 1000
    // high, plus 30. A given label shows its current text with those attributes.
    static double adaptionHeightWithFont(const std::string& text, const platform::Font* font, double lineSpacing,
                                         platform::Label* label);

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
    // A goods tile opens its goods page; the cover, the introduction and the
    // separators do nothing.
    void didSelectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;

    std::string requestUrlForPage(int page);
    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // Page 1 replaces the cover and the introduction as it comes.
    ListPage<DuzedudaZozaFeaturesDetailRecommendModel> readPage(int segment, int page,
                                                               platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    std::shared_ptr<platform::CollectionView> collectionView();
    const std::shared_ptr<PagedList<DuzedudaZozaFeaturesDetailRecommendModel>>& paging() const { return paging_; }
    // The subject's goods of every page shown, the list's rows.
    const std::vector<std::shared_ptr<DuzedudaZozaFeaturesDetailRecommendModel>>& recommendModels() const
    {
        return shownRows(paging_);
    }

    // The subject's title, shown as the page's title.
    std::string navigationBarTitle;
    // The subject's id, sent as "SubId".
    std::string sid;
    std::string newspaperGroupIdx;
    std::vector<std::shared_ptr<DuzedudaZozaFeaturesDetailSingleImageModel>> singleImageModels;
    std::vector<std::shared_ptr<DuzedudaZozaFeaturesDetailIntroductionModel>> introductionModels;

private:
    bool showsIntroduction() const;
    void registerCells();

    std::shared_ptr<PagedList<DuzedudaZozaFeaturesDetailRecommendModel>> paging_;
};
