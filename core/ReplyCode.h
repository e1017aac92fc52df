#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// The "Code" of a server reply, read one way for every reply that decides
// something: the shared reply check, logins, registrations, SMS codes,
// password changes, and money and session replies. A code is a JSON integer or
// a text of digits with an optional leading minus ("0", "-1", "40001"); anything
// else (a fraction, "OK", "", " 0", "0x1", null, true, a list) is unreadable,
// and an unreadable code is never a success.
class ReplyCode {
public:
    static std::optional<long long> read(const nlohmann::json& code);
    static std::optional<long long> readText(std::string_view text);
    // The "Code" of a reply envelope; nothing when the reply is not a JSON
    // object or its code is missing or unreadable.
    static std::optional<long long> of(const nlohmann::json& reply);
    // Whether a code reads as 0.
    static bool isSuccess(const nlohmann::json& code);
};
