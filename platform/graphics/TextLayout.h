#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextAlignment.h"

struct _cairo;
struct _PangoLayout;
struct _PangoLayoutLine;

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
    // The top of `line` below the top of the first, spacing included.
    double lineTop(int line) const;
    // The line at `y` below the top of the first (with the spacing under it):
    // the first line for a `y` above the text, the last for one below it.
    int lineAt(double y) const;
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

    // The lines with their heights and tops, read from pango once: pango finds
    // a line by walking its list from the first, so a text asked line by line
    // would cost the square of its line count.
    struct Lines {
        std::vector<_PangoLayoutLine*> lines;
        std::vector<double> heights;
        std::vector<double> tops;  // one more than the lines: the last is the text's foot
    };
    const Lines& lines() const;
    _PangoLayoutLine* line(int index) const { return lines().lines[static_cast<std::size_t>(index)]; }

    _PangoLayout* layout_ = nullptr;
    mutable std::optional<Lines> lines_;
    std::string text_;
    std::optional<AttributedString> attributed_;
    std::size_t byteShift_ = 0;
    Font font_;
    double maxWidth_;
    double lineSpacing_ = 0;
};

} // namespace platform
