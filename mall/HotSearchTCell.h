#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mall/HotSearchTCellDelegate.h"
#include "mall/HotSearchTModel.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace platform {
class CollectionView;
}

// The row of the mall search that holds the hot words, made from its layout
// "HotSearchTCell": a grid of three words a row, as tall as its words need;
// a tapped word goes to the delegate.
class HotSearchTCell : public platform::TableViewCell,
                       public platform::CollectionViewDataSource,
                       public platform::CollectionViewDelegate {
public:
    static constexpr const char* kLayoutName = "HotSearchTCell";

    using platform::TableViewCell::TableViewCell;
    std::string className() const override { return "HotSearchTCell"; }

    static std::shared_ptr<HotSearchTCell> loadFromLayout();
    // The row's height for that many words: 120, which holds three rows of
    // words, or taller, so that every word shows whole and takes its tap.
    static double heightFor(std::size_t words);
    void awakeFromNib() override;
    void layoutSubviews() override;

    const std::shared_ptr<HotSearchTModel>& model() const { return model_; }
    // Shows the record's words; a null record changes nothing else.
    void setModel(std::shared_ptr<HotSearchTModel> model);
    void setDelegate(std::weak_ptr<HotSearchTCellDelegate> delegate) { delegate_ = std::move(delegate); }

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
    void didSelectItemAtIndexPath(platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;

    std::shared_ptr<platform::CollectionView> collectionView;
    std::vector<std::string> dataSourceArray;

private:
    std::shared_ptr<HotSearchTModel> model_;
    std::weak_ptr<HotSearchTCellDelegate> delegate_;
};
