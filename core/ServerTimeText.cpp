#include "core/ServerTimeText.h"

#include "platform/foundation/Text.h"

namespace {
constexpr std::size_t kDateTimeLength = 19;
constexpr std::size_t kSeparatorIndex = 10;
} // namespace

std::string ServerTimeText::displayText(std::string_view text)
{
    if (platform::text::utf16Length(text) < kDateTimeLength)
        return std::string(text);
    return platform::text::utf16Prefix(text, kSeparatorIndex) + " "
           + platform::text::utf16Substring(text, kSeparatorIndex + 1, kDateTimeLength - kSeparatorIndex - 1);
}

nlohmann::json ServerTimeText::displayValue(const nlohmann::json& value)
{
    if (!value.is_string())
        return value;
    return displayText(value.get_ref<const std::string&>());
}
