/*
 * Reads reply codes into a long long from JSON integers or digit text; of takes a reply's "Code"
 * and isSuccess compares it with zero.
 */
#include "core/ReplyCode.h"

#include <charconv>
#include <limits>

std::optional<long long> ReplyCode::read(const nlohmann::json& code)
{
    // Unsigned is checked first because is_number_integer also holds for it; a value above the
    // long long maximum is unreadable, not wrapped.
    if (code.is_number_unsigned()) {
        auto value = code.get<unsigned long long>();
        if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(value);
    }
    if (code.is_number_integer())
        return code.get<long long>();
    if (code.is_string())
        return readText(code.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<long long> ReplyCode::readText(std::string_view text)
{
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "0x1", which parses as 0 and stops at the x; a
    // number out of range fails through error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<long long> ReplyCode::of(const nlohmann::json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    auto code = reply.find("Code");
    return code == reply.end() ? std::nullopt : read(*code);
}

bool ReplyCode::isSuccess(const nlohmann::json& code)
{
    return read(code) == 0;
}
