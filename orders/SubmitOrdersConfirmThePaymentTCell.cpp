/*
 * Builds the form's closing row: a grey prompt line above a full-width, rounded button in the
 * theme colour, whose title is not set here. A tap calls handleConfirmPaymentButtonAction, which
 * hands the button to the delegate if the delegate still exists.
 */
#include "orders/SubmitOrdersConfirmThePaymentTCell.h"

#include "core/RQAppDelegate.h"
#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersConfirmThePaymentTCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

SubmitOrdersConfirmThePaymentTCell::SubmitOrdersConfirmThePaymentTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    overduePromptLabel = OrderFormViews::label({10, 4, width - 20, 18}, 12, platform::Color::rgb255(150, 150, 150),
                                               "订单提交后请尽快付款，超时订单将自动关闭");
    // The button starts 26 from the top, below the 18-high prompt at 4, and spans the width less
    // 10 on each side.
    optionButton = std::make_shared<platform::Button>(platform::Rect{10, 26, width - 20, 40});
    optionButton->setBackgroundColor(RQAppDelegate::getChooseColor());
    optionButton->setTitleColor(platform::Color::white());
    optionButton->setCornerRadius(5);
    optionButton->addAction(platform::ControlEvent::TouchUpInside,
                            [this](platform::Control&) { handleConfirmPaymentButtonAction(); });
    contentView()->addSubview(overduePromptLabel);
    contentView()->addSubview(optionButton);
    // A clear background lets the table's own background show around the button.
    setBackgroundColor(platform::Color::clear());
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void SubmitOrdersConfirmThePaymentTCell::handleConfirmPaymentButtonAction()
{
    // With a weak delegate, the tap is dropped once no owner is alive.
    if (auto owner = delegate.lock())
        owner->handleConfirmPaymentAction(*optionButton);
}
