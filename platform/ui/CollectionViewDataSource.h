#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"

namespace platform {

class CollectionView;

// What a collection asks of the object that holds its items.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSectionsInCollectionView(CollectionView& collectionView)
    {
        (void)collectionView;
        return 1;
    }
    virtual int numberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    // Usually a cell from CollectionView::dequeueReusableCell, filled for the item.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& collectionView,
                                                                       const IndexPath& indexPath) = 0;
    // A section's header or footer (kind CollectionView::kSectionHeader or
    // kSectionFooter, index path with the section and item 0) where the layout
    // gives it a height; null leaves the place empty.
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& collectionView,
                                                                                      const std::string& kind,
                                                                                      const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
};

} // namespace platform
