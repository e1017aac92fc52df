#include "platform/ui/AlertView.h"

#include "platform/ui/Device.h"
#include "platform/ui/OverlayStack.h"
#include "platform/ui/TextField.h"

namespace platform {

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : View(Device::screenBounds()), title_(std::move(title)), message_(std::move(message)),
      delegate_(std::move(delegate))
{
    if (!cancelButtonTitle.empty()) {
        buttons_.push_back(cancelButtonTitle);
        cancelIndex_ = 0;
    }
    for (const auto& t : otherButtonTitles)
        buttons_.push_back(t);
}

int AlertView::addButtonWithTitle(const std::string& title)
{
    buttons_.push_back(title);
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return {};
    return buttons_[static_cast<std::size_t>(index)];
}

int AlertView::firstOtherButtonIndex() const
{
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_)
            return i;
    return kNoButton;
}

void AlertView::setAlertViewStyle(AlertViewStyle style)
{
    style_ = style;
    fields_.clear();
    auto make = [this](bool secure) {
        auto field = std::make_shared<TextField>();
        field->setSecureTextEntry(secure);
        fields_.push_back(field);
    };
    switch (style) {
    case AlertViewStyle::Default: break;
    case AlertViewStyle::SecureTextInput: make(true); break;
    case AlertViewStyle::PlainTextInput: make(false); break;
    case AlertViewStyle::LoginAndPasswordInput:
        make(false);
        make(true);
        break;
    }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(fields_.size()))
        return nullptr;
    return fields_[static_cast<std::size_t>(index)];
}

void AlertView::show()
{
    if (showing_)
        return;
    showing_ = true;
    OverlayStack::push(shared_from_this());
}

void AlertView::clickButtonAtIndex(int index)
{
    if (!showing_ || index < 0 || index >= numberOfButtons())
        return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock())
        d->alertViewClickedButtonAtIndex(*this, index);
    if (onClick)
        onClick(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool)
{
    if (!showing_)
        return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock())
        d->alertViewWillDismiss(*this, index);
    showing_ = false;
    OverlayStack::remove(*this);
    if (auto d = delegate_.lock())
        d->alertViewDidDismiss(*this, index);
}

} // namespace platform
