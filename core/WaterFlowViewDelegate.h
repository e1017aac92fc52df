#pragma once

#include "core/IndexPath.h"

class WaterFlowView;

// What a waterfall view asks of and tells the object that handles its cells.
class WaterFlowViewDelegate {
public:
    virtual ~WaterFlowViewDelegate() = default;

    virtual double waterFlowViewHeightForRowAtIndexPath(WaterFlowView& waterFlowView, const ::IndexPath& indexPath) = 0;
    virtual void waterFlowViewDidSelectRowAtIndexPath(WaterFlowView& waterFlowView, const ::IndexPath& indexPath)
    {
        (void)waterFlowView;
        (void)indexPath;
    }
};
