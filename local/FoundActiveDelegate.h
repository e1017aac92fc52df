#pragma once

#include <memory>

#include "local/FoundActiveVO.h"

// The owner of the city activity rows, told of their like and favourite buttons.
class FoundActiveDelegate {
public:
    virtual ~FoundActiveDelegate() = default;
    virtual void ActiveThumbUpActions(const std::shared_ptr<FoundActiveVO>& activity) = 0;
    virtual void ActiveCollectionActions(const std::shared_ptr<FoundActiveVO>& activity) = 0;
};
