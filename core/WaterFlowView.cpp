/*
 * Lays out a waterfall of cells as side-by-side column tables inside one scroll view. Each column
 * table's callbacks are answered here: the table's tag gives the column and the table row gives
 * the row, and the question is then passed to the outer data source or delegate. reloadData
 * removes the spinner, builds the tables on first use and sizes the content to the tallest column.
 * layoutSubviews runs after every offset change; it moves each table to the visible band and
 * copies the offset into it.
 */
#include "core/WaterFlowView.h"

#include <algorithm>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/TableView.h"

using platform::Rect;

WaterFlowView::WaterFlowView(const Rect& frame)
    : platform::ScrollView(frame),
      loadingIndicator_(std::make_shared<platform::ActivityIndicator>(platform::ActivityIndicatorStyle::Gray))
{
    loadingIndicator_->setFrame({0, 0, 20, 20});
    // Centres the 20-point spinner in the frame's size: a 320 by 480 frame puts its centre at 160,
    // 240.
    loadingIndicator_->setCenter({frame.width / 2, frame.height / 2});
    loadingIndicator_->startAnimating();
    addSubview(loadingIndicator_);
    // The content is one point taller than the frame, so the view scrolls even before any data
    // arrives.
    setContentSize({frame.width, frame.height + 1});
}

void WaterFlowView::relayoutDisplaySubviews()
{
    auto dataSource = dataSource_.lock();
    if (!dataSource)
        return;
    columnCount_ = dataSource->numberOfColumsInWaterFlowView(*this);
    cellsTotal_ = dataSource->numberOfAllWaterFlowView(*this);
    // With no columns or no cells there is nothing to lay out, and cellWidth_ keeps its last
    // value.
    if (columnCount_ <= 0 || cellsTotal_ <= 0)
        return;
    // Recomputed on every pass, while tables made earlier keep their first frames: 320 points over
    // 2 columns gives 160.
    cellWidth_ = bounds().width / columnCount_;
    // Tables are made only once; a later change in the column count neither adds nor removes any.
    if (!tables_.empty())
        return;
    // shared_from_this needs this view to be owned by a shared_ptr by the time this runs.
    auto self = std::static_pointer_cast<WaterFlowView>(shared_from_this());
    for (int column = 0; column < columnCount_; ++column) {
        auto table = std::make_shared<platform::TableView>(
            Rect{column * cellWidth_, 0, cellWidth_, bounds().height}, platform::TableViewStyle::Plain);
        table->setTag(kFirstColumnTag + column);
        table->setShowsVerticalScrollIndicator(false);
        // The columns never scroll by themselves; layoutSubviews drives their offsets.
        table->setScrollEnabled(false);
        table->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
        table->setBackgroundColor(platform::Color::clear());
        table->setDataSource(self);
        table->setDelegate(self);
        addSubview(table);
        tables_.push_back(table);
    }
}

int WaterFlowView::numberOfRowsInColumn(int column) const
{
    // This also covers a column past the last cell, such as column 3 when there are 2 cells.
    if (columnCount_ <= 0 || cellsTotal_ < column + 1)
        return 0;
    // A column holds cells column, column + columns, and so on. With 7 cells over 3 columns,
    // column 0 gets (7-0-1)/3+1 = 3 rows, column 1 gets (7-1-1)/3+1 = 2 and column 2 gets
    // (7-2-1)/3+1 = 2, which makes 7.
    return (cellsTotal_ - column - 1) / columnCount_ + 1;
}

void WaterFlowView::reloadData()
{
    // The spinner is removed on the first reload only; later reloads find it already reset.
    if (loadingIndicator_) {
        loadingIndicator_->stopAnimating();
        loadingIndicator_->removeFromSuperview();
        loadingIndicator_.reset();
    }
    relayoutDisplaySubviews();
    double height = 0;
    for (const auto& table : tables_) {
        table->reloadData();
        height = std::max(height, table->contentSize().height);
    }
    // Content shorter than the view is raised to one point past it, so the outer view still
    // scrolls.
    if (height < bounds().height)
        height = bounds().height + 1;
    setContentSize({contentSize().width, height});
}

void WaterFlowView::layoutSubviews()
{
    relayoutDisplaySubviews();
    // Each table sits at the top of the visible band and takes the same offset, so it draws only
    // the rows behind that band. Meanwhile the outer content height lets the whole view scroll.
    platform::Point offset = contentOffset();
    for (const auto& table : tables_) {
        Rect frame = table->frame();
        table->setFrame({frame.x, offset.y, frame.width, frame.height});
        table->setContentOffset(offset);
    }
}

void WaterFlowView::contentOffsetDidChange()
{
    // Every scroll step runs layoutSubviews again, so the columns follow.
    setNeedsLayout();
}

::IndexPath WaterFlowView::placeOf(const platform::TableView& tableView, const platform::IndexPath& indexPath) const
{
    // The row stays the same and the column comes from the tag: a table tagged 1002 is column 2.
    return {indexPath.row, tableView.tag() - kFirstColumnTag};
}

int WaterFlowView::numberOfRowsInSection(platform::TableView& tableView, int)
{
    return numberOfRowsInColumn(tableView.tag() - kFirstColumnTag);
}

std::shared_ptr<platform::TableViewCell> WaterFlowView::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                              const platform::IndexPath& indexPath)
{
    ::IndexPath place = placeOf(tableView, indexPath);
    auto dataSource = dataSource_.lock();
    // Reuse identifiers differ per column, such as "cell0" and "cell1".
    std::string identifier = "cell" + std::to_string(place.column);
    auto cell = tableView.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(platform::Color::clear());
        // The data source's view is made only with a new cell. A reused cell keeps the view it got
        // then, which is found again by kCellViewTag.
        if (auto view = dataSource ? dataSource->waterFlowViewCellForRowAtIndexPath(*this, place) : nullptr) {
            view->setTag(kCellViewTag);
            cell->contentView()->addSubview(view);
        }
    }
    auto view = cell->contentView()->viewWithTag(kCellViewTag);
    if (view && dataSource) {
        // Runs for new and reused cells alike: the view takes the column width and the delegate's
        // row height before the data source fills it.
        view->setFrame({0, 0, cellWidth_, heightForRowAtIndexPath(tableView, indexPath)});
        dataSource->waterFlowViewRelayoutCellSubview(*this, *view, place);
    }
    return cell;
}

double WaterFlowView::heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    auto delegate = delegate_.lock();
    // Without a delegate, every row has the table's default row height.
    return delegate ? delegate->waterFlowViewHeightForRowAtIndexPath(*this, placeOf(tableView, indexPath))
                    : tableView.rowHeight();
}

void WaterFlowView::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    // A selection is reported only while the delegate is still alive.
    if (auto delegate = delegate_.lock())
        delegate->waterFlowViewDidSelectRowAtIndexPath(*this, placeOf(tableView, indexPath));
}
