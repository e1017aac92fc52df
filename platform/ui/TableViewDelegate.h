#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

class TableView;
class View;

// What a table tells and asks the object that handles its rows. The table's
// delegate is also its scroll view delegate. Heights default to the table's own
// (rowHeight(); kAutomaticDimension for headers and footers, see TableView).
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // The record a row shows, when its height follows from that record and the
    // table's width alone: a row whose record is the one it had when its height
    // was last asked, in a table as wide as then, keeps that height without being
    // asked again (a record changed in place is not a new one). Null asks the
    // row's height at every load. The default is the record the table's
    // setRowRecords names (a paged list installed on the table names its rows),
    // else null.
    virtual const void* recordForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView& tableView, int section);
    virtual double heightForFooterInSection(TableView& tableView, int section);
    // Views for sections with a height; null shows the section's title, if any.
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, int section)
    {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, int section)
    {
        (void)tableView;
        (void)section;
        return nullptr;
    }

    // A tap on a row selects it and reports it here, after the row before it was deselected.
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }

    // Swipe-to-delete of the rows the data source lets edit.
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath);
};

} // namespace platform
