/*
 * Puts an outside value into an address either as one fully escaped query value or, in a path,
 * only when it is nonempty ASCII digits.
 */
#include "core/UrlValue.h"

#include <algorithm>

#include "platform/foundation/Text.h"

std::string UrlValue::inQuery(std::string_view value)
{
    return platform::text::escapeQueryValue(value);
}

std::optional<std::string> UrlValue::inPath(std::string_view value)
{
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::string(value);
}
