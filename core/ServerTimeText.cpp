/*
 * Reformats a server date-time text by counting UTF-16 units, and reformats a JSON value only when
 * it holds a string.
 */
#include "core/ServerTimeText.h"

#include "platform/foundation/Text.h"

namespace {
constexpr std::size_t kServerDateTimeLength = 19;
constexpr std::size_t kServerTimeSeparatorIndex = 10;
} // namespace

std::string ServerTimeText::displayText(std::string_view text)
{
    if (platform::text::utf16Length(text) < kServerDateTimeLength)
        return std::string(text);
    // The eight units after the separator (19 - 10 - 1) are the hh:mm:ss part, and anything past
    // them is dropped.
    return platform::text::utf16Prefix(text, kServerTimeSeparatorIndex) + " "
           + platform::text::utf16Substring(text, kServerTimeSeparatorIndex + 1, kServerDateTimeLength - kServerTimeSeparatorIndex - 1);
}

nlohmann::json ServerTimeText::displayValue(const nlohmann::json& value)
{
    if (!value.is_string())
        return value;
    return displayText(value.get_ref<const std::string&>());
}
