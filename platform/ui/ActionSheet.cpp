#include "platform/ui/ActionSheet.h"

#include "platform/ui/Device.h"
#include "platform/ui/OverlayStack.h"

namespace platform {

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : View(Device::screenBounds()), title_(std::move(title)), delegate_(std::move(delegate))
{
    if (!destructiveButtonTitle.empty()) {
        buttons_.push_back(destructiveButtonTitle);
        destructiveIndex_ = 0;
    }
    for (const auto& t : otherButtonTitles)
        buttons_.push_back(t);
    if (!cancelButtonTitle.empty()) {
        buttons_.push_back(cancelButtonTitle);
        cancelIndex_ = numberOfButtons() - 1;
    }
}

int ActionSheet::addButtonWithTitle(const std::string& title)
{
    buttons_.push_back(title);
    return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return {};
    return buttons_[static_cast<std::size_t>(index)];
}

void ActionSheet::showInView(const std::shared_ptr<View>&) { show(); }

void ActionSheet::show()
{
    if (showing_)
        return;
    showing_ = true;
    OverlayStack::push(shared_from_this());
}

void ActionSheet::clickButtonAtIndex(int index)
{
    if (!showing_ || index < 0 || index >= numberOfButtons())
        return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock())
        d->actionSheetClickedButtonAtIndex(*this, index);
    if (onClick)
        onClick(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool)
{
    if (!showing_)
        return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock())
        d->actionSheetWillDismiss(*this, index);
    showing_ = false;
    OverlayStack::remove(*this);
    if (auto d = delegate_.lock())
        d->actionSheetDidDismiss(*this, index);
}

} // namespace platform
