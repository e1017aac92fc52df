#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextRange.h"

namespace platform {

// Text with styled ranges: font, colour, strikethrough and paragraph line spacing.
// Ranges are in UTF-16 units; a range reaching past the end is cut at the end.
// Where ranges overlap, the one set last wins for that attribute.
class AttributedString {
public:
    struct Run {
        TextRange range;
        std::optional<Font> font;
        std::optional<Color> color;
        std::optional<int> strikethrough; // 0 none, 1 single line
        std::optional<double> lineSpacing;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text) : text_(std::move(text)) {}

    const std::string& string() const { return text_; }
    // Length in UTF-16 units.
    std::size_t length() const;

    void setFont(const Font& font, TextRange range);
    void setColor(const Color& color, TextRange range);
    void setStrikethrough(int style, TextRange range);
    void setLineSpacing(double spacing, TextRange range);
    void append(const AttributedString& other);

    const std::vector<Run>& runs() const { return runs_; }
    // The largest paragraph line spacing set anywhere, 0 when none.
    double lineSpacing() const;

    // Byte offset in the UTF-8 text of a UTF-16 index (cut at the end of the text).
    std::size_t byteOffset(std::size_t utf16Index) const;

    bool operator==(const AttributedString&) const = default;

private:
    Run& addRun(TextRange range);

    std::string text_;
    std::vector<Run> runs_;
};

} // namespace platform
