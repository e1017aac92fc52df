#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/Rect.h"
#include "platform/ui/IndexPath.h"

namespace platform {

class CollectionView;

// Lays the items of a collection out in lines from left to right, top to
// bottom, section after section: a section's header (as wide as the collection,
// as high as its reference size), its items within the section insets, then its
// footer. The values here are the defaults; the collection's delegate can answer
// each per section (and the size per item). Changes take effect at the next
// reloadData().
//
// A line takes items while they fit at the minimum interitem spacing. A line
// that is followed by another spreads its items over the full width, the first
// at the left inset and the last at the right one; the last line of a section
// keeps the spacing of the line above it (the minimum when it is the only one),
// so the last items stand under the columns above. Items of different heights
// are centred on their line; lines are minimumLineSpacing apart. A section
// without items takes only its header and footer.
class CollectionViewFlowLayout {
public:
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    Size footerReferenceSize;

    // Works out every frame for the collection's current data.
    void prepare(CollectionView& collectionView);

    Size contentSize() const { return contentSize_; }
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfItemsInSection(int section) const;
    // The frame of an item; nothing for an index path the data does not have.
    std::optional<Rect> frameForItem(const IndexPath& indexPath) const;
    // The frames of a section's header and footer; nothing where its height is 0.
    std::optional<Rect> frameForHeader(int section) const;
    std::optional<Rect> frameForFooter(int section) const;
    // The items whose frames meet `rect`, in order.
    std::vector<IndexPath> itemsInRect(const Rect& rect) const;

private:
    struct Section {
        Rect header;
        std::vector<Rect> items;
        Rect footer;
        double top = 0;
        double bottom = 0;
    };
    std::vector<Section> sections_;
    Size contentSize_;
};

} // namespace platform
