#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersContactsModel;
class SubmitOrdersContactsTCellDelegate;

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// A consignee of an order form: name, phone and address. At the head of the
// form (section 0) it shows the arrow that opens the address list; in the open
// list it hides the arrow and highlights when touched.
class SubmitOrdersContactsTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SubmitOrdersContactsTCell";

    SubmitOrdersContactsTCell();
    std::string className() const override { return "SubmitOrdersContactsTCell"; }

    // Shows the record at its indexPath; no record shows the head row empty.
    void setModel(std::shared_ptr<SubmitOrdersContactsModel> model);
    void handleMoreAddressAction();

    std::shared_ptr<platform::Label> contactNameLabel;
    std::shared_ptr<platform::Label> telephoneLabel;
    std::shared_ptr<platform::Label> addressLabel;
    std::shared_ptr<platform::Button> moreButton;
    std::shared_ptr<platform::ImageView> contactsView;
    std::shared_ptr<platform::ImageView> locationView;
    std::shared_ptr<SubmitOrdersContactsModel> model;
    std::weak_ptr<SubmitOrdersContactsTCellDelegate> delegate;
};
