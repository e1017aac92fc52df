/*
 * Declares what a collection sends to the object handling its items: selection notices that do
 * nothing by default, and per-section and per-item layout questions that the flow layout asks on
 * each prepare. When the collection has no delegate, the layout falls back to its own fields
 * instead.
 */
#pragma once

#include "platform/graphics/EdgeInsets.h"
#include "platform/graphics/Size.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace platform {

class CollectionView;
class CollectionViewFlowLayout;

// What a collection tells and asks the object that handles its items; it is
// also the collection's scroll view delegate. The layout questions default to
// the flow layout's own values.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void didDeselectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath)
    {
        (void)collectionView;
        (void)indexPath;
    }

    // Asked once for every item of each section on every prepare; a negative or NaN side becomes
    // 0.
    virtual Size sizeForItemAtIndexPath(CollectionView& collectionView, CollectionViewFlowLayout& layout,
                                        const IndexPath& indexPath);
    virtual EdgeInsets insetForSectionAtIndex(CollectionView& collectionView, CollectionViewFlowLayout& layout,
                                              int section);
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView& collectionView,
                                                       CollectionViewFlowLayout& layout, int section);
    // The least gap between items on a line; a line followed by another widens it to fill the
    // width.
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView& collectionView,
                                                            CollectionViewFlowLayout& layout, int section);
    // Only the height counts, and a height of 0 or less leaves the section with no header frame.
    virtual Size referenceSizeForHeaderInSection(CollectionView& collectionView, CollectionViewFlowLayout& layout,
                                                 int section);
    virtual Size referenceSizeForFooterInSection(CollectionView& collectionView, CollectionViewFlowLayout& layout,
                                                 int section);
};

} // namespace platform
