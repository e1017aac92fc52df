#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Reading JSON from bytes or text of an outside service, and writing it.
class JSONUtil {
public:
    // The bytes decoded by the first of UTF-8, UTF-16, Shift-JIS, EUC-JP,
    // ISO-2022-JP and ASCII whose text is JSON, parsed; nothing when none is.
    static std::optional<nlohmann::json> analyData(const std::vector<uint8_t>& bytes);
    // The parsed value; nothing for an empty text or one that is not JSON.
    static std::optional<nlohmann::json> analyString(std::string_view text);
    static std::string toJson(const nlohmann::json& value);
};
