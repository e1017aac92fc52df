#include "core/JSONUtil.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/TextEncoding.h"

std::optional<nlohmann::json> JSONUtil::analyData(const std::vector<uint8_t>& bytes)
{
    static constexpr std::string_view encodings[] = {"UTF-8", "UTF-16", "SHIFT_JIS", "EUC-JP", "ISO-2022-JP", "ASCII"};
    // Nearly any even number of bytes decodes as UTF-16, so an encoding wins
    // only when its text is JSON; else the Japanese encodings would never be tried.
    for (std::string_view encoding : encodings) {
        if (auto text = platform::text::decodeBytes(bytes, encoding)) {
            if (auto value = analyString(*text)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JSONUtil::analyString(std::string_view text)
{
    return platform::json::parse(text);
}

std::string JSONUtil::toJson(const nlohmann::json& value)
{
    // Replies may carry invalid UTF-8; write it replaced rather than throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
