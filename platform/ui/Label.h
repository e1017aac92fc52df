#pragma once

#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextAlignment.h"
#include "platform/ui/View.h"

namespace platform {

// Read-only text: plain or attributed, in a font and colour, on a number of
// lines (0: as many as it needs). Measured with TextMeasure, so sizeToFit gives
// the size that is drawn. Takes no touches unless told to.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    std::string className() const override { return "Label"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Setting attributed text sets the plain text to its characters; setting plain text drops the attributes.
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(const AttributedString& text);

    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines) { lines_ = lines < 0 ? 0 : lines; }
    LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreak_ = mode; }
    bool adjustsFontSizeToFitWidth() const { return fitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { fitWidth_ = adjusts; }
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double factor) { minimumScale_ = factor; }

    // The font the text is drawn in: the label's font, or, for a one-line label
    // that shrinks to fit its width and whose text is wider, the largest size (to
    // a hundredth of a point) at which the whole text is drawn within that width.
    // Never below the minimum scale factor (one point when it is 0): a text too
    // wide even there is drawn at that size and cut, as the phone draws it.
    Font displayedFont() const;
    // The size the text takes within `size`'s width (a one-line label takes no width limit).
    Size sizeThatFits(Size size) const override;
    // The text in the middle of the bounds' height, on the lines it was measured on.
    void draw(ImageContext& context, const Rect& rect) override;

    std::string dumpText() const override { return text_; }

private:
    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    int lines_ = 1;
    LineBreakMode lineBreak_ = LineBreakMode::TruncateTail;
    bool fitWidth_ = false;
    double minimumScale_ = 0;
};

} // namespace platform
