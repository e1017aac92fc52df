#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/WaterFlowViewDataSource.h"
#include "core/WaterFlowViewDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class ActivityIndicator;
class TableView;
} // namespace platform

// A scroll view of several columns of cells of different heights. The cells
// are dealt over the columns in turn (cell n goes to column n mod columns, row
// n div columns); each column is a table that does not scroll by itself but
// follows the outer view's offset, so it draws only the rows in sight.
class WaterFlowView : public platform::ScrollView,
                      public platform::TableViewDataSource,
                      public platform::TableViewDelegate {
public:
    // The first column table's tag; column c has kFirstColumnTag + c.
    static constexpr int kFirstColumnTag = 1000;
    // The tag of the data source's view inside a column cell.
    static constexpr int kCellViewTag = 10000;

    explicit WaterFlowView(const platform::Rect& frame);
    std::string className() const override { return "WaterFlowView"; }

    // Neither is owned.
    void setWaterFlowViewDataSource(std::weak_ptr<WaterFlowViewDataSource> dataSource)
    {
        dataSource_ = std::move(dataSource);
    }
    void setWaterFlowViewDelegate(std::weak_ptr<WaterFlowViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int columnCount() const { return columnCount_; }
    int cellsTotal() const { return cellsTotal_; }
    double cellWidth() const { return cellWidth_; }
    const std::vector<std::shared_ptr<platform::TableView>>& columnTables() const { return tables_; }
    // The loading spinner, shown until the first reload.
    const std::shared_ptr<platform::ActivityIndicator>& loadingIndicator() const { return loadingIndicator_; }

    // Asks the data source again, reloads every column and sizes the content to
    // the tallest column (always a point taller than the view, so it scrolls).
    void reloadData();
    void layoutSubviews() override;
    // Reads the counts from the data source; the first time there are columns
    // and cells, makes one table per column.
    void relayoutDisplaySubviews();
    // Rows of a column: none with no columns or fewer cells than the column's number.
    int numberOfRowsInColumn(int column) const;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

protected:
    void contentOffsetDidChange() override;

private:
    ::IndexPath placeOf(const platform::TableView& tableView, const platform::IndexPath& indexPath) const;

    std::weak_ptr<WaterFlowViewDataSource> dataSource_;
    std::weak_ptr<WaterFlowViewDelegate> delegate_;
    int columnCount_ = 0;
    int cellsTotal_ = 0;
    double cellWidth_ = 0;
    std::shared_ptr<platform::ActivityIndicator> loadingIndicator_;
    std::vector<std::shared_ptr<platform::TableView>> tables_;
};
