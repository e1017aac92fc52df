/*
 * Reads the two texts the header shows out of one weather reply.
 */
#include "user/WeatherInfo.h"

#include "platform/foundation/Json.h"

WeatherInfo WeatherInfo::fromReply(std::string_view body)
{
    namespace json = platform::json;
    WeatherInfo info;
    auto reply = json::parse(body);
    // A body that is not JSON returns the empty record.
    if (!reply)
        return info;
    const auto& weatherinfo = json::member(*reply, "weatherinfo");
    info.lowTemp = json::textValue(json::member(weatherinfo, "temp1"));
    info.weather = json::textValue(json::member(weatherinfo, "weather1"));
    return info;
}
