#pragma once

#include <compare>

namespace platform {

// A row of a table or an item of a collection: its section and its place in that
// section, both from 0. Index paths order by section, then by row.
struct IndexPath {
    int section = 0;
    int row = 0;

    // Collections call the place in a section its item.
    int item() const { return row; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    static IndexPath forItem(int item, int section) { return {section, item}; }

    auto operator<=>(const IndexPath&) const = default;
};

} // namespace platform
