#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// How a date-time text of the server is shown and read: the server writes
// "2026-12-14T10:00:00", possibly with fractions of a second or a zone after
// it; the app shows "2026-12-14 10:00:00". On a text of 19 or more characters
// (UTF-16 units) the character at index 10, whatever it is, becomes one blank
// and the text is cut to its first 19 characters. A shorter text is left as it
// is, and so is any value that is not text.
class ServerTimeText {
public:
    static std::string displayText(std::string_view text);
    static nlohmann::json displayValue(const nlohmann::json& value);
};
