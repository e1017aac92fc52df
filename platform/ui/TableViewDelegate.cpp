/*
 * Default delegate answers, each taken from the table: the row height from rowHeight(), the row
 * record from setRowRecords, automatic header and footer heights, and the standard delete title.
 */
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/TableView.h"

namespace platform {

double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.rowHeight();
}

const void* TableViewDelegate::recordForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    return tableView.rowRecord(indexPath);
}

double TableViewDelegate::heightForHeaderInSection(TableView&, int) { return TableView::kAutomaticDimension; }

double TableViewDelegate::heightForFooterInSection(TableView&, int) { return TableView::kAutomaticDimension; }

std::string TableViewDelegate::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&)
{
    return TableView::kDeleteConfirmationTitle;
}

} // namespace platform
