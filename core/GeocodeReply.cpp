#include "core/GeocodeReply.h"

#include <initializer_list>

#include "core/JSONUtil.h"
#include "platform/foundation/Json.h"

namespace {

// The text at the end of a path of object keys; the empty text when any step
// is missing or of another kind.
std::string geocodeTextAt(const nlohmann::json& from, std::initializer_list<const char*> path)
{
    const nlohmann::json* value = &from;
    for (const char* key : path) {
        if (!value->is_object() || !value->contains(key))
            return "";
        value = &(*value)[key];
    }
    return value->is_string() ? value->get<std::string>() : "";
}

} // namespace

GeocodeReply GeocodeReply::read(const std::vector<std::uint8_t>& body)
{
    GeocodeReply place;
    const nlohmann::json reply = JSONUtil::analyData(body).value_or(nullptr);
    const nlohmann::json& places = platform::json::member(reply, "Placemark");
    if (places.is_array() && !places.empty()) {
        const nlohmann::json& country =
            platform::json::member(platform::json::member(places[0], "AddressDetails"), "Country");
        place.province = geocodeTextAt(country, {"AdministrativeArea", "AdministrativeAreaName"});
        place.city = geocodeTextAt(country, {"AdministrativeArea", "Locality", "LocalityName"});
    }
    return place;
}
