#pragma once

#include <memory>

#include "local/FoundClassifyVO.h"

// The discover tab, told of a tapped tile of its category grid ("更多分类" included).
class foundClassifyDelegate {
public:
    virtual ~foundClassifyDelegate() = default;
    virtual void foundClassifyActions(const std::shared_ptr<FoundClassifyVO>& category) = 0;
};
