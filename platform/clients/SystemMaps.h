#pragma once

#include <string>
#include <vector>

namespace platform {

// One place handed to the phone's own maps application: the reader's current
// location, or a point with a name.
struct MapItem {
    bool isCurrentLocation = false;
    double latitude = 0;
    double longitude = 0;
    std::string name;

    static MapItem forCurrentLocation() { return {true, 0, 0, {}}; }
};

// How the maps application should show a route between the items.
struct MapsLaunchOptions {
    std::string directionsMode;  // "driving", "walking" or "transit"; empty for no route
    bool showsTraffic = false;
};

// The phone's own maps application, which is always there. A hand-off is
// recorded with the other outside calls (client "maps"), so tests and the
// runner's `events` see what the app asked of it.
class SystemMaps {
public:
    static bool openMapsWithItems(const std::vector<MapItem>& items, const MapsLaunchOptions& options);
};

} // namespace platform
