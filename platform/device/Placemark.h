#pragma once

#include <string>

namespace platform {

// What a reverse geocoder tells of a place.
struct Placemark {
    std::string country;
    std::string administrativeArea;  // province
    std::string locality;            // city
    std::string subLocality;
    std::string thoroughfare;
};

} // namespace platform
