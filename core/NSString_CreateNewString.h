#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/StringUtils.h"

// Text operations of the mall, order, address and coin screens.
namespace NSString_CreateNewString {

// Whether a value is absent, null, or a text of nothing but blanks.
bool judgeIsBlankStringWithString(std::string_view text);
// Only a JSON value itself comes here; a text goes to the overload above.
template <std::same_as<nlohmann::json> Json>
bool judgeIsBlankStringWithString(const Json& value)
{
    return StringUtils::isEmptyString(value);
}

// Whether the text holds only decimal digits, or nothing.
bool isPureNumbersCharacters(std::string_view text);

// Groups a text in blocks: text.length / 4 times, the UTF-16 units at
// [location, location + length) get a blank after them and the location moves
// on by 5. With (3, 1), "123456789" becomes "1234 5678 9".
std::string addSpaceToString(std::string_view text, std::size_t location, std::size_t length);

} // namespace NSString_CreateNewString
