/*
 * Declares the callback through which the confirm row reports a press of its button, passing the
 * button along.
 */
#pragma once

namespace platform {
class Button;
}

class SubmitOrdersConfirmThePaymentTCellDelegate {
public:
    virtual ~SubmitOrdersConfirmThePaymentTCellDelegate() = default;

    // The confirm button was pressed.
    virtual void handleConfirmPaymentAction(platform::Button& confirmButton) = 0;
};
