/*
 * Reads the group settings envelope one field at a time. A field is taken only when it was sent as
 * a scalar, so any other field stays unset in the result.
 */
#include "core/NewspaperGroupReply.h"

#include <algorithm>
#include <cctype>

#include "core/ReplyCode.h"
#include "platform/foundation/Json.h"

namespace json = platform::json;

namespace {

bool groupValueSent(const nlohmann::json& value)
{
    // Null, objects and arrays count as not sent.
    return value.is_string() || value.is_number() || value.is_boolean();
}

} // namespace

NewspaperGroupReply NewspaperGroupReply::read(std::string_view text)
{
    NewspaperGroupReply settings;
    auto reply = json::parse(text);
    // An unparsed reply or any code but 0 leaves every field unset.
    if (!reply || ReplyCode::of(*reply) != 0)
        return settings;
    const nlohmann::json& data = json::member(*reply, "Data");

    const nlohmann::json& themeColor = json::member(data, "ThemeColor");
    if (groupValueSent(themeColor)) {
        std::string hexColor = json::textValue(themeColor);
        // Removes every '#', not only a leading one: "#1A2B3C" gives "1A2B3C", while "#12345"
        // leaves five digits and is dropped.
        std::erase(hexColor, '#');
        if (hexColor.empty() || isShowableColor(hexColor))
            settings.themeColor = hexColor;
    }
    const nlohmann::json& loginFirst = json::member(data, "IsLoginFirst");
    // Kept as the JSON value sent (text, number or boolean), not turned into text.
    if (groupValueSent(loginFirst))
        settings.loginFirst = loginFirst;
    const nlohmann::json& sendSMS = json::member(data, "IsSendRegistSMS");
    if (groupValueSent(sendSMS))
        settings.sendRegistSMS = json::textValue(sendSMS);
    return settings;
}

bool NewspaperGroupReply::isShowableColor(const std::string& hexColor)
{
    return hexColor.size() == 6 && std::all_of(hexColor.begin(), hexColor.end(), [](char c) {
               // Either letter case passes; the cast keeps std::isxdigit away from negative char
               // values.
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}
