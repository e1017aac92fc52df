#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"

namespace platform {

class GestureRecognizer;

// A vertically scrolling grid of items in sections, placed by a flow layout,
// with section headers and footers, selection and reuse.
//
// As in a table, only the items (and headers and footers) on screen have views,
// which are subviews of the collection in reading order; views that scroll away
// go back to the reuse pool of their identifier. Items are loaded at the first
// layout and again by reloadData() and reloadSections().
class CollectionView : public ScrollView {
public:
    static constexpr const char* kSectionHeader = "SectionHeader";
    static constexpr const char* kSectionFooter = "SectionFooter";

    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    std::string className() const override { return "CollectionView"; }

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

    // Both are held weakly; the delegate is also the scroll view delegate.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

    // Registered classes are made with their frame constructor.
    template <class Cell>
    void registerClass(const std::string& identifier)
    {
        registerCellFactory(identifier, [] { return std::make_shared<Cell>(Rect{}); });
    }
    void registerCellFactory(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> factory);
    template <class Supplementary>
    void registerClassForSupplementaryView(const std::string& kind, const std::string& identifier)
    {
        registerSupplementaryViewFactory(kind, identifier, [] { return std::make_shared<Supplementary>(Rect{}); });
    }
    void registerSupplementaryViewFactory(const std::string& kind, const std::string& identifier,
                                          std::function<std::shared_ptr<CollectionReusableView>()> factory);
    // A waiting view of the identifier, reset; else a new one of the registered
    // class; else a plain cell or view of that identifier.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             const IndexPath& indexPath);

    void reloadData();
    // Asks again for the items of these sections; the other sections keep their cells.
    void reloadSections(const std::vector<int>& sections);

    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    // Selection in code, which does not tell the delegate. One item at a time.
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    using SupplementaryKey = std::pair<std::string, int>;

    void reloadNow(const std::vector<int>* onlySections);
    void prepareLayout();
    void layoutVisible();
    void recycle(const std::shared_ptr<CollectionReusableView>& view);
    bool isManaged(const View& view) const;
    void handleTap(GestureRecognizer& recognizer);

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    bool allowsSelection_ = true;
    bool needsReload_ = true;
    bool layingOut_ = false;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> cells_;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> supplementary_;
    ReusePool<CollectionReusableView> pool_;
    std::optional<IndexPath> selected_;
};

} // namespace platform
