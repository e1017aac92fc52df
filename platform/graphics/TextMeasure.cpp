/*
 * Measures plain and attributed text by building a TextLayout and reading its line widths and
 * height, counting only the first maxLines lines when maxLines is positive; an empty text skips
 * the layout and measures zero.
 */
#include "platform/graphics/TextMeasure.h"

#include <algorithm>

#include "platform/graphics/TextLayout.h"

namespace platform {

namespace {

TextMeasure::Layout measureLayout(const TextLayout& layout, int maxLines)
{
    int count = layout.lineCount();
    if (maxLines > 0)
        count = std::min(count, maxLines);
    double width = 0;
    for (int i = 0; i < count; ++i)
        width = std::max(width, layout.lineWidth(i));
    // The width is the widest of the counted lines only, so a long line cut off by maxLines does
    // not widen the result.
    return {{width, layout.height(count)}, count};
}

} // namespace

TextMeasure::Layout TextMeasure::measure(const std::string& text, const Font& font, double maxWidth,
                                         double lineSpacing, int maxLines)
{
    if (text.empty())
        return {};
    TextLayout layout(text, font, maxWidth);
    Layout result = measureLayout(layout, maxLines);
    // The given spacing is added once per gap between counted lines: three lines at spacing 4 add
    // 8 to the height, and one line adds nothing.
    if (result.lines > 1)
        result.size.height += lineSpacing * (result.lines - 1);
    return result;
}

TextMeasure::Layout TextMeasure::measure(const AttributedString& text, const Font& baseFont, double maxWidth,
                                         int maxLines)
{
    if (text.string().empty())
        return {};
    return measureLayout(TextLayout(text, baseFont, maxWidth), maxLines);
}

} // namespace platform
