#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Point.h"
#include "platform/graphics/TextStyle.h"

namespace platform {

class ImageContext;

// A long plain text broken into lines at one width, for a frame that shows a
// band of it at a time (a web page read on). Pango's cost of breaking a text
// grows faster than the text, so each paragraph is broken on its own, and a
// paragraph longer than kPieceBytes in pieces of at most that, each piece
// starting on a new line; each piece is broken once here to learn its height,
// and drawing a band breaks again only the pieces within it. Lines fall as
// TextLayout breaks them, and an empty paragraph is one line of the font.
// Any thread; a layout stays on the thread that made it.
class LongTextLayout {
public:
    static constexpr std::size_t kPieceBytes = 4096;

    LongTextLayout(std::string text, const Font& font, double width);

    double width() const { return width_; }
    double height() const { return pieces_.empty() ? 0 : pieces_.back().top + pieces_.back().height; }

    // Draws the lines that reach into the band from `top` to `bottom` below
    // the text's top, with the text's top-left at `origin`, in the style's
    // colour and alignment.
    void draw(ImageContext& context, Point origin, double top, double bottom, const TextStyle& style) const;

private:
    struct Piece {
        std::size_t start;
        std::size_t length;
        double top;
        double height;
    };

    std::string text_;
    Font font_;
    double width_;
    std::vector<Piece> pieces_;
};

} // namespace platform
