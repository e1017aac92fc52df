/*
 * Builds a row holding a theme-tinted add button and a label in the theme colour, and forwards
 * each tap of the button to the delegate, passing the button itself.
 */
#include "orders/SubmitOrdersAddNewAddressTCell.h"

#include "core/RQAppDelegate.h"
#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersAddNewAddressTCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

SubmitOrdersAddNewAddressTCell::SubmitOrdersAddNewAddressTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    AddButton = std::make_shared<platform::Button>(platform::Rect{10, 5, 24, 24});
    AddButton->setImage(OrderFormViews::themeTinted("add"));
    AddButton->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { handleAddButtonAction(); });
    AddLabel = OrderFormViews::label({40, 7, 200, 20}, 15, RQAppDelegate::getChooseColor(), "新增收货地址");
    contentView()->addSubview(AddButton);
    contentView()->addSubview(AddLabel);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void SubmitOrdersAddNewAddressTCell::handleAddButtonAction()
{
    // Only the button is wired to this handler. Because the delegate is weak, a tap does nothing
    // once the delegate is gone.
    if (auto owner = delegate.lock())
        owner->handleAddAction(*AddButton);
}
