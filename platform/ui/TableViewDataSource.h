#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

class TableView;

// What a table asks of the object that holds its rows. Rows and cells must be
// answered; everything else has a default.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView& tableView)
    {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // Usually a cell from TableView::dequeueReusableCell, filled for the row.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;

    // An empty title shows no title.
    virtual std::string titleForHeaderInSection(TableView& tableView, int section)
    {
        (void)tableView;
        (void)section;
        return {};
    }
    virtual std::string titleForFooterInSection(TableView& tableView, int section)
    {
        (void)tableView;
        (void)section;
        return {};
    }

    // The titles of the index strip at the right edge; none shows no strip.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView& tableView)
    {
        (void)tableView;
        return {};
    }
    // The section that a tap on an index title scrolls to.
    virtual int sectionForSectionIndexTitle(TableView& tableView, const std::string& title, int index)
    {
        (void)tableView;
        (void)title;
        return index;
    }

    // Rows that answer true can be swiped to the left to show a delete button;
    // tapping it calls commitEditingStyle, which removes the row from the data
    // and then calls TableView::deleteRowsAtIndexPaths.
    virtual bool canEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)style;
        (void)indexPath;
    }
};

} // namespace platform
