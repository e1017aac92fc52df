/*
 * Keeps UTF-8 text with a list of attribute runs. Each setter appends a new run rather than
 * editing an old one, and every range is counted in UTF-16 units.
 */
#include "platform/graphics/AttributedString.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace platform {

std::size_t AttributedString::length() const { return text::utf16Length(text_); }

std::size_t AttributedString::byteOffset(std::size_t utf16Index) const
{
    return text::utf16Prefix(text_, utf16Index).size();
}

AttributedString::Run& AttributedString::addRun(TextRange range)
{
    // For text of length 5, {3, 10} becomes {3, 2} and {8, 1} becomes {5, 0}. After the first
    // clamp, len - location cannot underflow.
    std::size_t len = length();
    range.location = std::min(range.location, len);
    range.length = std::min(range.length, len - range.location);
    // The run has only the attribute that its setter fills in.
    runs_.push_back(Run{range, {}, {}, {}, {}});
    return runs_.back();
}

void AttributedString::setFont(const Font& font, TextRange range) { addRun(range).font = font; }
void AttributedString::setColor(const Color& color, TextRange range) { addRun(range).color = color; }
void AttributedString::setStrikethrough(int style, TextRange range) { addRun(range).strikethrough = style; }
void AttributedString::setLineSpacing(double spacing, TextRange range) { addRun(range).lineSpacing = spacing; }

void AttributedString::append(const AttributedString& other)
{
    // The other string's runs shift by this text's length before the join, so they keep their
    // characters.
    std::size_t shift = length();
    text_ += other.text_;
    for (Run run : other.runs_) {
        run.range.location += shift;
        runs_.push_back(run);
    }
}

double AttributedString::lineSpacing() const
{
    double spacing = 0;
    // Runs of zero length are skipped.
    for (const auto& run : runs_)
        if (run.lineSpacing && run.range.length > 0)
            spacing = std::max(spacing, *run.lineSpacing);
    return spacing;
}

} // namespace platform
