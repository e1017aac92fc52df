#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The province and the city of the web geocoder's reply, read from its first
// "Placemark" ("AddressDetails"."Country"."AdministrativeArea", with its
// "AdministrativeAreaName" and its "Locality"."LocalityName"). A name whose
// path is missing, or that is not a JSON text, is empty; so are both when the
// reply is not JSON.
struct GeocodeReply {
    std::string province;
    std::string city;

    static GeocodeReply read(const std::vector<std::uint8_t>& body);
};
