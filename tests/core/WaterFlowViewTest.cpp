/*
 * Tests WaterFlowView, which spreads a data source's cells over one table per column and lays them
 * out with heights from the delegate. The Cells helper plays both roles, with adjustable counts
 * and heights, and records selections. The tests check how cells are dealt to the columns, the
 * empty cases, and the cells' sizes and places. They also check how a selection is mapped back and
 * how the column tables follow the outer scroll.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/WaterFlowView.h"
#include "core/WaterFlowViewCell.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/TableView.h"

using namespace platform;

namespace {

// Cells of 100 + 10 x (cell number) points, recording the places selected.
struct Cells : WaterFlowViewDataSource, WaterFlowViewDelegate {
    int columns = 3;
    int total = 7;
    std::vector<::IndexPath> selected;

    int numberOfColumsInWaterFlowView(WaterFlowView&) override { return columns; }
    int numberOfAllWaterFlowView(WaterFlowView&) override { return total; }
    std::shared_ptr<View> waterFlowViewCellForRowAtIndexPath(WaterFlowView&, const ::IndexPath&) override
    {
        // Each call makes a new cell.
        return std::make_shared<WaterFlowViewCell>("cell");
    }
    void waterFlowViewRelayoutCellSubview(WaterFlowView& view, View& cell, const ::IndexPath& place) override
    {
        // Writes the cell's place and the view's column count into the cell, where the test later
        // reads them back.
        auto& flowCell = dynamic_cast<WaterFlowViewCell&>(cell);
        flowCell.indexPath = place;
        flowCell.columnCount = view.columnCount();
    }
    double waterFlowViewHeightForRowAtIndexPath(WaterFlowView&, const ::IndexPath& place) override
    {
        // The cell number is row x columns + column, so row 1 of column 2 with 3 columns is cell
        // 5, at 150 points.
        return 100 + 10 * (place.row * columns + place.column);
    }
    void waterFlowViewDidSelectRowAtIndexPath(WaterFlowView&, const ::IndexPath& place) override
    {
        selected.push_back(place);
    }
};

} // namespace

TEST(WaterFlowViewTest, DealsCellsOverTheColumnsInTurn)
{
    struct Case {
        int columns, total;
        std::vector<int> rows;
    } cases[] = {{3, 7, {3, 2, 2}}, {3, 2, {1, 1, 0}}, {1, 4, {4}}, {2, 6, {3, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " cells in " + std::to_string(c.columns) + " columns");
        auto cells = std::make_shared<Cells>();
        cells->columns = c.columns;
        cells->total = c.total;
        auto view = std::make_shared<WaterFlowView>(Rect{0, 0, 300, 400});
        view->setWaterFlowViewDataSource(cells);
        view->setWaterFlowViewDelegate(cells);
        view->reloadData();
        ASSERT_EQ(view->columnTables().size(), c.rows.size());
        for (int column = 0; column < c.columns; ++column) {
            EXPECT_EQ(view->numberOfRowsInColumn(column), c.rows[column]);
            EXPECT_EQ(view->columnTables()[column]->numberOfRowsInSection(0), c.rows[column]);
            // Each table is an equal vertical strip; with 3 columns in a 300-point view, column 1
            // sits at x 100 and is 100 wide.
            EXPECT_EQ(view->columnTables()[column]->frame(), (Rect{column * 300.0 / c.columns, 0, 300.0 / c.columns, 400}));
        }
    }
}

TEST(WaterFlowViewTest, ZeroColumnsOrCellsMakeNoTables)
{
    // Zero or negative column counts and zero cells all give no tables.
    for (auto [columns, total] : {std::pair{0, 5}, {3, 0}, {0, 0}, {-2, 5}}) {
        auto cells = std::make_shared<Cells>();
        cells->columns = columns;
        cells->total = total;
        auto view = std::make_shared<WaterFlowView>(Rect{0, 0, 300, 400});
        view->setWaterFlowViewDataSource(cells);
        // Only the data source is set; these checks need no delegate.
        view->reloadData();
        view->layoutSubviews();
        EXPECT_TRUE(view->columnTables().empty());
        EXPECT_EQ(view->numberOfRowsInColumn(0), 0);
        EXPECT_EQ(view->contentSize().height, 401) << "short content still scrolls by a point";
        EXPECT_FALSE(view->loadingIndicator());
    }
}

TEST(WaterFlowViewTest, CellsTakeTheColumnWidthAndTheirHeights)
{
    auto cells = std::make_shared<Cells>();
    auto view = std::make_shared<WaterFlowView>(Rect{0, 0, 300, 200});
    view->setWaterFlowViewDataSource(cells);
    view->setWaterFlowViewDelegate(cells);
    // Before the first reload the view shows a running loading indicator; after a reload with no
    // cells it has none.
    ASSERT_TRUE(view->loadingIndicator() && view->loadingIndicator()->isAnimating());
    view->reloadData();
    // Column 0 holds cells 0, 3 and 6: 100 + 130 + 160 points.
    EXPECT_EQ(view->contentSize().height, 390);

    auto table = view->columnTables()[2];
    table->layoutIfNeeded();
    // Row 1 of column 2's table is place {1, 2}, which is cell 5: 100 wide (the column width) and
    // 150 high.
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    auto flowCell =
        std::dynamic_pointer_cast<WaterFlowViewCell>(cell->contentView()->viewWithTag(WaterFlowView::kCellViewTag));
    ASSERT_TRUE(flowCell);
    EXPECT_EQ(flowCell->frame(), (Rect{0, 0, 100, 150}));
    EXPECT_EQ(flowCell->indexPath, (::IndexPath{1, 2}));
    EXPECT_EQ(flowCell->columnCount, 3);

    // The view turns the table's row back into the flow place before telling the delegate.
    view->didSelectRowAtIndexPath(*table, {0, 1});
    ASSERT_EQ(cells->selected.size(), 1u);
    EXPECT_EQ(cells->selected[0], (::IndexPath{1, 2}));

    // The columns follow the outer view's scroll.
    view->setContentOffset({0, 120});
    view->layoutIfNeeded();
    // The columns stay over the visible area and scroll inside it: both the table's y and its own
    // offset follow the 120.
    EXPECT_EQ(table->frame().y, 120);
    EXPECT_EQ(table->contentOffset().y, 120);
}
