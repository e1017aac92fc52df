#pragma once

#include "platform/ui/IndexPath.h"

// What a category tile tells its screen: a tap, with the index path of the tapped record.
class ClassifyCCellDelegate {
public:
    virtual ~ClassifyCCellDelegate() = default;
    virtual void handleClassifyAction(const platform::IndexPath& indexPath) = 0;
};
