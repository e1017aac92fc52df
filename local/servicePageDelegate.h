#pragma once

#include <memory>

#include "local/FoundClassifyVO.h"

// The screen that opens the service links tapped in its grids.
class servicePageDelegate {
public:
    virtual ~servicePageDelegate() = default;
    virtual void serviceActiveActions(const std::shared_ptr<FoundClassifyVO>& link) = 0;
};
