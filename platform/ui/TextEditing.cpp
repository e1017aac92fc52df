/*
 * Pure helpers that turn the text inputs' UTF-16 positions into edits of UTF-8 strings, and that
 * draw a single input line with its caret. lastCharacter and endOf give the ranges that
 * deleteBackward and insertText pass to replace. drawInputLine lays the line out and hands its
 * width to drawCaretAfter.
 */
#include "platform/ui/TextEditing.h"

#include <limits>

#include "platform/foundation/Text.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextLayout.h"

namespace platform::editing {

TextRange lastCharacter(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t start = text.size() - 1;
    // Backs up over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For "aé" (61 C3 A9),
    // start stops at 1, the last character takes 1 unit and the range is {1, 1}.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    std::size_t units = text::utf16Length(text.substr(start));
    std::size_t total = text::utf16Length(text);
    return {total - units, units};
}

TextRange endOf(std::string_view text) { return {text::utf16Length(text), 0}; }

std::string replace(std::string_view text, TextRange range, std::string_view replacement)
{
    std::string head = text::utf16Prefix(text, range.location);
    std::string through = text::utf16Prefix(text, range.end());
    // The two prefixes turn UTF-16 positions into byte counts. For "abc" and {1, 1}, head is "a"
    // and through is "ab", so "X" gives "aXc".
    return head + std::string(replacement) + std::string(text.substr(through.size()));
}

void describeKeyboard(KeyboardType type, std::vector<std::string>& state)
{
    switch (type) {
    case KeyboardType::Default: break;
    case KeyboardType::ASCIICapable: state.push_back("keyboard=ascii"); break;
    case KeyboardType::NumbersAndPunctuation: state.push_back("keyboard=numbers-and-punctuation"); break;
    case KeyboardType::URL: state.push_back("keyboard=url"); break;
    case KeyboardType::NumberPad: state.push_back("keyboard=number-pad"); break;
    case KeyboardType::PhonePad: state.push_back("keyboard=phone-pad"); break;
    case KeyboardType::EmailAddress: state.push_back("keyboard=email"); break;
    case KeyboardType::DecimalPad: state.push_back("keyboard=decimal-pad"); break;
    }
}

void drawCaretAfter(ImageContext& context, const Rect& line, double width, TextAlignment alignment, const Font& font,
                    const Color& color)
{
    constexpr double kCaretWidth = 2;
    // With a 200-wide line at x 10 and a 50-wide text, the caret stands at 60 left-aligned, 135
    // centred and 210 right-aligned.
    double x = line.x + width;
    if (alignment == TextAlignment::Center)
        x = line.midX() + width / 2;
    else if (alignment == TextAlignment::Right)
        x = line.maxX();
    const double height = font.lineHeight();
    context.fill({x, line.midY() - height / 2, kCaretWidth, height}, color);
}

void drawInputLine(ImageContext& context, const std::string& text, const Rect& area, const TextStyle& style,
                   bool editing, const Color& caretColor)
{
    if (!editing) {
        context.drawText(text, area, style);
        return;
    }
    constexpr double kCaretWidth = 2;
    double width = 0;
    bool slides = false;
    if (!text.empty()) {
        // Laid out unbroken; the caret stands at the end of the last paragraph.
        TextLayout layout(text, style.font, std::numeric_limits<double>::infinity());
        // With infinite width nothing wraps, so lines break only at line breaks, and the last line
        // is the one that typing extends.
        const int last = layout.lineCount() - 1;
        width = layout.lineWidth(last);
        slides = width > area.width;
        const double height = layout.lineHeight(last);
        Rect line{area.x, style.centeredVertically ? area.midY() - height / 2 : area.y,
                  slides ? area.width - kCaretWidth : area.width, height};
        TextStyle shown = style;
        if (slides)
            shown.alignment = TextAlignment::Right;
        context.saveState();
        context.clipToRect(area);
        context.drawLines(layout, last, last + 1, line, shown);
        context.restoreState();
    }
    // A line that slides ends, with its caret, at the area's right edge.
    const Rect caretLine = slides ? Rect{area.x, area.y, area.width - kCaretWidth, area.height} : area;
    drawCaretAfter(context, caretLine, width, slides ? TextAlignment::Right : style.alignment, style.font, caretColor);
}

} // namespace platform::editing
