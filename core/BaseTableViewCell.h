#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

// Base of table cells that build their own views: the views go up in
// configureSubviews, which runs once the cell is made and owned, so they may
// refer back to the cell. Make such a cell through create().
class BaseTableViewCell : public platform::TableViewCell {
public:
    using platform::TableViewCell::TableViewCell;
    std::string className() const override { return "BaseTableViewCell"; }

    template <class Cell>
    static std::shared_ptr<Cell> create(platform::TableViewCellStyle style = platform::TableViewCellStyle::Default,
                                        std::string reuseIdentifier = {})
    {
        auto cell = std::make_shared<Cell>(style, std::move(reuseIdentifier));
        cell->configureSubviews();
        return cell;
    }

    // Builds the cell's views; the base has none.
    virtual void configureSubviews() {}
};
