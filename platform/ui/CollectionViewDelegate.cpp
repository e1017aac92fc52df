/*
 * Gives the delegate's layout questions their defaults: each returns the matching field of the
 * layout it is passed and ignores the collection and index, so a delegate that overrides none of
 * them lays out the same as having no delegate at all.
 */
#include "platform/ui/CollectionViewDelegate.h"

#include "platform/ui/CollectionViewFlowLayout.h"

namespace platform {

Size CollectionViewDelegate::sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout,
                                                    const IndexPath&)
{
    return layout.itemSize;
}

EdgeInsets CollectionViewDelegate::insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int)
{
    return layout.sectionInset;
}

double CollectionViewDelegate::minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout,
                                                                   int)
{
    return layout.minimumLineSpacing;
}

double CollectionViewDelegate::minimumInteritemSpacingForSectionAtIndex(CollectionView&,
                                                                        CollectionViewFlowLayout& layout, int)
{
    return layout.minimumInteritemSpacing;
}

// The flow layout uses only the height of this size; a header always spans the collection's full
// width at x 0.
Size CollectionViewDelegate::referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout& layout, int)
{
    return layout.headerReferenceSize;
}

Size CollectionViewDelegate::referenceSizeForFooterInSection(CollectionView&, CollectionViewFlowLayout& layout, int)
{
    return layout.footerReferenceSize;
}

} // namespace platform
