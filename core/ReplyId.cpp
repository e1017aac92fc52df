/*
 * Accepts a reply id only as a non-negative integer or an all-digit text and returns it as decimal
 * text.
 */
#include "core/ReplyId.h"

#include <algorithm>
#include <cstdint>

std::optional<std::string> ReplyId::read(const nlohmann::json& value)
{
    if (value.is_number_unsigned())
        return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= 0 ? std::optional<std::string>(std::to_string(number)) : std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    // Text is returned unchanged, so "007" stays "007" rather than becoming "7".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return text;
}
