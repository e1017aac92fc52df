/*
 * A single-line text control whose editing goes through a weak delegate: each step asks the
 * delegate first, which may refuse, then changes state and sends the matching control event.
 * Keyboard input arrives through insertText, deleteBackward and pressReturn, and text edits all
 * funnel into change. draw shows the border, then the placeholder or the text, and the caret while
 * editing.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/TextEditing.h"

namespace platform {

void TextField::setLeftView(std::shared_ptr<View> view, TextFieldViewMode)
{
    // Takes the old view out of the hierarchy so only the current left view stays a subview; a
    // null view just removes the old one.
    if (leftView_)
        leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_)
        addSubview(leftView_);
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Holds a strong reference for the rest of the call, so a delegate callback that drops the
    // field's last owner does not destroy it mid-method.
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->textFieldShouldBeginEditing(*this))
        return false;
    // The delegate is asked before the responder changes; it is told, and the event sent, only
    // once Control has accepted.
    if (!Control::becomeFirstResponder())
        return false;
    if (auto d = delegate_.lock())
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->textFieldShouldEndEditing(*this))
        return false;
    Control::resignFirstResponder();
    if (auto d = delegate_.lock())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    return true;
}

void TextField::tapped(Point) { becomeFirstResponder(); }

bool TextField::change(TextRange range, const std::string& replacement)
{
    auto keep = weak_from_this().lock();
    // A refused change leaves the text untouched, sends no event and returns false.
    if (auto d = delegate_.lock(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    text_ = editing::replace(text_, range, replacement);
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

// endOf gives an empty range at the end, so replace appends the text.
void TextField::insertText(const std::string& text) { change(editing::endOf(text_), text); }

void TextField::deleteBackward()
{
    // An empty text asks the delegate nothing and sends no event.
    if (!text_.empty())
        change(editing::lastCharacter(text_), "");
}

void TextField::pressReturn()
{
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock())
        d->textFieldShouldReturn(*this);
    // The event is sent whatever the delegate answers, and this method does not resign first
    // responder.
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

void TextField::clear()
{
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->textFieldShouldClear(*this))
        return;
    text_.clear();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

std::string TextField::dumpText() const
{
    if (!secure_)
        return text_;
    std::string dots;
    // One dot per UTF-16 unit, so a character outside the basic plane dumps as two dots.
    for (std::size_t i = 0, n = text::utf16Length(text_); i < n; ++i)
        dots += "•";
    return dots;
}

std::vector<std::string> TextField::dumpState() const
{
    auto state = Control::dumpState();
    if (text_.empty() && !placeholder_.empty())
        state.push_back("placeholder=\"" + placeholder_ + "\"");
    if (secure_)
        state.push_back("secure");
    editing::describeKeyboard(keyboardType_, state);
    return state;
}

void TextField::draw(ImageContext& context, const Rect&)
{
    Rect b = bounds();
    double inset = 0;
    switch (borderStyle_) {
    case TextBorderStyle::None: break;
    case TextBorderStyle::Line: context.strokeRoundedRect(b.insetBy(0.5, 0.5), 0, 1, Color::white(0.2)); break;
    case TextBorderStyle::Bezel:
        context.strokeRoundedRect(b.insetBy(0.5, 0.5), 0, 1, Color::white(0.6));
        inset = 3;
        break;
    case TextBorderStyle::RoundedRect:
        context.fillRoundedRect(b, 5, Color::white());
        context.strokeRoundedRect(b.insetBy(0.25, 0.25), 5, 0.5, Color::white(0.8));
        inset = 7;
        break;
    }
    // Bezel and RoundedRect set an inset on both sides. A visible left view moves the text's start
    // to its right edge when that lies further right, and the width never drops below zero.
    double left = b.x + inset;
    if (leftView_ && leftView_->isVisible())
        left = std::max(left, leftView_->frame().maxX());
    Rect area{left, b.y, std::max(0.0, b.maxX() - inset - left), b.height};
    std::string shown = text_;
    if (secure_) {
        // One dot a character, whatever its length in bytes.
        shown.clear();
        for (unsigned char c : text_)
            if ((c & 0xC0) != 0x80)
                shown += "\u2022";
    }
    TextStyle style{font_, textColor_, alignment_, LineBreakMode::TruncateTail, 1, true};
    // The placeholder goes under drawInputLine, which for an empty line adds only the caret while
    // editing.
    if (shown.empty()) {
        TextStyle placeholder = style;
        placeholder.color = Color::white(0.7);
        context.drawText(placeholder_, area, placeholder);
    }
    editing::drawInputLine(context, shown, area, style, isEditing(), tintColor());
}

} // namespace platform
