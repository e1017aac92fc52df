#pragma once

namespace platform {
class Button;
}

class SubmitOrdersContactsTCellDelegate {
public:
    virtual ~SubmitOrdersContactsTCellDelegate() = default;

    // The arrow of the consignee row was pressed.
    virtual void handleAction(platform::Button& moreButton) = 0;
};
