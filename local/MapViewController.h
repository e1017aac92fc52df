#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "platform/device/Coordinate.h"
#include "platform/device/MapViewDelegate.h"
#include "platform/ui/ActionSheetDelegate.h"

namespace platform {
class MapView;
}

// The map of one place (a shop, a directory entry, an activity venue): a red
// pin with its callout beside the reader's own position, and "导航", which
// hands a route to the place to the phone's maps application or to one of the
// outside map applications installed. The opener sets the place before the
// push; its texts may come percent-encoded.
class MapViewController : public BaseViewController,
                          public platform::MapViewDelegate,
                          public platform::ActionSheetDelegate {
public:
    // One route of an installed map application: "name" as the sheet shows it
    // and "url", the route ready to open.
    struct RouteEntry {
        std::string name;
        std::string url;
    };

    std::string className() const override { return "MapViewController"; }

    void viewDidLoad() override;

    // The route sheet: the phone's maps, one button per installed map
    // application, "取消".
    void searchRoute();
    // Refills availableMaps from the map applications installed now.
    void availableMapsApps();
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;

    // The route of each outside application from `origin` (the reader's
    // position; without a fix the route leaves the origin to the
    // application) to `place`, named `placeName`. Every value is escaped once
    // as what it is in the URL, so an address with "&" or "%" cannot change
    // the route, and the URL opens as it stands.
    static std::string baiduRoute(std::optional<platform::Coordinate> origin, platform::Coordinate place,
                                  const std::string& placeName);
    static std::string amapRoute(platform::Coordinate place, const std::string& poiName);
    static std::string googleRoute(std::optional<platform::Coordinate> origin, platform::Coordinate place);

    std::shared_ptr<platform::MapAnnotationView> viewForAnnotation(
        platform::MapView& map, const std::shared_ptr<platform::MapAnnotation>& annotation) override;

    std::shared_ptr<platform::MapView> mapViewOther;
    std::string shopTitle;
    std::string shopAddr;
    // The pin whose callout opens; not owned.
    std::weak_ptr<platform::MapAnnotation> delegate;
    std::vector<RouteEntry> availableMaps;
    platform::Coordinate currentCoordinate;

private:
    void delayMapView();
    void locationByAddress(const std::string& address);
    void searchPositon(platform::Coordinate coordinate);
    void animateToPlace(platform::Coordinate coordinate);
    void showCallout();
    std::optional<platform::Coordinate> userPosition() const;
};
