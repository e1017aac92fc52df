#pragma once

#include <string>

#include "platform/device/Placemark.h"

namespace platform {

class ReverseGeocoder;

// Hears a reverse geocoder's one answer on the main queue.
class ReverseGeocoderDelegate {
public:
    virtual ~ReverseGeocoderDelegate() = default;
    virtual void didFindPlacemark(ReverseGeocoder& geocoder, const Placemark& placemark)
    {
        (void)geocoder;
        (void)placemark;
    }
    virtual void didFail(ReverseGeocoder& geocoder, const std::string& error)
    {
        (void)geocoder;
        (void)error;
    }
};

} // namespace platform
