#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class AddressesListTCellDelegate;
class AddressesListTModel;

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// One address of the address list: the consignee's name and phone number, the
// address, the default mark when it is the default address, and the edit
// button. The postal code is not shown.
class AddressesListTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AddressesListTCell";
    static constexpr double kHeight = 83;

    AddressesListTCell();
    std::string className() const override { return "AddressesListTCell"; }

    void setModel(std::shared_ptr<AddressesListTModel> record);

    std::shared_ptr<platform::Label> contactsNameLabel;
    std::shared_ptr<platform::Label> telephoneLabel;
    std::shared_ptr<platform::Label> addressLabel;
    std::shared_ptr<platform::Label> defaultLabel;
    std::shared_ptr<platform::ImageView> contactsView;
    std::shared_ptr<platform::ImageView> locationView;
    std::shared_ptr<platform::Button> editButton;
    std::shared_ptr<AddressesListTModel> model;
    std::weak_ptr<AddressesListTCellDelegate> delegate;

private:
    void handleEdit();
};
