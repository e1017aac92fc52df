/*
 * Implements the text helpers. The blank check passes the text to StringUtils. The digit check
 * walks the UTF-8 text one code point at a time with ICU. The grouping counts and cuts the text in
 * UTF-16 units through the platform text helpers.
 */
#include "core/NSString_CreateNewString.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/foundation/Text.h"

namespace NSString_CreateNewString {

bool judgeIsBlankStringWithString(std::string_view text)
{
    return StringUtils::isEmptyString(text);
}

bool isPureNumbersCharacters(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // A malformed UTF-8 sequence sets c negative and gives false; u_isdigit takes any Unicode
        // decimal digit, and an empty text never enters the loop and gives true.
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !u_isdigit(c)) {
            return false;
        }
    }
    return true;
}

std::string addSpaceToString(std::string_view text, std::size_t location, std::size_t length)
{
    std::string result(text);
    // The blank count is fixed from the starting length: "123456789" has 9 units, so at most 9 / 4
    // = 2 blanks.
    const std::size_t blocks = platform::text::utf16Length(text) / 4;
    for (std::size_t i = 0; i < blocks; ++i) {
        // Measured again on each pass, as every blank inserted lengthens the result.
        const std::size_t units = platform::text::utf16Length(result);
        // A range past the end has nothing to group.
        if (location + length > units) {
            break;
        }
        result = platform::text::utf16Prefix(result, location + length) + " " +
                 platform::text::utf16Substring(result, location + length, units - location - length);
        // Four units of the block plus the blank just inserted. With (3, 1), the first cut at 4
        // gives "1234 56789", and the next cut at 9 gives "1234 5678 9".
        location += 5;
    }
    return result;
}

} // namespace NSString_CreateNewString
