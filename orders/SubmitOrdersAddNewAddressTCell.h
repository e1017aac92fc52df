#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersAddNewAddressTCellDelegate;

namespace platform {
class Button;
class Label;
} // namespace platform

// The row above the open address list that adds a new address.
class SubmitOrdersAddNewAddressTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SubmitOrdersAddNewAddressTCell";

    SubmitOrdersAddNewAddressTCell();
    std::string className() const override { return "SubmitOrdersAddNewAddressTCell"; }

    void handleAddButtonAction();

    std::shared_ptr<platform::Button> AddButton;
    std::shared_ptr<platform::Label> AddLabel;
    std::weak_ptr<SubmitOrdersAddNewAddressTCellDelegate> delegate;
};
