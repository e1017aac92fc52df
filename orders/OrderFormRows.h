#pragma once

#include <memory>

#include "platform/ui/TableView.h"

// How the order screens register their row classes and take a row back.
namespace OrderFormRows {

// Registers a row class under its reuse identifier; a class with a create()
// of its own is made through it.
template <class Cell>
void registerRow(platform::TableView& table)
{
    table.registerCellFactory(Cell::kReuseIdentifier, [] {
        if constexpr (requires { Cell::create(); })
            return std::static_pointer_cast<platform::TableViewCell>(Cell::create());
        else
            return std::static_pointer_cast<platform::TableViewCell>(std::make_shared<Cell>());
    });
}

template <class Cell>
std::shared_ptr<Cell> dequeue(platform::TableView& table, const platform::IndexPath& indexPath)
{
    return std::static_pointer_cast<Cell>(table.dequeueReusableCell(Cell::kReuseIdentifier, indexPath));
}

} // namespace OrderFormRows
