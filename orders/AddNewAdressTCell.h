#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextFieldDelegate.h"

class AddNewAdressModel;
class AddNewAdressTCellDelegate;

namespace platform {
class Label;
class TextField;
} // namespace platform

// One field of the address forms: its label and its input, chosen by the
// section of the shared model's indexPath (name, phone, postal code, address).
// What the user types is kept in the model.
class AddNewAdressTCell : public platform::TableViewCell, public platform::TextFieldDelegate {
public:
    static constexpr const char* kReuseIdentifier = "AddNewAdressTCell";

    // Made through create(), which makes the row its text field's delegate.
    static std::shared_ptr<AddNewAdressTCell> create();
    AddNewAdressTCell();
    std::string className() const override { return "AddNewAdressTCell"; }

    void setModel(std::shared_ptr<AddNewAdressModel> model);
    bool textFieldShouldBeginEditing(platform::TextField& textField) override;

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::TextField> valueTextField;
    std::shared_ptr<AddNewAdressModel> model;
    std::weak_ptr<AddNewAdressTCellDelegate> delegate;
    const std::array<std::string, 4> keyDataSourceArray{"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："};

private:
    // The field this row shows (the model's section when it was set, since all
    // four rows share the one model), or -1 before it has a model.
    int field_ = -1;
};
