#pragma once

#include <limits>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Size.h"

namespace platform {

// Breaks text into lines and measures it with pango and the platform's CJK font,
// the same way the screens are drawn. A text's height is its line count times the
// phone's line height (1.2 times the largest font size on each line) plus the
// paragraph line spacing between lines, so one line of 15-pt text is 18 pt high
// whatever the font's own ascent. Widths are the widest line, not rounded.
// Main thread only (pango's context is shared).
class TextMeasure {
public:
    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

    struct Layout {
        Size size;
        int lines = 0;
    };

    // `maxWidth` wraps lines (by word, then by character for a word that does not
    // fit); `maxLines` of 0 keeps every line. An empty text measures 0 x 0.
    static Layout measure(const std::string& text, const Font& font, double maxWidth = kNoLimit,
                          double lineSpacing = 0, int maxLines = 0);
    // Runs without a font take `baseFont`; line spacing comes from the text's paragraph runs.
    static Layout measure(const AttributedString& text, const Font& baseFont, double maxWidth = kNoLimit,
                          int maxLines = 0);

    static Size size(const std::string& text, const Font& font, double maxWidth = kNoLimit,
                     double lineSpacing = 0, int maxLines = 0)
    {
        return measure(text, font, maxWidth, lineSpacing, maxLines).size;
    }
};

} // namespace platform
