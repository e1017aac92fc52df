#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/TextRange.h"
#include "platform/graphics/TextStyle.h"
#include "platform/ui/TextInput.h"

namespace platform {
class ImageContext;
}

// Editing steps shared by the text input views, in UTF-16 units as the app counts.
namespace platform::editing {

// The range of the last character (two units for one outside the basic plane); empty for an empty text.
TextRange lastCharacter(std::string_view text);
// Range at the end of the text where typing inserts.
TextRange endOf(std::string_view text);
// `text` with `range` replaced by `replacement`.
std::string replace(std::string_view text, TextRange range, std::string_view replacement);
// Key-state words for a dump: the keyboard type when it is not the default.
void describeKeyboard(KeyboardType type, std::vector<std::string>& state);

// The caret of `color` after a line `width` points wide that `alignment` sets
// in `line`: as tall as `font`'s line, in the middle of `line`'s height.
void drawCaretAfter(ImageContext& context, const Rect& line, double width, TextAlignment alignment, const Font& font,
                    const Color& color);

// The one line of text an input view shows (a text field, a search bar, an
// alert's field), set in `area` as `style` says. While it is being edited,
// typing goes to the end of the text, so a line too long for the area slides
// left until its end, and the caret of `caretColor` after it, meet the area's
// right edge, its start cut off there; a caret stands after a line that fits
// too, and alone for an empty text. Otherwise the line shows from its start,
// ended with an ellipsis where it does not fit.
void drawInputLine(ImageContext& context, const std::string& text, const Rect& area, const TextStyle& style,
                   bool editing, const Color& caretColor);

} // namespace platform::editing
