/*
 * Shows sections, each made of a header, rows and a footer, as a vertical scroll view whose
 * geometry is computed in full while cells exist only for visible rows. rebuildGeometry asks the
 * data source and delegate for counts, titles and heights and stores every top and height in
 * sections_. layoutVisible then reuses or requests cells for rows in the visible rectangle and
 * returns the others to pool_ through recycle. Most setters only set needsReload_ and call
 * setNeedsLayout, so the next layoutSubviews does one full reload. layingOut_ defers reloads
 * requested while geometry or cells are being built. A tap selects a row, a left swipe offers a
 * delete button, and a right swipe hides it.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/foundation/WeakCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ReadingOrder.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform {

namespace {
constexpr double kTitleInset = 15;
constexpr double kIndexStripWidth = 20;
constexpr double kIndexTitleHeight = 14;

// Runs the handler only when the recognizer's view is a TableView; the action receives the table
// through the recognizer instead of capturing it.
template <class Handler>
GestureRecognizer::Action forTable(Handler handler)
{
    return [handler](GestureRecognizer& recognizer) {
        if (auto table = std::dynamic_pointer_cast<TableView>(recognizer.view()))
            handler(*table, recognizer);
    };
}
} // namespace

// Default section header and footer heights are 22 and 22 in plain style, and 28 and 10 in grouped
// style.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style), sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 28),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 10)
{
    setBackgroundColor(style == TableViewStyle::Plain ? Color::white() : Color::rgb255(239, 239, 244));
    setAlwaysBounceVertical(true);
    auto tap = std::make_shared<TapGestureRecognizer>(
        forTable([](TableView& table, GestureRecognizer& r) { table.handleTap(r); }));
    // Views inside the cells still see their own touches.
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
    // Two swipe recognizers are added: a left swipe offers delete and a right swipe hides the
    // offer.
    for (bool left : {true, false}) {
        auto swipe = std::make_shared<SwipeGestureRecognizer>(
            forTable([left](TableView& table, GestureRecognizer& r) { table.handleSwipe(r, left); }));
        swipe->setDirection(left ? SwipeDirection::Left : SwipeDirection::Right);
        addGestureRecognizer(swipe);
    }
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    // The reload is deferred to the next layout so that several setters cost one reload.
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    // The delegate is also registered as the scroll view's delegate and is kept weakly here for
    // the table's own questions.
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    // A negative height becomes 0. This height is used for a row only when there is no delegate to
    // ask and no kept height.
    rowHeight_ = std::max(0.0, height);
    // Heights kept for their records may be this one: every row is asked again.
    measuredWidth_ = -1;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height)
{
    sectionHeaderHeight_ = std::max(0.0, height);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height)
{
    sectionFooterHeight_ = std::max(0.0, height);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    separatorStyle_ = style;
    // Cells already on screen are restyled now; new cells are styled as layoutVisible creates
    // them.
    for (auto& [indexPath, cell] : cells_)
        styleCell(*cell);
}

void TableView::setSeparatorColor(const Color& color)
{
    separatorColor_ = color;
    for (auto& [indexPath, cell] : cells_)
        styleCell(*cell);
}

void TableView::setSeparatorInset(const EdgeInsets& inset)
{
    separatorInset_ = inset;
    for (auto& [indexPath, cell] : cells_)
        styleCell(*cell);
}

void TableView::styleCell(TableViewCell& cell) const
{
    // Only the inset's left edge is passed to the cell.
    cell.setSeparator(separatorStyle_ == TableViewCellSeparatorStyle::SingleLine, separatorColor_,
                      separatorInset_.left);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (tableHeaderView_)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        Rect f = tableHeaderView_->frame();
        // The header spans the table's width and keeps its own height, which becomes the top of
        // the first section.
        tableHeaderView_->setFrame({0, 0, bounds().width, f.height});
        placeManaged(tableHeaderView_);
    }
    // While a reload is pending or layout is running, the geometry is rebuilt in the next layout
    // instead of now.
    if (needsReload_ || layingOut_) {
        setNeedsLayout();
        return;
    }
    rebuildGeometry();
    layoutVisible();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (tableFooterView_)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        Rect f = tableFooterView_->frame();
        // The footer is placed at the current content bottom; rebuildGeometry then moves it below
        // the last section.
        tableFooterView_->setFrame({0, contentSize().height, bounds().width, f.height});
        placeManaged(tableFooterView_);
    }
    if (needsReload_ || layingOut_) {
        setNeedsLayout();
        return;
    }
    rebuildGeometry();
    layoutVisible();
}

void TableView::registerCellFactory(const std::string& identifier, ReusePool<TableViewCell>::Factory factory)
{
    pool_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier)
{
    // A pooled cell is reset before it is returned; otherwise the registered factory makes one,
    // which may be null.
    if (auto cell = pool_.take(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    auto cell = pool_.make(identifier);
    // A cell from a factory (such as a layout) goes back to the pool it was asked from.
    if (cell)
        cell->reuseIdentifier_ = identifier;
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath&)
{
    if (auto cell = dequeueReusableCell(identifier))
        return cell;
    // This variant never returns null: it falls back to a default-style cell that carries the
    // identifier.
    return std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
}

void TableView::reloadData() { reloadNow(); }

void TableView::reloadNow()
{
    // A reload requested during layout is turned into a pending one.
    if (layingOut_) {
        needsReload_ = true;
        setNeedsLayout();
        return;
    }
    needsReload_ = false;
    // A strong reference keeps the table alive if a data source callback drops its last owner.
    auto keep = weak_from_this().lock();
    hideDeleteConfirmation();
    auto cells = std::move(cells_);
    // The map is cleared explicitly because a moved-from map is left unspecified.
    cells_.clear();
    for (auto& [indexPath, cell] : cells)
        recycle(cell);
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (auto& [section, view] : *views)
            view->removeFromSuperview();
        views->clear();
    }
    // A reload always clears the selection.
    selected_.reset();
    rebuildGeometry();

    auto ds = dataSource_.lock();
    auto titles = ds ? ds->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
    // The index strip is rebuilt only when the titles changed, or when titles exist but the strip
    // was never made.
    if (titles != indexTitles_ || (!titles.empty() && !indexStrip_)) {
        indexTitles_ = std::move(titles);
        if (indexStrip_)
            indexStrip_->removeFromSuperview();
        indexStrip_.reset();
        if (!indexTitles_.empty()) {
            indexStrip_ = std::make_shared<View>();
            for (std::size_t i = 0; i < indexTitles_.size(); ++i) {
                auto button = std::make_shared<Button>(
                    Rect{0, double(i) * kIndexTitleHeight, kIndexStripWidth, kIndexTitleHeight});
                button->setTitle(indexTitles_[i]);
                button->setTitleColor(tintColor());
                button->titleLabel()->setFont(Font::system(11));
                button->addAction(ControlEvent::TouchUpInside,
                                  weakCall(this, &TableView::scrollToSectionIndex, static_cast<int>(i)));
                indexStrip_->addSubview(button);
            }
            addSubview(indexStrip_);
        }
    }
    layoutVisible();
}

void TableView::rebuildGeometry()
{
    // The geometry is changed in place: a reload asked from a delegate's
    // answer in the middle of it waits for the next layout, as one asked while
    // cells are laid out does.
    const bool wasLayingOut = std::exchange(layingOut_, true);
    auto ds = dataSource_.lock();
    auto dg = delegate_.lock();
    const bool grouped = style_ == TableViewStyle::Grouped;
    // A non-negative answer is used as is. Otherwise the style's height is used in grouped style
    // or when the title is non-empty, else 0: a plain section with no title and a -1 answer gets
    // 0.
    auto automatic = [grouped](double asked, const std::string& title, double standard) {
        if (asked >= 0)
            return asked;
        return grouped || !title.empty() ? standard : 0.0;
    };

    // Heights already taken are kept for rows whose record is the one they were
    // taken for, at the same width: first at the same place (an appended page
    // leaves the rows above it where they were), else wherever the record was
    // (rows above were taken out or put in). The geometry is refreshed in place:
    // a row whose record and top are those of the last load is only read, so a
    // page appended to a long list writes its own rows, not the list's.
    const double width = bounds().width;
    // Widths must match exactly; any width change measures every row again.
    const bool sameWidth = width == measuredWidth_;
    // Where each record stood in the last load, read when first needed from the
    // rows not refreshed yet: a row refreshed before then gives the height it
    // has now, and a record of the last load overwritten by then (or in a row or
    // section since dropped) is measured again.
    std::unordered_map<const void*, double> heightOfRecord;
    bool heightsOfRecordsRead = false;
    // The map from record to old height is built on first use from sections_ as it stands then, so
    // rows already overwritten give their new heights.
    auto movedHeight = [&](const void* record) -> std::optional<double> {
        if (!heightsOfRecordsRead) {
            heightsOfRecordsRead = true;
            for (const auto& old : sections_)
                for (std::size_t i = 0; i < old.rowRecords.size(); ++i)
                    if (old.rowRecords[i])
                        heightOfRecord.emplace(old.rowRecords[i], old.rowHeights[i]);
        }
        auto found = heightOfRecord.find(record);
        return found != heightOfRecord.end() ? std::optional<double>(found->second) : std::nullopt;
    };

    // Counts the delegate height calls made during this rebuild.
    rowsMeasured_ = 0;
    int count = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // Rows and sections that go are dropped once every row is placed: a
    // record of theirs may have moved up, and is found there.
    if (static_cast<std::size_t>(count) > sections_.size())
        sections_.resize(static_cast<std::size_t>(count));
    std::vector<std::size_t> rowCounts(static_cast<std::size_t>(count));
    // The first section starts below the table header.
    double y = tableHeaderView_ ? tableHeaderView_->frame().height : 0;
    for (int s = 0; s < count; ++s) {
        auto& g = sections_[static_cast<std::size_t>(s)];
        g.top = y;
        g.headerTitle = ds->titleForHeaderInSection(*this, s);
        g.headerHeight = automatic(dg ? dg->heightForHeaderInSection(*this, s) : kAutomaticDimension, g.headerTitle,
                                   sectionHeaderHeight_);
        y += g.headerHeight;
        const auto rows = static_cast<std::size_t>(std::max(0, ds->numberOfRowsInSection(*this, s)));
        rowCounts[static_cast<std::size_t>(s)] = rows;
        // The section's old row count; rows past it have no previous record at the same place.
        const std::size_t had = g.rowTops.size();
        if (rows > had) {
            g.rowTops.resize(rows);
            g.rowHeights.resize(rows);
            g.rowRecords.resize(rows);
        }
        for (std::size_t r = 0; r < rows; ++r) {
            const IndexPath path{s, static_cast<int>(r)};
            const void* record = dg ? dg->recordForRowAtIndexPath(*this, path) : nullptr;
            // Fast path: the same record at the same index and width keeps its height, and only
            // its top moves. A null record is always measured.
            if (record && sameWidth && r < had && g.rowRecords[r] == record) {
                g.rowTops[r] = y;
                y += g.rowHeights[r];
                continue;
            }
            double h = rowHeight_;
            std::optional<double> kept;
            // Past the old end, with every row above still in its place, a row is
            // new (a page appended): it is measured without looking the record up.
            if (record && sameWidth && (r < had || heightsOfRecordsRead))
                kept = movedHeight(record);
            // The height comes from a kept height first, then from the delegate, then from
            // rowHeight_.
            if (kept) {
                h = *kept;
            } else if (dg) {
                h = dg->heightForRowAtIndexPath(*this, path);
                ++rowsMeasured_;
            }
            h = h >= 0 ? h : 0; // also turns a NaN into 0
            g.rowTops[r] = y;
            g.rowHeights[r] = h;
            g.rowRecords[r] = record;
            y += h;
        }
        g.footerTop = y;
        g.footerTitle = ds->titleForFooterInSection(*this, s);
        g.footerHeight = automatic(dg ? dg->heightForFooterInSection(*this, s) : kAutomaticDimension, g.footerTitle,
                                   sectionFooterHeight_);
        y += g.footerHeight;
    }
    // Surplus old rows are trimmed only now, so that movedHeight could still see their records.
    for (std::size_t s = 0; s < rowCounts.size(); ++s) {
        auto& g = sections_[s];
        g.rowTops.resize(rowCounts[s]);
        g.rowHeights.resize(rowCounts[s]);
        g.rowRecords.resize(rowCounts[s]);
    }
    sections_.resize(static_cast<std::size_t>(count));
    measuredWidth_ = width;
    layingOut_ = wasLayingOut;

    const double w = width;
    if (tableHeaderView_)
        tableHeaderView_->setFrame({0, 0, w, tableHeaderView_->frame().height});
    if (tableFooterView_) {
        double h = tableFooterView_->frame().height;
        // The footer goes below the last section, and the content height includes it.
        tableFooterView_->setFrame({0, y, w, h});
        y += h;
    }
    // The content width equals the bounds width; layoutSubviews compares the two to detect
    // resizing.
    setContentSize({w, y});
}

void TableView::layoutVisible()
{
    // Reentrant calls, such as a layout triggered while cells are being created, return here.
    if (layingOut_)
        return;
    auto keep = weak_from_this().lock();
    layingOut_ = true;
    const double w = bounds().width;
    // The visible rectangle is in content coordinates, starting at the scroll offset.
    const Rect visible{contentOffset().x, contentOffset().y, w, bounds().height};

    std::vector<IndexPath> wanted;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& g = sections_[s];
        // A section is skipped if it has no rows or lies entirely above or below the visible
        // rectangle.
        if (g.rowTops.empty() || g.footerTop <= visible.y || g.rowTops.front() >= visible.maxY())
            continue;
        // Finds the first row whose bottom is below visible.y; tops ascend and heights are
        // non-negative, so the predicate is partitioned. With tops 0, 44 and 88, heights of 44 and
        // visible.y 50, it finds row 1, because 88 is greater than 50.
        auto first = std::partition_point(g.rowTops.begin(), g.rowTops.end(), [&](const double& top) {
            std::size_t r = static_cast<std::size_t>(&top - g.rowTops.data());
            return top + g.rowHeights[r] <= visible.y;
        });
        for (std::size_t r = static_cast<std::size_t>(first - g.rowTops.begin());
             r < g.rowTops.size() && g.rowTops[r] < visible.maxY(); ++r)
            if (g.rowHeights[r] > 0)
                wanted.push_back({static_cast<int>(s), static_cast<int>(r)});
    }

    for (auto it = cells_.begin(); it != cells_.end();) {
        // wanted is built in ascending section and row order, which binary_search relies on.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = cells_.erase(it);
        recycle(cell);
    }

    auto ds = dataSource_.lock();
    for (const auto& ip : wanted) {
        const auto& g = sections_[static_cast<std::size_t>(ip.section)];
        Rect frame{0, g.rowTops[static_cast<std::size_t>(ip.row)], w, g.rowHeights[static_cast<std::size_t>(ip.row)]};
        // A row that already has a cell is only moved into its frame.
        if (auto it = cells_.find(ip); it != cells_.end()) {
            it->second->setFrame(frame);
            it->second->layoutIfNeeded();
            continue;
        }
        if (!ds)
            continue;
        auto cell = ds->cellForRowAtIndexPath(*this, ip);
        // A null cell from the data source is replaced by an empty cell, so the row still has a
        // cell.
        if (!cell)
            cell = std::make_shared<TableViewCell>();
        cells_[ip] = cell;
        cell->setFrame(frame);
        styleCell(*cell);
        // The selection state is reapplied because a reused cell may carry a stale one.
        cell->setSelected(selected_ == ip);
        placeManaged(cell);
        cell->layoutIfNeeded();
    }

    layoutSupplementary(headerViews_, true, visible);
    layoutSupplementary(footerViews_, false, visible);
    // The index strip is placed after the cells and views, and is brought to the front there.
    layoutIndexStrip();
    layingOut_ = false;
}

void TableView::layoutSupplementary(std::map<int, std::shared_ptr<View>>& views, bool header, const Rect& visible)
{
    const double w = bounds().width;
    auto rectOf = [&](const SectionGeometry& g) {
        return header ? Rect{0, g.top, w, g.headerHeight} : Rect{0, g.footerTop, w, g.footerHeight};
    };
    std::set<int> wanted;
    // Every section is tested; a header or footer gets a view only while its rectangle meets the
    // visible one.
    for (std::size_t s = 0; s < sections_.size(); ++s)
        if (rectOf(sections_[s]).intersects(visible))
            wanted.insert(static_cast<int>(s));
    for (auto it = views.begin(); it != views.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        it = views.erase(it);
    }
    auto dg = delegate_.lock();
    for (int s : wanted) {
        const auto& g = sections_[static_cast<std::size_t>(s)];
        Rect frame = rectOf(g);
        if (auto it = views.find(s); it != views.end()) {
            it->second->setFrame(frame);
            continue;
        }
        std::shared_ptr<View> view;
        if (dg)
            view = header ? dg->viewForHeaderInSection(*this, s) : dg->viewForFooterInSection(*this, s);
        const std::string& title = header ? g.headerTitle : g.footerTitle;
        // A title view is made only when the delegate supplies no view; a section with neither
        // gets nothing.
        if (!view && !title.empty())
            view = makeTitleView(title, header, frame);
        if (!view)
            continue;
        view->setFrame(frame);
        views[s] = view;
        placeManaged(view);
        view->layoutIfNeeded();
    }
}

std::shared_ptr<View> TableView::makeTitleView(const std::string& title, bool header, const Rect& frame) const
{
    auto view = std::make_shared<View>(frame);
    if (style_ == TableViewStyle::Plain)
        view->setBackgroundColor(Color::rgb255(247, 247, 247));
    // The label is inset on both sides: a frame 320 wide gives a label 290 wide at x 15.
    auto label = std::make_shared<Label>(Rect{kTitleInset, 0, std::max(0.0, frame.width - 2 * kTitleInset), frame.height});
    label->setText(title);
    label->setFont(header && style_ == TableViewStyle::Plain ? Font::boldSystem(14) : Font::system(13));
    label->setTextColor(style_ == TableViewStyle::Plain ? Color::black() : Color::rgb255(109, 109, 114));
    view->addSubview(label);
    return view;
}

void TableView::layoutIndexStrip()
{
    if (!indexStrip_)
        return;
    const EdgeInsets& inset = contentInset();
    double height = double(indexTitles_.size()) * kIndexTitleHeight;
    double free = bounds().height - inset.top - inset.bottom;
    // The strip is pinned to the right edge and centred in the area inside the insets; it follows
    // contentOffset, so it stays on screen. With 5 titles it is 70 tall, so free space of 400 puts
    // its top 165 below offset plus inset.
    indexStrip_->setFrame({bounds().width - kIndexStripWidth, contentOffset().y + inset.top + (free - height) / 2,
                           kIndexStripWidth, height});
    // The strip is raised above the cells and views inserted during this layout.
    bringSubviewToFront(indexStrip_);
}

bool TableView::isManaged(const View* view) const
{
    // The null check stops a null view from matching an absent header or footer.
    if (view == tableHeaderView_.get() || view == tableFooterView_.get())
        return view != nullptr;
    for (const auto& [ip, cell] : cells_)
        if (cell.get() == view)
            return true;
    for (const auto* views : {&headerViews_, &footerViews_})
        for (const auto& [s, v] : *views)
            if (v.get() == view)
                return true;
    return false;
}

void TableView::placeManaged(const std::shared_ptr<View>& view)
{
    // The view is inserted among the views this table manages, which isManaged tells apart from
    // its other subviews.
    ReadingOrder::insert(*this, view, [this](const View& v) { return isManaged(&v); });
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell)
{
    // Recycling the cell that shows a delete button hides that button first.
    if (deleteConfirmationCell_.lock() == cell)
        hideDeleteConfirmation();
    cell->removeFromSuperview();
    // The cell is pooled under its own reuse identifier for dequeueReusableCell.
    pool_.put(cell->reuseIdentifier(), cell);
}

void TableView::layoutSubviews()
{
    if (needsReload_) {
        reloadNow();
        return;
    }
    // A width change rebuilds the geometry, since kept heights are tied to the width.
    if (contentSize().width != bounds().width)
        rebuildGeometry();
    layoutVisible();
}

void TableView::contentOffsetDidChange()
{
    if (needsReload_)
        reloadNow();
    else
        layoutVisible();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    auto ds = dataSource_.lock();
    std::set<IndexPath> gone(indexPaths.begin(), indexPaths.end());
    // The incremental path needs each section's new row count to equal the old count minus the
    // rows deleted from it: 5 rows with 2 deleted must now report 3. Any mismatch, or a pending
    // reload, falls back to a full reload.
    bool consistent = ds && !needsReload_ && !layingOut_
                      && std::all_of(gone.begin(), gone.end(), [this](const IndexPath& ip) { return isValid(ip); })
                      && ds->numberOfSectionsInTableView(*this) == numberOfSections();
    for (int s = 0; consistent && s < numberOfSections(); ++s) {
        auto removed = std::count_if(gone.begin(), gone.end(), [s](const IndexPath& ip) { return ip.section == s; });
        consistent = ds->numberOfRowsInSection(*this, s) == numberOfRowsInSection(s) - removed;
    }
    if (!consistent) {
        reloadNow();
        return;
    }
    auto keep = weak_from_this().lock();
    hideDeleteConfirmation();
    // Maps a surviving path to its new row: deleting rows 1 and 3 moves row 4 to row 2, and a
    // deleted path gives nullopt.
    auto moved = [&gone](const IndexPath& ip) -> std::optional<IndexPath> {
        if (gone.count(ip))
            return std::nullopt;
        auto above = std::count_if(gone.begin(), gone.end(), [&ip](const IndexPath& g) {
            return g.section == ip.section && g.row < ip.row;
        });
        return IndexPath{ip.section, ip.row - static_cast<int>(above)};
    };
    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells;
    for (auto& [ip, cell] : cells_) {
        if (auto to = moved(ip))
            cells[*to] = cell;
        else
            recycle(cell);
    }
    cells_ = std::move(cells);
    // A deleted selected row clears the selection; otherwise the selection shifts with its row.
    if (selected_)
        selected_ = moved(*selected_);
    // Moved rows whose records match keep their measured heights through movedHeight.
    rebuildGeometry();
    layoutVisible();
}

int TableView::numberOfSections() const { return static_cast<int>(sections_.size()); }

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowTops.size());
}

bool TableView::isValid(const IndexPath& ip) const
{
    // An invalid section counts 0 rows, so no row in it is valid.
    return ip.row >= 0 && ip.row < numberOfRowsInSection(ip.section);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const
{
    if (!isValid(ip))
        return {};
    const auto& g = sections_[static_cast<std::size_t>(ip.section)];
    auto r = static_cast<std::size_t>(ip.row);
    return {0, g.rowTops[r], bounds().width, g.rowHeights[r]};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const
{
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& g = sections_[s];
        // Only sections whose rows span point.y are searched.
        if (g.rowTops.empty() || point.y < g.rowTops.front() || point.y >= g.footerTop)
            continue;
        auto after = std::upper_bound(g.rowTops.begin(), g.rowTops.end(), point.y);
        // upper_bound finds the first top above point.y; r is at least 0 because point.y is at or
        // below the first row's top.
        auto r = static_cast<std::size_t>(after - g.rowTops.begin()) - 1;
        // Zero-height rows share their top with the next row; take the one that has height.
        if (point.y < g.rowTops[r] + g.rowHeights[r])
            return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (const auto& [ip, c] : cells_)
        if (c.get() == &cell)
            return ip;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [ip, cell] : cells_)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (const auto& [ip, cell] : cells_)
        paths.push_back(ip);
    return paths;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    if (needsReload_)
        reloadNow();
    if (!isValid(indexPath))
        return;
    Rect row = rectForRowAtIndexPath(indexPath);
    const EdgeInsets& inset = contentInset();
    const double shown = bounds().height - inset.top - inset.bottom;
    const double top = contentOffset().y + inset.top;
    if (position == TableViewScrollPosition::None) {
        // With None, the table scrolls only when the row is not fully shown, and then to the
        // nearer edge.
        if (row.y >= top && row.maxY() <= top + shown)
            return;
        position = row.y < top ? TableViewScrollPosition::Top : TableViewScrollPosition::Bottom;
    }
    double y = 0;
    switch (position) {
    case TableViewScrollPosition::Top: y = row.y - inset.top; break;
    case TableViewScrollPosition::Middle: y = row.midY() - shown / 2 - inset.top; break;
    default: y = row.maxY() - shown - inset.top; break;
    }
    // The offset is clamped to the scroll limits, so the first or last rows may not reach the
    // requested position.
    y = std::clamp(y, minimumOffset().y, maximumOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position)
{
    if (needsReload_)
        reloadNow();
    if (!isValid(indexPath))
        return;
    // Only one row is selected at a time.
    if (selected_ && *selected_ != indexPath)
        deselectRowAtIndexPath(*selected_, animated);
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    // Requests for any row other than the selected one are ignored.
    if (selected_ != indexPath)
        return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::scrollToSectionIndex(int index)
{
    auto ds = dataSource_.lock();
    if (!ds || index < 0 || index >= static_cast<int>(indexTitles_.size()))
        return;
    int section = ds->sectionForSectionIndexTitle(*this, indexTitles_[static_cast<std::size_t>(index)], index);
    if (section < 0 || section >= numberOfSections())
        return;
    // The section's top, header included, is placed just below the top inset.
    double y = sections_[static_cast<std::size_t>(section)].top - contentInset().top;
    setContentOffset({contentOffset().x, std::clamp(y, minimumOffset().y, maximumOffset().y)});
}

void TableView::handleTap(GestureRecognizer& recognizer)
{
    auto keep = weak_from_this().lock();
    // A tap while a delete button shows only puts the row back.
    if (deleteConfirmationCell_.lock()) {
        hideDeleteConfirmation();
        return;
    }
    if (!allowsSelection_)
        return;
    auto ip = indexPathForRowAtPoint(recognizer.locationInView(this));
    if (!ip)
        return;
    auto dg = delegate_.lock();
    // The delegate is told of the deselection before the selection.
    if (selected_ && *selected_ != *ip) {
        IndexPath old = *selected_;
        deselectRowAtIndexPath(old, false);
        if (dg)
            dg->didDeselectRowAtIndexPath(*this, old);
    }
    // Tapping the selected row again still calls didSelectRowAtIndexPath.
    selected_ = ip;
    if (auto cell = cellForRowAtIndexPath(*ip))
        cell->setSelected(true);
    if (dg)
        dg->didSelectRowAtIndexPath(*this, *ip);
}

void TableView::handleSwipe(GestureRecognizer& recognizer, bool left)
{
    if (!left) {
        hideDeleteConfirmation();
        return;
    }
    auto ip = indexPathForRowAtPoint(recognizer.locationInView(this));
    auto ds = dataSource_.lock();
    // The data source must allow editing, and the delegate, if present, must ask for the Delete
    // style.
    if (!ip || !ds || !ds->canEditRowAtIndexPath(*this, *ip))
        return;
    auto dg = delegate_.lock();
    if (dg && dg->editingStyleForRowAtIndexPath(*this, *ip) != TableViewCellEditingStyle::Delete)
        return;
    auto cell = cellForRowAtIndexPath(*ip);
    // Only a row that has a cell on screen can show the button.
    if (!cell)
        return;
    hideDeleteConfirmation();
    std::string title = dg ? dg->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, *ip)
                           : kDeleteConfirmationTitle;
    std::weak_ptr<View> weakSelf = weak_from_this();
    std::weak_ptr<TableViewCell> weakCell = cell;
    // The callback holds weak references and looks up the cell's index path when tapped, since
    // rows may have moved in between.
    cell->showDeleteConfirmation(title, [weakSelf, weakCell] {
        auto table = std::static_pointer_cast<TableView>(weakSelf.lock());
        auto cell = weakCell.lock();
        if (!table || !cell)
            return;
        auto ip = table->indexPathForCell(*cell);
        table->hideDeleteConfirmation();
        if (!ip)
            return;
        if (auto ds = table->dataSource())
            ds->commitEditingStyle(*table, TableViewCellEditingStyle::Delete, *ip);
    });
    // Recorded so that a tap, a recycle or a reload can hide the button.
    deleteConfirmationCell_ = cell;
}

void TableView::hideDeleteConfirmation()
{
    if (auto cell = deleteConfirmationCell_.lock())
        cell->hideDeleteConfirmation();
    // The reference is cleared even if the cell is already gone.
    deleteConfirmationCell_.reset();
}

} // namespace platform
