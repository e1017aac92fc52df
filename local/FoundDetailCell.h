#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The rows of a directory entry's page, from the bundle layout
// "FoundDetailCell": the address row (object 0), the telephone row (1) and the
// description row (2). A row lacks the outlets of the others; a text given to
// an outlet the row lacks goes nowhere.
class FoundDetailCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "FoundDetailCell";

    using TableViewCell::TableViewCell;
    std::string className() const override { return "FoundDetailCell"; }

    // The identifier under which the cell of a row (0 to 2) is reused.
    static std::string reuseIdentifierOf(int row);
    // Adds the layout to the bundle once; later calls do nothing.
    static void registerLayout();

    // Fills the icons, each in the theme colour.
    void awakeFromNib() override;

    // Each sets the outlet's text, when the row has that outlet.
    void setAddressText(const std::string& text);
    void setPhoneText(const std::string& text);
    void setDescriptionText(const std::string& text);

    std::shared_ptr<platform::Label> addLabel;
    std::weak_ptr<platform::ImageView> addImgView;
    std::shared_ptr<platform::Label> phoneLabel;
    std::weak_ptr<platform::ImageView> phoneImgView;
    std::shared_ptr<platform::Label> desLabel;
    std::weak_ptr<platform::ImageView> clickImgView;
};
