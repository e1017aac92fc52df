#include "platform/graphics/AttributedString.h"

#include <algorithm>

namespace platform {

namespace {
// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
} // namespace

std::size_t AttributedString::length() const
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text_.size();) {
        std::size_t n = sequenceLength(static_cast<unsigned char>(text_[i]));
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::size_t AttributedString::byteOffset(std::size_t utf16Index) const
{
    std::size_t units = 0, i = 0;
    while (i < text_.size() && units < utf16Index) {
        std::size_t n = sequenceLength(static_cast<unsigned char>(text_[i]));
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return std::min(i, text_.size());
}

AttributedString::Run& AttributedString::addRun(TextRange range)
{
    std::size_t len = length();
    range.location = std::min(range.location, len);
    range.length = std::min(range.length, len - range.location);
    runs_.push_back(Run{range, {}, {}, {}, {}});
    return runs_.back();
}

void AttributedString::setFont(const Font& font, TextRange range) { addRun(range).font = font; }
void AttributedString::setColor(const Color& color, TextRange range) { addRun(range).color = color; }
void AttributedString::setStrikethrough(int style, TextRange range) { addRun(range).strikethrough = style; }
void AttributedString::setLineSpacing(double spacing, TextRange range) { addRun(range).lineSpacing = spacing; }

void AttributedString::append(const AttributedString& other)
{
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
    for (const auto& run : runs_)
        if (run.lineSpacing && run.range.length > 0)
            spacing = std::max(spacing, *run.lineSpacing);
    return spacing;
}

} // namespace platform
