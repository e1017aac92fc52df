#pragma once

// A place in a waterfall view: the row within a column, and the column.
struct IndexPath {
    int row = 0;
    int column = 0;

    static IndexPath initWithRow(int row, int column) { return {row, column}; }
    bool operator==(const IndexPath&) const = default;
};
