/*
 * Builds the footer as a screen-wide, 70 pt white view holding one rounded button in the theme
 * colour, inset 15 pt on each side. On a 375 pt screen the button is 345 pt wide. The button's tap
 * is passed to the delegate.
 */
#include "orders/AddNewAdressSectionFooterView.h"

#include "core/RQAppDelegate.h"
#include "orders/AddNewAdressSectionFooterViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"

AddNewAdressSectionFooterView::AddNewAdressSectionFooterView()
    : platform::View(platform::Rect{0, 0, platform::Device::screenSize().width, kHeight})
{
    setBackgroundColor(platform::Color::white());
    optionButton = std::make_shared<platform::Button>(platform::Rect{15, 15, frame().width - 30, 40});
    optionButton->setBackgroundColor(RQAppDelegate::getChooseColor());
    optionButton->setTitleColor(platform::Color::white());
    optionButton->setCornerRadius(5);
    optionButton->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) {
        // The delegate is held weakly, so once it is gone a tap does nothing.
        if (auto owner = delegate.lock())
            owner->handleSaveAction(*optionButton);
    });
    addSubview(optionButton);
}
