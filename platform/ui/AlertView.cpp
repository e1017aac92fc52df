/*
 * Holds an alert's texts, buttons and input fields and runs its life on the overlay stack: show
 * pushes it once, a click tells the delegate and onClick and then dismisses, and dismissal reports
 * will-dismiss, leaves the stack and reports did-dismiss. The showing flag makes repeated show,
 * click or dismiss calls do nothing. Drawing sizes the box from the measured text, the field count
 * and the button count.
 */
#include "platform/ui/AlertView.h"

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Device.h"
#include "platform/ui/OverlayStack.h"
#include "platform/ui/TextEditing.h"
#include "platform/ui/TextField.h"

namespace platform {

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : View(Device::screenBounds()), title_(std::move(title)), message_(std::move(message)),
      delegate_(std::move(delegate))
{
    // An empty cancel title adds no button, so the other titles start at index 0 and the cancel
    // index stays kNoButton.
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
    // With cancel at 0 and two others the answer is 1; with no cancel it is 0; with no buttons, or
    // only the cancel one, it is kNoButton.
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_)
            return i;
    return kNoButton;
}

void AlertView::setAlertViewStyle(AlertViewStyle style)
{
    style_ = style;
    // Each call rebuilds the fields, dropping any text typed into the old ones;
    // LoginAndPasswordInput gives a plain field at index 0 and a secure one at index 1.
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
    // Holds a strong reference for the rest of the call, since taking the alert off the overlay
    // stack may drop its last owner while the delegate is still being told.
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
    // Will-dismiss is sent while the alert is still showing and on the stack; did-dismiss comes
    // only after it is off.
    showing_ = false;
    OverlayStack::remove(*this);
    if (auto d = delegate_.lock())
        d->alertViewDidDismiss(*this, index);
}

void AlertView::draw(ImageContext& context, const Rect&)
{
    constexpr double kWidth = 270;
    constexpr double kSide = 16;
    constexpr double kEdge = 20;
    constexpr double kButtonHeight = 44;
    constexpr double kFieldHeight = 24;
    const Font titleFont = Font::boldSystem(17);
    const Font messageFont = Font::system(13);
    const Color tint = Color::rgb255(0, 122, 255);
    const Color line = Color::white(0, 0.2);

    Rect b = bounds();
    context.fill(b, Color::white(0, 0.4));
    double textWidth = kWidth - 2 * kSide;
    Size title = TextMeasure::size(title_, titleFont, textWidth);
    Size message = TextMeasure::size(message_, messageFont, textWidth);
    // Height above the buttons: two edge margins, the title, the message plus 4 if it has height,
    // and 12 plus 24 per field. A 20-point title, a 32-point message and one field give 40 + 20 +
    // 36 + 36 = 132.
    double content = 2 * kEdge + title.height + (message.height > 0 ? message.height + 4 : 0);
    if (!fields_.empty())
        content += 12 + kFieldHeight * double(fields_.size());
    int count = numberOfButtons();
    // Two buttons share one 44-point row; any other count stacks full-width rows, so three buttons
    // take 132 points.
    double buttons = count == 2 ? kButtonHeight : kButtonHeight * count;
    Rect box{b.midX() - kWidth / 2, b.midY() - (content + buttons) / 2, kWidth, content + buttons};
    context.fillRoundedRect(box, 7, Color::white(0.97));

    double y = box.y + kEdge;
    TextStyle centred{titleFont, Color::black(), TextAlignment::Center, LineBreakMode::WordWrap, 0};
    context.drawText(title_, {box.x + kSide, y, textWidth, title.height}, centred);
    y += title.height + 4;
    centred.font = messageFont;
    context.drawText(message_, {box.x + kSide, y, textWidth, message.height}, centred);
    y += message.height + 12;
    for (const auto& field : fields_) {
        Rect r{box.x + kSide, y, textWidth, kFieldHeight};
        context.fill(r, Color::white());
        context.strokeRoundedRect(r.insetBy(0.25, 0.25), 0, 0.5, Color::white(0.6));
        bool empty = field->text().empty();
        // A secure field shows four bullets whatever the length of its text, and nothing when it
        // is empty.
        std::string shown = field->isSecureTextEntry() ? std::string(field->text().size() > 0 ? "\u2022\u2022\u2022\u2022" : "")
                                                       : field->text();
        TextStyle typed{messageFont, Color::black(), TextAlignment::Left, LineBreakMode::TruncateTail, 1, true};
        if (empty) {
            TextStyle placeholder = typed;
            placeholder.color = Color::white(0.7);
            context.drawText(field->placeholder(), r.insetBy(4, 0), placeholder);
        }
        editing::drawInputLine(context, shown, r.insetBy(4, 0), typed, field->isEditing(), tint);
        y += kFieldHeight;
    }

    double top = box.y + content;
    for (int i = 0; i < count; ++i) {
        Rect r = count == 2 ? Rect{box.x + kWidth / 2 * i, top, kWidth / 2, kButtonHeight}
                            : Rect{box.x, top + kButtonHeight * i, kWidth, kButtonHeight};
        // Each button gets a hairline across the whole box above its row; with two buttons the
        // second also gets a vertical hairline at its left edge.
        context.fill({box.x, r.y, kWidth, 0.5}, line);
        if (count == 2 && i == 1)
            context.fill({r.x, r.y, 0.5, kButtonHeight}, line);
        context.drawText(buttons_[static_cast<std::size_t>(i)], r.insetBy(8, 0),
                         {i == cancelIndex_ ? Font::boldSystem(17) : Font::system(17), tint, TextAlignment::Center,
                          LineBreakMode::TruncateMiddle, 1, true});
    }
}

} // namespace platform
