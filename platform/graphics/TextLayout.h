#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextAlignment.h"

struct _cairo;
struct _PangoLayout;

namespace platform {

// A text broken into lines with pango and the platform's CJK font: the one
// place where both measuring (TextMeasure) and drawing (ImageContext) break
// text, so a text is drawn on exactly the lines it was measured on.
//
// The line height is the phone's, not the font's: 1.2 times the largest font
// size on the line. Any thread; a layout stays on the thread that made it.
class TextLayout {
public:
    // Lines are wrapped at `maxWidth` (by word, then by character for a word
    // that does not fit); an infinite or non-positive width keeps each paragraph on one line.
    TextLayout(const std::string& text, const Font& font, double maxWidth);
    // Runs without a font take `baseFont`; run colours and strike-throughs are drawn.
    TextLayout(const AttributedString& text, const Font& baseFont, double maxWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    int lineCount() const;
    double lineHeight(int line) const;
    double lineWidth(int line) const;
    // The paragraph line spacing of the text (attributed text carries its own).
    double lineSpacing() const { return lineSpacing_; }

    // The height of the first `lines` lines, spacing between them included.
    double height(int lines) const;
    // How many of the lines fit into `height` (at least one, at most `maxLines` when positive).
    int linesFitting(double height, int maxLines) const;

    // The rest of the text from the start of `line` on one line of the same
    // width, shortened with an ellipsis where `mode` puts it; text past a line
    // break inside the rest counts as cut off.
    std::unique_ptr<TextLayout> truncatedFrom(int line, LineBreakMode mode) const;

    // Draws `line` with its line box's top-left at (x, top) in the current colour
    // of `cr` (runs with their own colour keep it).
    void drawLine(_cairo* cr, int line, double x, double top) const;

private:
    // `text` is the part of `attributed` (when given) from byte `byteShift` on.
    TextLayout(std::string text, const std::optional<AttributedString>& attributed, std::size_t byteShift,
               const Font& font, double maxWidth);

    _PangoLayout* layout_ = nullptr;
    std::string text_;
    std::optional<AttributedString> attributed_;
    std::size_t byteShift_ = 0;
    Font font_;
    double maxWidth_;
    double lineSpacing_ = 0;
};

} // namespace platform
