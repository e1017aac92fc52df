#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

// Base of the app's collection cells: a cell builds its views in
// configureSubviews, which runs once the cell is made and owned, so the views
// may refer back to the cell. Register such a cell with a collection view
// through a factory that calls create().
class BaseCollectionViewCell : public platform::CollectionViewCell {
public:
    using platform::CollectionViewCell::CollectionViewCell;
    std::string className() const override { return "BaseCollectionViewCell"; }

    template <class Cell>
    static std::shared_ptr<Cell> create(const platform::Rect& frame = {})
    {
        auto cell = std::make_shared<Cell>(frame);
        cell->configureSubviews();
        return cell;
    }

    // Builds the cell's views; the base has none.
    virtual void configureSubviews() {}
};
