/*
 * Models an action sheet: button titles drawn as a card of rows over a dimmed screen, with a
 * separate cancel card below it. The constructor orders the buttons destructive, then others, then
 * cancel, and records the destructive and cancel indexes that drawing reads. show pushes the sheet
 * onto OverlayStack once. clickButtonAtIndex reports the choice to the delegate and onClick, then
 * dismissWithClickedButtonIndex sends will-dismiss, removes the sheet from the stack and sends
 * did-dismiss; each does nothing unless the sheet is showing.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Device.h"
#include "platform/ui/OverlayStack.h"

namespace platform {

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : View(Device::screenBounds()), title_(std::move(title)), delegate_(std::move(delegate))
{
    // The destructive title, when given, takes index 0, so "Delete", {"Share"}, "Cancel" give
    // indexes 0, 1, 2 with cancelIndex_ 2.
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

// Appends after any cancel button; cancelIndex_ keeps its value, so draw still puts that button on
// the separate card.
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
    // Without this guard a second show would push the same sheet onto OverlayStack twice.
    if (showing_)
        return;
    showing_ = true;
    OverlayStack::push(shared_from_this());
}

void ActionSheet::clickButtonAtIndex(int index)
{
    if (!showing_ || index < 0 || index >= numberOfButtons())
        return;
    // Keeps the sheet alive while the delegate and onClick run, in case either drops its last
    // other owner.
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
    // Cleared before did-dismiss runs, so a click or dismiss from that callback returns at once.
    showing_ = false;
    OverlayStack::remove(*this);
    if (auto d = delegate_.lock())
        d->actionSheetDidDismiss(*this, index);
}

void ActionSheet::draw(ImageContext& context, const Rect&)
{
    constexpr double kMargin = 8;
    constexpr double kRowHeight = 50;
    constexpr double kRadius = 13;
    const Color tint = Color::rgb255(0, 122, 255);
    const Color group = Color::white(0.97);
    const Color line = Color::white(0, 0.2);
    const Font titleFont = Font::system(13);

    Rect b = bounds();
    context.fill(b, Color::white(0, 0.4));
    double width = b.width - 2 * kMargin;
    double titleHeight = title_.empty() ? 0 : TextMeasure::size(title_, titleFont, width - 32).height + 28;
    // The main card's row count: every button except the cancel one, when cancelIndex_ points at a
    // button.
    int rows = numberOfButtons() - (cancelIndex_ >= 0 && cancelIndex_ < numberOfButtons() ? 1 : 0);
    bool cancel = rows < numberOfButtons();
    // Laid out from the bottom up: on a 568-point-high screen the cancel card spans y 510 to 560,
    // and an untitled main card of two rows spans 402 to 502.
    double bottom = b.maxY() - kMargin;
    Rect cancelRect{b.x + kMargin, bottom - kRowHeight, width, kRowHeight};
    if (cancel)
        bottom = cancelRect.y - kMargin;
    double mainHeight = titleHeight + kRowHeight * rows;
    Rect main{b.x + kMargin, bottom - mainHeight, width, mainHeight};

    auto button = [&](int index, const Rect& r) {
        bool destructive = index == destructiveIndex_;
        TextStyle style{index == cancelIndex_ ? Font::boldSystem(20) : Font::system(20),
                        destructive ? Color::rgb255(255, 59, 48) : tint, TextAlignment::Center,
                        LineBreakMode::TruncateMiddle, 1, true};
        context.drawText(buttons_[static_cast<std::size_t>(index)], r.insetBy(8, 0), style);
    };
    if (mainHeight > 0) {
        context.fillRoundedRect(main, kRadius, group);
        context.drawText(title_, {main.x + 16, main.y, width - 32, titleHeight},
                         {titleFont, Color::rgb255(143, 142, 148), TextAlignment::Center, LineBreakMode::WordWrap, 0,
                          true});
        double y = main.y + titleHeight;
        for (int i = 0; i < numberOfButtons(); ++i) {
            if (i == cancelIndex_)
                continue;
            // No separator goes above the first row when there is no title.
            if (y > main.y)
                context.fill({main.x, y, width, 0.5}, line);
            button(i, {main.x, y, width, kRowHeight});
            y += kRowHeight;
        }
    }
    if (cancel) {
        context.fillRoundedRect(cancelRect, kRadius, Color::white());
        button(cancelIndex_, cancelRect);
    }
}

} // namespace platform
