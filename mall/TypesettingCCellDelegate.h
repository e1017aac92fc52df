#pragma once

#include "platform/ui/IndexPath.h"

// What a subject tile tells its screen: a tap, with the index path of the tapped record.
class TypesettingCCellDelegate {
public:
    virtual ~TypesettingCCellDelegate() = default;
    virtual void handleTypesettingAction(const platform::IndexPath& indexPath) = 0;
};
