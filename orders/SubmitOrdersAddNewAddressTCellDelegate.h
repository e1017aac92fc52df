/*
 * Declares the callback through which the add-address row reports a tap of its button.
 */
#pragma once

namespace platform {
class Button;
}

class SubmitOrdersAddNewAddressTCellDelegate {
public:
    virtual ~SubmitOrdersAddNewAddressTCellDelegate() = default;

    // The add-address button was pressed.
    virtual void handleAddAction(platform::Button& addButton) = 0;
};
