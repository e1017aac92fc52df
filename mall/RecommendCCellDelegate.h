#pragma once

#include "platform/ui/IndexPath.h"

// What a goods tile of the mall home tells its screen: a tap, with the index path of the tapped record.
class RecommendCCellDelegate {
public:
    virtual ~RecommendCCellDelegate() = default;
    virtual void handleRecommendAction(const platform::IndexPath& indexPath) = 0;
};
