#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/TextRange.h"
#include "platform/ui/TextInput.h"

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

} // namespace platform::editing
