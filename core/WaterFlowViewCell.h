#pragma once

#include <string>

#include "core/IndexPath.h"
#include "platform/ui/View.h"

// The base of a waterfall view's cells: its place, the number of columns and a
// reuse text, and a hook to lay out its views.
class WaterFlowViewCell : public platform::View {
public:
    using platform::View::View;
    explicit WaterFlowViewCell(std::string reuseIdentifier) : strReuseIndentifier(std::move(reuseIdentifier)) {}
    std::string className() const override { return "WaterFlowViewCell"; }

    // Lays out the cell's views for its frame and place; the base has none.
    virtual void relayoutViews() {}

    int columnCount = 0;
    ::IndexPath indexPath;
    std::string strReuseIndentifier;
};
