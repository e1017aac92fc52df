#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {

class Button;
class GestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine };

// A vertical list of rows in sections, with section headers and footers, a
// header and footer view for the whole table, an index strip, selection and
// swipe-to-delete.
//
// Cells: only the rows that are on screen have cells, which are subviews of the
// table in the order of their rows (so hit-testing and screen dumps find them);
// a cell that scrolls away goes back to the reuse pool of its identifier. The
// data source gets cells with dequeueReusableCell().
//
// Heights: all rows' heights are asked when the data is (re)loaded, except
// those of rows whose delegate names their record (recordForRowAtIndexPath;
// by default the record that setRowRecords names, as a paged list installed on
// the table does) and whose record and the table's width are what they were
// when their height was last asked: an appended page costs its own rows, not
// the list. A header or
// footer of kAutomaticDimension height is sectionHeaderHeight() /
// sectionFooterHeight() high when the section has a title, or always in the
// grouped style, and absent otherwise. Section headers scroll with their rows.
//
// Loading: the rows are loaded at the first layout, and again by reloadData(),
// which asks the data source at once and lays out the cells on screen.
class TableView : public ScrollView {
public:
    static constexpr double kAutomaticDimension = -1;
    // The title of the swipe-to-delete button unless the delegate names another.
    static constexpr const char* kDeleteConfirmationTitle = "删除";

    explicit TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "TableView"; }

    TableViewStyle style() const { return style_; }

    // Both are held weakly; the delegate is also the scroll view delegate.
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    // Only the left inset applies: separators run to the right edge.
    const EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);

    // Views above the first and below the last section, as high as their frames, as wide as the table.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // Cells for reuse: a waiting cell of the identifier, reset; else a new one from
    // the class or factory registered for it; else null, or, from the form with an
    // index path, a new Default-style cell.
    template <class Cell>
    void registerClass(const std::string& identifier)
    {
        pool_.registerFactory(identifier, [identifier] {
            return std::make_shared<Cell>(TableViewCellStyle::Default, identifier);
        });
    }
    void registerCellFactory(const std::string& identifier, ReusePool<TableViewCell>::Factory factory);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);

    // Names the record each row shows for a delegate that names none of its own
    // (the default of TableViewDelegate::recordForRowAtIndexPath asks here);
    // unset, no row is named.
    using RowRecords = std::function<const void*(const IndexPath&)>;
    void setRowRecords(RowRecords rowRecords) { rowRecords_ = std::move(rowRecords); }
    const void* rowRecord(const IndexPath& indexPath) const { return rowRecords_ ? rowRecords_(indexPath) : nullptr; }
    // How many rows' heights the last load asked the delegate for.
    std::size_t rowsMeasuredAtLastLoad() const { return rowsMeasured_; }

    void reloadData();
    // The data source has removed these rows already; the rows below move up. When
    // the data source's counts do not match the deletion the table reloads instead.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // The cell of a row on screen; null for a row that is not.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection in code, which does not tell the delegate.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // The index strip: its titles and the scroll that a tap on one of them makes.
    const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }
    void scrollToSectionIndex(int index);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    struct SectionGeometry {
        double top = 0;
        double headerHeight = 0;
        std::string headerTitle;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        // Each row's record as its delegate named it when its height was taken (null: none).
        std::vector<const void*> rowRecords;
        double footerTop = 0;
        double footerHeight = 0;
        std::string footerTitle;
    };

    void reloadNow();
    void rebuildGeometry();
    void layoutVisible();
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void placeManaged(const std::shared_ptr<View>& view);
    bool isManaged(const View* view) const;
    std::shared_ptr<View> makeTitleView(const std::string& title, bool header, const Rect& frame) const;
    void layoutSupplementary(std::map<int, std::shared_ptr<View>>& views, bool header, const Rect& visible);
    void layoutIndexStrip();
    bool isValid(const IndexPath& indexPath) const;
    void handleTap(GestureRecognizer& recognizer);
    void handleSwipe(GestureRecognizer& recognizer, bool left);
    void hideDeleteConfirmation();
    void styleCell(TableViewCell& cell) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = TableViewCell::kDefaultHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::white(0.78);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    bool allowsSelection_ = true;

    bool needsReload_ = true;
    // Set while cells are asked for, so that a data source that reloads from
    // inside cellForRowAtIndexPath defers the reload instead of re-entering it.
    bool layingOut_ = false;
    // Refreshed in place at each load (rebuildGeometry).
    std::vector<SectionGeometry> sections_;
    // The width the rows' heights were taken at.
    double measuredWidth_ = -1;
    std::size_t rowsMeasured_ = 0;
    RowRecords rowRecords_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells_;
    std::map<int, std::shared_ptr<View>> headerViews_;
    std::map<int, std::shared_ptr<View>> footerViews_;
    ReusePool<TableViewCell> pool_;
    std::optional<IndexPath> selected_;
    std::weak_ptr<TableViewCell> deleteConfirmationCell_;
    std::vector<std::string> indexTitles_;
    std::shared_ptr<View> indexStrip_;
};

} // namespace platform
