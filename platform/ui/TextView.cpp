#include "platform/ui/TextView.h"

#include <algorithm>
#include <limits>

#include "platform/graphics/ImageContext.h"
#include "platform/ui/TextEditing.h"

namespace platform {

TextView::TextView() { setBackgroundColor(Color::white()); }

TextView::TextView(const Rect& frame) : ScrollView(frame) { setBackgroundColor(Color::white()); }

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    if (!editable)
        resignFirstResponder();
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto keep = weak_from_this().lock();
    if (auto d = textDelegate_.lock(); d && !d->textViewShouldBeginEditing(*this))
        return false;
    if (!ScrollView::becomeFirstResponder())
        return false;
    if (auto d = textDelegate_.lock())
        d->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = weak_from_this().lock();
    if (auto d = textDelegate_.lock(); d && !d->textViewShouldEndEditing(*this))
        return false;
    ScrollView::resignFirstResponder();
    if (auto d = textDelegate_.lock())
        d->textViewDidEndEditing(*this);
    return true;
}

void TextView::touchesEnded(const Touch& touch)
{
    ScrollView::touchesEnded(touch);
    becomeFirstResponder();
}

void TextView::change(TextRange range, const std::string& replacement)
{
    if (!editable_)
        return;
    auto keep = weak_from_this().lock();
    if (auto d = textDelegate_.lock(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return;
    text_ = editing::replace(text_, range, replacement);
    if (auto d = textDelegate_.lock())
        d->textViewDidChange(*this);
}

void TextView::insertText(const std::string& text) { change(editing::endOf(text_), text); }

void TextView::deleteBackward()
{
    if (!text_.empty())
        change(editing::lastCharacter(text_), "");
}

std::vector<std::string> TextView::dumpState() const
{
    auto state = ScrollView::dumpState();
    if (text_.empty() && !placeholder_.empty())
        state.push_back("placeholder=\"" + placeholder_ + "\"");
    if (!editable_)
        state.push_back("read-only");
    editing::describeKeyboard(keyboardType_, state);
    return state;
}

void TextView::draw(ImageContext& context, const Rect&)
{
    // The phone's text container: 8 points above and below, 5 at the sides.
    constexpr double kTop = 8;
    constexpr double kSide = 5;
    Rect area{kSide, kTop, std::max(0.0, bounds().width - 2 * kSide), std::numeric_limits<double>::infinity()};
    TextStyle style{font_, textColor_, alignment_, LineBreakMode::WordWrap, 0, false};
    if (text_.empty()) {
        style.color = placeholderColor_;
        context.drawText(placeholder_, area, style);
    } else {
        context.drawText(text_, area, style);
    }
}

} // namespace platform
