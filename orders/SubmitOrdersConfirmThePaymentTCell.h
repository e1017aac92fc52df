#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersConfirmThePaymentTCellDelegate;

namespace platform {
class Button;
class Label;
} // namespace platform

// The last row of an order form: a prompt and the confirm button, whose title
// the form sets.
class SubmitOrdersConfirmThePaymentTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SubmitOrdersConfirmThePaymentTCell";

    SubmitOrdersConfirmThePaymentTCell();
    std::string className() const override { return "SubmitOrdersConfirmThePaymentTCell"; }

    void handleConfirmPaymentButtonAction();

    std::shared_ptr<platform::Label> overduePromptLabel;
    std::shared_ptr<platform::Button> optionButton;
    std::weak_ptr<SubmitOrdersConfirmThePaymentTCellDelegate> delegate;
};
