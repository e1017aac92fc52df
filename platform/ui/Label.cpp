#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"

namespace platform {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(const std::string& text)
{
    text_ = text;
    attributed_.reset();
}

void Label::setAttributedText(const AttributedString& text)
{
    attributed_ = text;
    text_ = text.string();
}

namespace {

// The smallest size a label with no minimum scale factor shrinks to.
constexpr double kSmallestFontSize = 1;
// The search for the size stops once it has the size to this much.
constexpr double kFontSizePrecision = 0.01;
constexpr int kMostSearchSteps = 16;

} // namespace

Font Label::displayedFont() const
{
    if (!fitWidth_ || lines_ != 1 || text_.empty() || bounds().width <= 0)
        return font_;
    // A text's width does not follow its size exactly (glyph advances are
    // rounded at each size), so a size scaled by width over natural width can
    // still be too wide, and the drawing would cut its tail. A size fits when
    // the text, broken at the label's width as the drawing breaks it, keeps to
    // the lines it has of its own.
    const double width = bounds().width;
    const int ownLines = TextMeasure::measure(text_, font_).lines;
    const auto fits = [&](double size) {
        return TextMeasure::measure(text_, font_.withSize(size), width).lines <= ownLines;
    };
    if (fits(font_.size))
        return font_;
    const double smallest =
        std::min(font_.size, minimumScale_ > 0 ? font_.size * minimumScale_ : kSmallestFontSize);
    const double natural = TextMeasure::size(text_, font_).width;
    // The size scaled by the widths starts the search, from one side or the other.
    const double guess = std::max(font_.size * width / natural, smallest);
    double fitting = guess;
    double tooLarge = font_.size;
    if (!fits(guess)) {
        // Below its minimum the text is cut, as the phone cuts it.
        if (!fits(smallest))
            return font_.withSize(smallest);
        fitting = smallest;
        tooLarge = guess;
    }
    // The largest size that fits, between one that fits and one that does not.
    for (int step = 0; step < kMostSearchSteps && tooLarge - fitting > kFontSizePrecision; ++step) {
        const double middle = (fitting + tooLarge) / 2;
        (fits(middle) ? fitting : tooLarge) = middle;
    }
    return font_.withSize(fitting);
}

Size Label::sizeThatFits(Size size) const
{
    double width = lines_ == 1 || size.width <= 0 ? TextMeasure::kNoLimit : size.width;
    if (attributed_)
        return TextMeasure::measure(*attributed_, font_, width, lines_).size;
    return TextMeasure::measure(text_, font_, width, 0, lines_).size;
}

void Label::draw(ImageContext& context, const Rect&)
{
    TextStyle style{displayedFont(), textColor_, alignment_, lineBreak_, lines_, true};
    // The text stays within the frame, as the phone's labels keep it: a label
    // lower than its line (a one-point rule with a text) shows only its own height.
    context.saveState();
    context.clipToRect(bounds());
    if (attributed_)
        context.drawText(*attributed_, bounds(), style);
    else
        context.drawText(text_, bounds(), style);
    context.restoreState();
}

} // namespace platform
