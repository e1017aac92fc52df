/*
 * Records a hand-off to the maps app as a "maps" event, listing each item as a current-location
 * marker or as coordinates with a name, and always returns true.
 */
#include "platform/clients/SystemMaps.h"

#include <nlohmann/json.hpp>

#include "platform/clients/ClientEvents.h"

namespace platform {

bool SystemMaps::openMapsWithItems(const std::vector<MapItem>& items, const MapsLaunchOptions& options)
{
    nlohmann::json places = nlohmann::json::array();
    for (const auto& item : items) {
        // Current-location items log no coordinates, so their zeroed latitude and longitude never
        // appear.
        if (item.isCurrentLocation)
            places.push_back({{"currentLocation", true}});
        else
            places.push_back({{"latitude", item.latitude}, {"longitude", item.longitude}, {"name", item.name}});
    }
    ClientEvents::shared().record("maps", "openMapsWithItems",
                                  {{"items", std::move(places)},
                                   {"directionsMode", options.directionsMode},
                                   {"showsTraffic", options.showsTraffic}});
    return true;
}

} // namespace platform
