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

Font Label::displayedFont() const
{
    if (!fitWidth_ || lines_ != 1 || text_.empty() || bounds().width <= 0)
        return font_;
    double natural = TextMeasure::size(text_, font_).width;
    if (natural <= bounds().width)
        return font_;
    double scale = std::max(bounds().width / natural, minimumScale_);
    return font_.withSize(font_.size * scale);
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
