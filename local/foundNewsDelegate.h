#pragma once

#include <memory>

#include "core/NewsListVO.h"

// The discover tab, told of the taps on its recommended news block.
class foundNewsDelegate {
public:
    virtual ~foundNewsDelegate() = default;
    // A tapped article tile.
    virtual void foundNewsDetailActions(const std::shared_ptr<NewsListVO>& record) = 0;
    // The block's "more" button.
    virtual void foundNewsMoreDataActions() = 0;
};
