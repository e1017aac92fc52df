#include "platform/ui/TextEditing.h"

#include "platform/foundation/Text.h"

namespace platform::editing {

TextRange lastCharacter(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    std::size_t units = text::utf16Length(text.substr(start));
    std::size_t total = text::utf16Length(text);
    return {total - units, units};
}

TextRange endOf(std::string_view text) { return {text::utf16Length(text), 0}; }

std::string replace(std::string_view text, TextRange range, std::string_view replacement)
{
    std::string head = text::utf16Prefix(text, range.location);
    std::string through = text::utf16Prefix(text, range.end());
    return head + std::string(replacement) + std::string(text.substr(through.size()));
}

void describeKeyboard(KeyboardType type, std::vector<std::string>& state)
{
    switch (type) {
    case KeyboardType::Default: break;
    case KeyboardType::ASCIICapable: state.push_back("keyboard=ascii"); break;
    case KeyboardType::NumbersAndPunctuation: state.push_back("keyboard=numbers-and-punctuation"); break;
    case KeyboardType::URL: state.push_back("keyboard=url"); break;
    case KeyboardType::NumberPad: state.push_back("keyboard=number-pad"); break;
    case KeyboardType::PhonePad: state.push_back("keyboard=phone-pad"); break;
    case KeyboardType::EmailAddress: state.push_back("keyboard=email"); break;
    case KeyboardType::DecimalPad: state.push_back("keyboard=decimal-pad"); break;
    }
}

} // namespace platform::editing
