#pragma once

#include "platform/ui/IndexPath.h"

namespace platform {
class Button;
}

class AddressesListTCellDelegate {
public:
    virtual ~AddressesListTCellDelegate() = default;

    // The edit button of the row at that index path was pressed.
    virtual void handleEditAction(platform::Button& editButton, const platform::IndexPath& indexPath) = 0;
};
