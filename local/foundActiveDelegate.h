#pragma once

#include <memory>

#include "local/FoundActiveVO.h"

// The discover tab, told of a tapped row of its hot activities.
class foundActiveDelegate {
public:
    virtual ~foundActiveDelegate() = default;
    virtual void fountActiveActions(const std::shared_ptr<FoundActiveVO>& activity) = 0;
};
