/*
 * Builds one field row of the address forms and binds it to the shared model. setModel picks the
 * row's field from the model's section, then sets the label, the keyboard and the shown text.
 * Every edit writes the text back into that field's slot of the model. create is used instead of
 * the bare constructor because the row can be handed to its text field as delegate only through a
 * shared pointer to it.
 */
#include "orders/AddNewAdressTCell.h"

#include "orders/AddNewAdressModel.h"
#include "orders/AddNewAdressTCellDelegate.h"
#include "orders/OrderFormViews.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

std::shared_ptr<AddNewAdressTCell> AddNewAdressTCell::create()
{
    auto cell = std::make_shared<AddNewAdressTCell>();
    cell->valueTextField->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(cell));
    return cell;
}

AddNewAdressTCell::AddNewAdressTCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    keyLabel = OrderFormViews::label({10, 10, 100, 20}, 15, platform::Color::rgb255(50, 50, 50));
    valueTextField = std::make_shared<platform::TextField>(platform::Rect{110, 5, width - 120, 30});
    valueTextField->setFont(platform::Font::system(15));
    valueTextField->addAction(platform::ControlEvent::EditingChanged, [this](platform::Control&) {
        // field_ is used, not the model's section, because the section changes each time another
        // row is filled with the same model.
        if (model && field_ >= 0)
            model->fieldValues[static_cast<std::size_t>(field_)] = valueTextField->text();
    });
    contentView()->addSubview(keyLabel);
    contentView()->addSubview(valueTextField);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void AddNewAdressTCell::setModel(std::shared_ptr<AddNewAdressModel> record)
{
    model = std::move(record);
    const int section = model ? model->indexPath.section : -1;
    // For example, section 1 gives field 1, the phone number, with a number pad. Section 4 or -1
    // gives -1, and the row keeps what it showed before.
    field_ = section >= 0 && section < static_cast<int>(AddNewAdressModel::kFieldCount) ? section : -1;
    const int f = field_;
    if (f < 0)
        return;
    keyLabel->setText(keyDataSourceArray[static_cast<std::size_t>(f)]);
    valueTextField->setKeyboardType(f == 1 || f == 2 ? platform::KeyboardType::NumberPad
                                                     : platform::KeyboardType::Default);
    // A row made anew or reused for this field shows what was typed into it.
    valueTextField->setText(model->fieldValues[static_cast<std::size_t>(f)]);
}

bool AddNewAdressTCell::textFieldShouldBeginEditing(platform::TextField& textField)
{
    if (auto owner = delegate.lock())
        owner->willShowKeyboard(textField);
    // Editing always goes ahead; the delegate is only told first.
    return true;
}
