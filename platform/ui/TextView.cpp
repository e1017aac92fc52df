/*
 * A multi-line text input built on ScrollView whose keystrokes always edit at the end of the text.
 * Edits and responder changes mark the view for layout, and layoutSubviews calls keepCaretInView.
 * While editing, that sizes the content to the wrapped text and scrolls to the caret's line;
 * otherwise it zeroes the content and returns to the top. draw and keepCaretInView wrap the text
 * in the same textArea, so the caret and the drawn lines agree.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <limits>

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextEditing.h"

namespace platform {

namespace {

// The phone's text container: 8 points above and below, 5 at the sides.
constexpr double kTop = 8;
constexpr double kSide = 5;

} // namespace

TextView::TextView() { setBackgroundColor(Color::white()); }

TextView::TextView(const Rect& frame) : ScrollView(frame) { setBackgroundColor(Color::white()); }

void TextView::setText(const std::string& text)
{
    text_ = text;
    // Layout recomputes the content size and the scroll position for the new text.
    setNeedsLayout();
}

void TextView::setFont(const Font& font)
{
    font_ = font;
    setNeedsLayout();
}

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    // Turning editing off drops first responder, though the delegate can refuse that.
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
    // The next layout sizes the content and scrolls to the caret now that editing has begun.
    setNeedsLayout();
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
    // Runs at once rather than at layout. The view is no longer first responder, so this empties
    // the content size and scrolls back to the top.
    keepCaretInView();
    if (auto d = textDelegate_.lock())
        d->textViewDidEndEditing(*this);
    return true;
}

void TextView::touchesEnded(const Touch& touch)
{
    ScrollView::touchesEnded(touch);
    // Every touch end tries to start editing; a read-only view cannot become first responder, so
    // it stays unedited.
    becomeFirstResponder();
}

void TextView::change(TextRange range, const std::string& replacement)
{
    // Read-only views drop keystrokes without asking the delegate.
    if (!editable_)
        return;
    auto keep = weak_from_this().lock();
    if (auto d = textDelegate_.lock(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return;
    text_ = editing::replace(text_, range, replacement);
    // The caret's line is brought into view at the next layout, once however many keys came before it.
    setNeedsLayout();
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

Rect TextView::textArea() const
{
    // Infinite height: the text wraps at this width and is never cut off below.
    return {kSide, kTop, std::max(0.0, bounds().width - 2 * kSide), std::numeric_limits<double>::infinity()};
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    keepCaretInView();
}

void TextView::keepCaretInView()
{
    if (!isFirstResponder()) {
        setContentSize({});
        setContentOffset({}, false);
        return;
    }
    const Rect area = textArea();
    double caretTop = area.y;
    double caretHeight = font_.lineHeight();
    double textHeight = caretHeight;
    // An empty text or a zero width keeps the caret at the top, one font line tall.
    if (!text_.empty() && area.width > 0) {
        TextLayout layout(text_, font_, area.width);
        const int last = layout.lineCount() - 1;
        caretTop = area.y + layout.lineTop(last);
        caretHeight = layout.lineHeight(last);
        textHeight = layout.height(layout.lineCount());
    }
    // If the lines total 42 points, the content is 8 + 42 + 8 = 58 tall, with the margin both
    // above and below.
    setContentSize({bounds().width, kTop + textHeight + kTop});
    // The caret's line with the margin below it, as the phone scrolls to it.
    scrollRectToVisible({0, caretTop, bounds().width, caretHeight + kTop}, false);
}

void TextView::draw(ImageContext& context, const Rect& rect)
{
    const Rect area = textArea();
    // A view no wider than both side margins together draws nothing.
    if (area.width <= 0)
        return;
    const bool editing = isFirstResponder();
    TextStyle style{font_, textColor_, alignment_, LineBreakMode::WordWrap, 0, false};
    if (text_.empty()) {
        style.color = placeholderColor_;
        context.drawText(placeholder_, area, style);
        if (editing)
            editing::drawCaretAfter(context, {area.x, area.y, area.width, font_.lineHeight()}, 0, alignment_, font_,
                                    tintColor());
        return;
    }
    TextLayout layout(text_, font_, area.width);
    // rect is in content coordinates. Shifted by the top margin, its edges pick the first and last
    // lines that reach into it, with end exclusive: a rect from 100 to 200 looks up the lines at
    // 92 and 192.
    const int first = layout.lineAt(rect.minY() - area.y);
    const int end = layout.lineAt(rect.maxY() - area.y) + 1;
    context.drawLines(layout, first, end, {area.x, area.y + layout.lineTop(first), area.width, 0}, style);
    if (editing) {
        const int last = layout.lineCount() - 1;
        const Rect line{area.x, area.y + layout.lineTop(last), area.width, layout.lineHeight(last)};
        editing::drawCaretAfter(context, line, layout.lineWidth(last), alignment_, font_, tintColor());
    }
}

} // namespace platform
