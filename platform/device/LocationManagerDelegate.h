#pragma once

#include <optional>
#include <string>

#include "platform/device/Location.h"

namespace platform {

class LocationManager;
enum class LocationAuthorization;

// Hears a location manager on the main queue. Every operation is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didChangeAuthorization(LocationManager& manager, LocationAuthorization status)
    {
        (void)manager;
        (void)status;
    }
    // `previous` is the fix this manager reported before, if any.
    virtual void didUpdateLocation(LocationManager& manager, const Location& location,
                                   const std::optional<Location>& previous)
    {
        (void)manager;
        (void)location;
        (void)previous;
    }
    virtual void didFail(LocationManager& manager, const std::string& error)
    {
        (void)manager;
        (void)error;
    }
};

} // namespace platform
