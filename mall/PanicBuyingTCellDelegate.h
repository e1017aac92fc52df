#pragma once

namespace platform {
class Button;
}

// The flash sale's answer to a row's buy button.
class PanicBuyingTCellDelegate {
public:
    virtual ~PanicBuyingTCellDelegate() = default;
    // The button's tag is the row plus 200.
    virtual void handlePurchaseAction(platform::Button& button) = 0;
};
