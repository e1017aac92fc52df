#pragma once

#include <memory>

#include "core/IndexPath.h"

namespace platform {
class View;
}
class WaterFlowView;

// What a waterfall view asks of the object that holds its cells.
class WaterFlowViewDataSource {
public:
    virtual ~WaterFlowViewDataSource() = default;

    virtual int numberOfColumsInWaterFlowView(WaterFlowView& waterFlowView) = 0;
    // The number of cells in all columns.
    virtual int numberOfAllWaterFlowView(WaterFlowView& waterFlowView) = 0;
    // A new cell's view for a place; called once per column cell, later reused.
    virtual std::shared_ptr<platform::View> waterFlowViewCellForRowAtIndexPath(WaterFlowView& waterFlowView,
                                                                              const ::IndexPath& indexPath) = 0;
    // Fills and lays out a cell's view for a place, new or reused.
    virtual void waterFlowViewRelayoutCellSubview(WaterFlowView& waterFlowView, platform::View& cell,
                                                  const ::IndexPath& indexPath) = 0;
};
