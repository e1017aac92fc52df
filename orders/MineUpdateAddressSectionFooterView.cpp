/*
 * Builds the 70-tall white footer of the address edit form with two equal theme-coloured buttons.
 * A press on either button goes to the delegate, which is passed the button itself so it can tell
 * the two apart by title.
 */
#include "orders/MineUpdateAddressSectionFooterView.h"

#include "core/RQAppDelegate.h"
#include "orders/MineUpdateAddressSectionFooterViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"

namespace {

std::shared_ptr<platform::Button> makeAddressFooterButton(const platform::Rect& frame, const std::string& title)
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setBackgroundColor(RQAppDelegate::getChooseColor());
    button->setTitleColor(platform::Color::white());
    button->setCornerRadius(5);
    button->setTitle(title);
    return button;
}

} // namespace

MineUpdateAddressSectionFooterView::MineUpdateAddressSectionFooterView()
    : platform::View(platform::Rect{0, 0, platform::Device::screenSize().width, kHeight})
{
    setBackgroundColor(platform::Color::white());
    // The 45 covers the left margin, the gap and the right margin, 15 each. On a 375-wide screen
    // each button is 165 wide, placed at x 15 and 195.
    const double width = (frame().width - 45) / 2;
    DefaultButton = makeAddressFooterButton({15, 15, width, 40}, kDefaultTitle);
    SaveButton = makeAddressFooterButton({30 + width, 15, width, 40}, "保存");
    // The buttons live inside this view, so their actions cannot outlive it.
    DefaultButton->addAction(platform::ControlEvent::TouchUpInside,
                             [this](platform::Control&) { handleDefaultButtonAction(); });
    SaveButton->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { handleSaveButtonAction(); });
    addSubview(DefaultButton);
    addSubview(SaveButton);
}

void MineUpdateAddressSectionFooterView::handleDefaultButtonAction()
{
    // The delegate is held weakly, so once it is gone a press does nothing.
    if (auto owner = delegate.lock())
        owner->uploadDataToServerWithOption(*DefaultButton);
}

void MineUpdateAddressSectionFooterView::handleSaveButtonAction()
{
    if (auto owner = delegate.lock())
        owner->uploadDataToServerWithOption(*SaveButton);
}
