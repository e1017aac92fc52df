/*
 * A search field view that keeps its own text and runs every edit and focus change through a
 * weakly held delegate. Becoming or leaving first responder asks the delegate first and tells it
 * after; typed characters and deletions go through change, which asks before replacing the text
 * and tells after. A cancel button child sits at the right edge, shown on request, and its tap is
 * passed to the delegate. Drawing shows the field up to that button when it is shown.
 */
#include "platform/ui/SearchBar.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextEditing.h"

namespace platform {

namespace {
constexpr double kCancelWidth = 52;
}

// Both constructors create the cancel button, so cancelButton_ is never null afterwards.
SearchBar::SearchBar() { makeCancelButton(); }

SearchBar::SearchBar(const Rect& frame) : View(frame) { makeCancelButton(); }

void SearchBar::makeCancelButton()
{
    cancelButton_ = std::make_shared<Button>(ButtonType::System);
    cancelButton_->setTitle(kCancelTitle);
    cancelButton_->setHidden(true);
    cancelButton_->addAction(ControlEvent::TouchUpInside, [](Control& sender) {
        // The bar is found through the button's superview; a button taken out of its bar reports
        // nothing.
        auto bar = std::dynamic_pointer_cast<SearchBar>(sender.superview());
        if (!bar)
            return;
        if (auto d = bar->delegate_.lock())
            d->searchBarCancelButtonClicked(*bar);
    });
    addSubview(cancelButton_);
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    showsCancel_ = shows;
    cancelButton_->setHidden(!shows);
    // Layout is redone so the button's frame is set before it shows.
    setNeedsLayout();
}

void SearchBar::layoutSubviews()
{
    // The button takes the right kCancelWidth points at full height, hidden or not.
    cancelButton_->setFrame({bounds().width - kCancelWidth, 0, kCancelWidth, bounds().height});
}

void SearchBar::touchesEnded(const Touch& touch)
{
    // Only a lift inside the bar gives it focus.
    Point p = convertPointFrom(touch.location, nullptr);
    if (bounds().contains(p))
        becomeFirstResponder();
}

bool SearchBar::becomeFirstResponder()
{
    // Already focused: true without asking the delegate again.
    if (isFirstResponder())
        return true;
    // Keeps the bar alive while delegates run; one may drop the last reference.
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->searchBarShouldBeginEditing(*this))
        return false;
    // If the base view refuses, the delegate was asked but hears of no beginning.
    if (!View::becomeFirstResponder())
        return false;
    if (auto d = delegate_.lock())
        d->searchBarTextDidBeginEditing(*this);
    return true;
}

bool SearchBar::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->searchBarShouldEndEditing(*this))
        return false;
    // The base result is not checked; the delegate always hears the editing ended.
    View::resignFirstResponder();
    if (auto d = delegate_.lock())
        d->searchBarTextDidEndEditing(*this);
    return true;
}

void SearchBar::change(TextRange range, const std::string& replacement)
{
    auto keep = weak_from_this().lock();
    // A refused change leaves the text as it was and sends no textDidChange.
    if (auto d = delegate_.lock(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return;
    text_ = editing::replace(text_, range, replacement);
    if (auto d = delegate_.lock())
        d->textDidChange(*this, text_);
}

// Typing always appends; there is no caret position inside the text.
void SearchBar::insertText(const std::string& text) { change(editing::endOf(text_), text); }

void SearchBar::deleteBackward()
{
    // Empty text asks the delegate nothing.
    if (!text_.empty())
        change(editing::lastCharacter(text_), "");
}

void SearchBar::pressReturn()
{
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock())
        d->searchBarSearchButtonClicked(*this);
}

std::vector<std::string> SearchBar::dumpState() const
{
    auto state = View::dumpState();
    // The placeholder is listed only while it would be drawn, that is while the text is empty.
    if (text_.empty() && !placeholder_.empty())
        state.push_back("placeholder=\"" + placeholder_ + "\"");
    editing::describeKeyboard(keyboardType_, state);
    return state;
}

void SearchBar::draw(ImageContext& context, const Rect&)
{
    Rect b = bounds();
    context.fill(b, barTintColor_);
    // E.g. a 320 × 44 bar showing the button: button at 268, field 8 to 268 wide 260, from y 8 to
    // 36.
    double right = showsCancel_ && cancelButton_ ? cancelButton_->frame().x : b.maxX() - 8;
    Rect field{b.x + 8, b.midY() - 14, std::max(0.0, right - b.x - 8), 28};
    context.fillRoundedRect(field, 5, Color::white());
    Color grey = Color::rgb255(142, 142, 147);
    Rect lens{field.x + 8, field.midY() - 6, 10, 10};
    context.strokeEllipse(lens, 1.5, grey);
    context.strokeLines({{lens.maxX() - 1.5, lens.maxY() - 1.5}, {lens.maxX() + 2.5, lens.maxY() + 2.5}}, 1.5, grey);
    Rect area{lens.maxX() + 8, field.y, std::max(0.0, field.maxX() - lens.maxX() - 12), field.height};
    TextStyle style{Font::system(14), Color::black(), TextAlignment::Left, LineBreakMode::TruncateTail, 1, true};
    if (text_.empty()) {
        TextStyle placeholder = style;
        placeholder.color = grey;
        context.drawText(placeholder_, area, placeholder);
    }
    editing::drawInputLine(context, text_, area, style, isFirstResponder(), tintColor());
}

} // namespace platform
