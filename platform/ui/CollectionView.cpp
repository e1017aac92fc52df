/*
 * Keeps as subviews only the cells and the section header and footer views whose layout frames
 * meet the visible rectangle. New ones are asked of the data source, and ones that leave the
 * rectangle go back to a reuse pool. Cells are pooled under their bare identifier, headers and
 * footers under kind plus identifier. Setting the layout, data source or delegate only marks
 * needsReload_ and requests layout; layoutSubviews and contentOffsetDidChange then either reload
 * or place the visible views. reloadNow drops the views and selection of the affected sections,
 * prepares the layout again and places views, while layingOut_ defers a reload asked for during
 * placement.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <set>

#include "platform/ui/ReadingOrder.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform {

namespace {
// Cells use the bare identifier as their pool key, so headers and footers are kept under a
// different key even when they share an identifier with a cell.
std::string supplementaryKey(const std::string& kind, const std::string& identifier)
{
    return kind + '\n' + identifier;
}
} // namespace

// A null layout is replaced by a default flow layout, so layout_ is never null;
// setCollectionViewLayout likewise ignores null.
CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>())
{
    auto tap = std::make_shared<TapGestureRecognizer>([](GestureRecognizer& r) {
        if (auto cv = std::dynamic_pointer_cast<CollectionView>(r.view()))
            cv->handleTap(r);
    });
    // Views inside the cells still see their own touches.
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout)
{
    if (!layout)
        return;
    layout_ = std::move(layout);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    // Both the scroll view base and this class keep the delegate, the base for scroll callbacks
    // and this class for selection callbacks.
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::registerCellFactory(const std::string& identifier,
                                         std::function<std::shared_ptr<CollectionViewCell>()> factory)
{
    // The factory is wrapped to return the base type, so one pool holds both cells and
    // supplementary views.
    pool_.registerFactory(identifier, [factory = std::move(factory)]() -> std::shared_ptr<CollectionReusableView> {
        return factory();
    });
}

void CollectionView::registerSupplementaryViewFactory(const std::string& kind, const std::string& identifier,
                                                      std::function<std::shared_ptr<CollectionReusableView>()> factory)
{
    pool_.registerFactory(supplementaryKey(kind, identifier), std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&)
{
    // Only cells go into the pool under a bare identifier, so the cast holds.
    if (auto waiting = std::static_pointer_cast<CollectionViewCell>(pool_.take(identifier))) {
        waiting->prepareForReuse();
        return waiting;
    }
    // A missing factory, or one whose view is not a cell, still yields a plain cell. Identifier
    // and pool key are stamped here so recycle knows where the cell goes back.
    auto cell = std::dynamic_pointer_cast<CollectionViewCell>(pool_.make(identifier));
    if (!cell)
        cell = std::make_shared<CollectionViewCell>();
    cell->reuseIdentifier_ = identifier;
    cell->poolKey_ = identifier;
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         const IndexPath&)
{
    std::string key = supplementaryKey(kind, identifier);
    if (auto waiting = pool_.take(key)) {
        waiting->prepareForReuse();
        return waiting;
    }
    // Falls back to a plain reusable view; the pool key includes the kind, so recycle returns it
    // to the same kind's pool.
    auto view = pool_.make(key);
    if (!view)
        view = std::make_shared<CollectionReusableView>();
    view->reuseIdentifier_ = identifier;
    view->poolKey_ = key;
    return view;
}

void CollectionView::reloadData() { reloadNow(nullptr); }

void CollectionView::reloadSections(const std::vector<int>& sections) { reloadNow(&sections); }

void CollectionView::reloadNow(const std::vector<int>* onlySections)
{
    // A reload asked for during layoutVisible, for example from a data source call, is deferred to
    // the next layout pass instead of changing cells_ mid-loop.
    if (layingOut_) {
        needsReload_ = true;
        setNeedsLayout();
        return;
    }
    // The strong reference keeps this view alive until the method ends, even if a callback drops
    // its last other owner.
    auto keep = weak_from_this().lock();
    // A pending full reload widens a section reload to everything. For example,
    // reloadSections({1}) with nothing pending drops only section 1's cells, headers and footers,
    // and clears the selection only if it is in section 1.
    const bool all = !onlySections || needsReload_;
    needsReload_ = false;
    std::set<int> reloaded;
    if (!all)
        reloaded.insert(onlySections->begin(), onlySections->end());
    auto drop = [&](int section) { return all || reloaded.count(section) > 0; };

    for (auto it = cells_.begin(); it != cells_.end();) {
        if (!drop(it->first.section)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = cells_.erase(it);
        recycle(cell);
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (!drop(it->first.second)) {
            ++it;
            continue;
        }
        auto view = it->second;
        it = supplementary_.erase(it);
        recycle(view);
    }
    if (selected_ && drop(selected_->section)) {
        // The visible cell is told first, so a cell that goes back to the pool does not keep its
        // selected look.
        if (auto cell = cellForItemAtIndexPath(*selected_))
            cell->setSelected(false);
        selected_.reset();
    }
    prepareLayout();
    layoutVisible();
}

void CollectionView::prepareLayout()
{
    layout_->prepare(*this);
    setContentSize(layout_->contentSize());
}

void CollectionView::layoutVisible()
{
    if (layingOut_)
        return;
    auto keep = weak_from_this().lock();
    layingOut_ = true;
    const Rect visible{contentOffset().x, contentOffset().y, bounds().width, bounds().height};

    auto wanted = layout_->itemsInRect(visible);
    for (auto it = cells_.begin(); it != cells_.end();) {
        // binary_search requires itemsInRect to return the paths in sorted order.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = cells_.erase(it);
        recycle(cell);
    }

    std::map<SupplementaryKey, Rect> wantedSupplementary;
    // Headers and footers are checked for every section on each pass, keyed by kind and section.
    for (int s = 0; s < layout_->numberOfSections(); ++s) {
        if (auto header = layout_->frameForHeader(s); header && header->intersects(visible))
            wantedSupplementary[{kSectionHeader, s}] = *header;
        if (auto footer = layout_->frameForFooter(s); footer && footer->intersects(visible))
            wantedSupplementary[{kSectionFooter, s}] = *footer;
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (wantedSupplementary.count(it->first)) {
            ++it;
            continue;
        }
        auto view = it->second;
        it = supplementary_.erase(it);
        recycle(view);
    }

    auto ds = dataSource_.lock();
    auto place = [this](const std::shared_ptr<View>& view, const Rect& frame) {
        view->setFrame(frame);
        // The view is put among the collection's subviews by ReadingOrder, with isManaged telling
        // which subviews are cells and supplementary views.
        ReadingOrder::insert(*this, view, [this](const View& v) { return isManaged(v); });
        view->layoutIfNeeded();
    };
    for (const auto& ip : wanted) {
        Rect frame = *layout_->frameForItem(ip);
        if (auto it = cells_.find(ip); it != cells_.end()) {
            it->second->setFrame(frame);
            it->second->layoutIfNeeded();
            continue;
        }
        // Without a data source, views already shown are kept and moved, but no new ones are made.
        if (!ds)
            continue;
        auto cell = ds->cellForItemAtIndexPath(*this, ip);
        if (!cell)
            cell = std::make_shared<CollectionViewCell>();
        cells_[ip] = cell;
        // Selection is applied before placing, so a reused cell never shows another item's
        // selection.
        cell->setSelected(selected_ == ip);
        place(cell, frame);
    }
    for (const auto& [key, frame] : wantedSupplementary) {
        if (auto it = supplementary_.find(key); it != supplementary_.end()) {
            it->second->setFrame(frame);
            continue;
        }
        if (!ds)
            continue;
        // The supplementary view's index path carries the section with item 0. A null view is not
        // stored, so it is asked for again on the next pass.
        auto view = ds->viewForSupplementaryElementOfKind(*this, key.first, {key.second, 0});
        if (!view)
            continue;
        supplementary_[key] = view;
        place(view, frame);
    }
    layingOut_ = false;
}

bool CollectionView::isManaged(const View& view) const
{
    for (const auto& [ip, cell] : cells_)
        if (cell.get() == &view)
            return true;
    for (const auto& [key, v] : supplementary_)
        if (v.get() == &view)
            return true;
    return false;
}

void CollectionView::recycle(const std::shared_ptr<CollectionReusableView>& view)
{
    view->removeFromSuperview();
    // The view leaves the hierarchy before it waits in the pool, so no pooled view stays on
    // screen.
    pool_.put(view->poolKey_, view);
}

void CollectionView::layoutSubviews()
{
    if (needsReload_) {
        reloadNow(nullptr);
        return;
    }
    // Only a width change prepares the layout again, for example after a resize; plain scrolling
    // reuses the prepared layout.
    if (layout_->contentSize().width != bounds().width)
        prepareLayout();
    layoutVisible();
}

void CollectionView::contentOffsetDidChange()
{
    // Scrolling applies a pending reload if there is one; otherwise it only swaps views in and out
    // of the visible rectangle.
    if (needsReload_)
        reloadNow(nullptr);
    else
        layoutVisible();
}

int CollectionView::numberOfSections() const { return layout_->numberOfSections(); }

int CollectionView::numberOfItemsInSection(int section) const { return layout_->numberOfItemsInSection(section); }

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [ip, cell] : cells_)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    std::vector<IndexPath> paths;
    for (const auto& [ip, cell] : cells_)
        paths.push_back(ip);
    return paths;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const
{
    // A near-zero rectangle at the point narrows the candidates, and contains then confirms that
    // an item's frame really holds the point.
    for (const auto& ip : layout_->itemsInRect({point.x, point.y, 1e-6, 1e-6}))
        if (layout_->frameForItem(ip)->contains(point))
            return ip;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const
{
    for (const auto& [ip, c] : cells_)
        if (c.get() == &cell)
            return ip;
    return std::nullopt;
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    // Selection holds at most one item.
    return selected_ ? std::vector<IndexPath>{*selected_} : std::vector<IndexPath>{};
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool animated)
{
    // A pending reload is applied first, so the path is checked against the current layout and not
    // cleared later by that reload.
    if (needsReload_)
        reloadNow(nullptr);
    // Paths without a frame in the layout are ignored. Unlike a tap, this call tells the delegate
    // nothing.
    if (!layout_->frameForItem(indexPath))
        return;
    if (selected_ && *selected_ != indexPath)
        deselectItemAtIndexPath(*selected_, animated);
    selected_ = indexPath;
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool)
{
    // Only the currently selected path is cleared; any other path is ignored.
    if (selected_ != indexPath)
        return;
    selected_.reset();
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::handleTap(GestureRecognizer& recognizer)
{
    // The strong reference holds the view while the delegate is called, since a delegate may drop
    // the collection.
    if (!allowsSelection_)
        return;
    auto keep = weak_from_this().lock();
    auto ip = indexPathForItemAtPoint(recognizer.locationInView(this));
    if (!ip)
        return;
    auto dg = delegate_.lock();
    // The old item is deselected and reported before the new one is selected. A tap on the item
    // already selected skips this step but still calls didSelect again.
    if (selected_ && *selected_ != *ip) {
        IndexPath old = *selected_;
        deselectItemAtIndexPath(old, false);
        if (dg)
            dg->didDeselectItemAtIndexPath(*this, old);
    }
    selected_ = ip;
    if (auto cell = cellForItemAtIndexPath(*ip))
        cell->setSelected(true);
    if (dg)
        dg->didSelectItemAtIndexPath(*this, *ip);
}

} // namespace platform
