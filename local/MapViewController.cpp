/*
 * Shows one place on a map and builds routes to it for outside map applications. viewDidLoad
 * decodes the texts, adds the "导航" button and makes the map, which pins currentCoordinate and
 * centres on it. The pin's view selects the pin shortly after it is made, which opens its callout.
 * "导航" refills availableMaps and then shows the sheet, whose buttons after the first map back into
 * that list. The route builders are static and read only their arguments.
 */
#include "local/MapViewController.h"

#include <cstdio>

#include "local/PositionAnnotation.h"
#include "platform/clients/SystemMaps.h"
#include "platform/device/MapAnnotationView.h"
#include "platform/device/MapView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

namespace text = platform::text;

namespace {

constexpr const char* kPinIdentifier = "com.pin";
constexpr double kRegionSpan = 0.2;
constexpr double kCalloutDelay = 0.1;

// Latitude and longitude as the route URLs print them: six decimals.
std::string degrees(double value)
{
    char buffer[64];
    // "%f" prints six decimals, so 31.2 becomes "31.200000".
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string pair(platform::Coordinate coordinate)
{
    return degrees(coordinate.latitude) + "," + degrees(coordinate.longitude);
}

// A text the opener may have percent-encoded, decoded once; a text that is not
// valid percent-encoding stays as it was given, so the pin still shows it.
std::string decodedOnce(const std::string& value)
{
    return text::percentDecode(value).value_or(value);
}

} // namespace

std::string MapViewController::baiduRoute(std::optional<platform::Coordinate> origin, platform::Coordinate place,
                                          const std::string& placeName)
{
    std::string route = "baidumap://map/direction?";
    // Without a fix, the origin and its "&" are left out, and the route starts with the
    // destination.
    if (origin)
        route += "origin=latlng:" + pair(*origin) + "|name:我的位置&";
    route += "destination=latlng:" + pair(place) + "|name:" + text::escapeQueryValue(placeName) + "&mode=transit";
    // The fixed text ("|", "我的位置") is escaped here; the name already is,
    // and escapeDisallowed leaves its escapes alone.
    return text::escapeDisallowed(route);
}

std::string MapViewController::amapRoute(platform::Coordinate place, const std::string& poiName)
{
    // The name is escaped as a query value, so an "&" in it cannot end the poiname parameter.
    return "iosamap://navi?sourceApplication=applicationName&backScheme=applicationScheme&poiname=" +
           text::escapeQueryValue(poiName) + "&poiid=BGVIS&lat=" + degrees(place.latitude) +
           "&lon=" + degrees(place.longitude) + "&dev=1&style=2";
}

std::string MapViewController::googleRoute(std::optional<platform::Coordinate> origin, platform::Coordinate place)
{
    // An empty saddr is the application's own current location.
    std::string route = "comgooglemaps://?saddr=&daddr=" + pair(place);
    // The reader's position only centres the map; the start stays the application's own location.
    if (origin)
        route += "&center=" + pair(*origin);
    return route + "&directionsmode=transit";
}

void MapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Decoded once here, so showing the pin and building routes read plain text.
    shopTitle = decodedOnce(shopTitle);
    shopAddr = decodedOnce(shopAddr);
    setBackTitle("地图", true);
    availableMaps.clear();

    auto routeButton = std::make_shared<platform::Button>(platform::Rect{0, 0, 50, 29});
    routeButton->setTitle("导航");
    routeButton->setTitleColor(platform::Color::white());
    routeButton->titleLabel()->setFont(platform::Font::boldSystem(16));
    routeButton->setShowsTouchWhenHighlighted(true);
    // The button holds the screen weakly, so it does not keep the screen alive; a tap after the
    // screen is gone does nothing.
    routeButton->addAction(platform::ControlEvent::TouchUpInside,
                           [weak = weak_from_this()](platform::Control&) {
                               if (auto self = std::static_pointer_cast<MapViewController>(weak.lock()))
                                   self->searchRoute();
                           });
    navigationItem().setRightBarButtonItem(std::make_shared<platform::BarButtonItem>(routeButton));

    delayMapView();
}

void MapViewController::delayMapView()
{
    // The screen height less 20 for the status bar and 44 for the navigation bar.
    const double height = platform::Device::screenSize().height - 20 - 44;
    mapViewOther = std::make_shared<platform::MapView>(platform::Rect{0, 0, 320, height});
    mapViewOther->setDelegate(sharedAs<platform::MapViewDelegate>());
    mapViewOther->setShowsUserLocation(true);
    setView(mapViewOther);
    locationByAddress(shopAddr);
}

void MapViewController::locationByAddress(const std::string& address)
{
    // The place comes as a coordinate; the address only names it.
    (void)address;
    searchPositon(currentCoordinate);
}

void MapViewController::searchPositon(platform::Coordinate coordinate)
{
    auto pin = PositionAnnotation::initWithCoordinate(coordinate);
    pin->addressStr = shopAddr;
    pin->shopTitle = shopTitle;
    // A copy of the list is passed, so the removal does not run over the list it empties; the map
    // then holds only the new pin.
    mapViewOther->removeAnnotations(std::vector(mapViewOther->annotations()));
    mapViewOther->addAnnotation(pin);
    animateToPlace(coordinate);
}

void MapViewController::animateToPlace(platform::Coordinate coordinate)
{
    // A span of 0.2 degrees each way around the place, set without animation.
    mapViewOther->setRegion({coordinate, kRegionSpan, kRegionSpan}, false);
}

void MapViewController::showCallout()
{
    // Nothing is selected once the pin is gone.
    if (auto pin = delegate.lock())
        mapViewOther->selectAnnotation(pin, true);
}

std::shared_ptr<platform::MapAnnotationView> MapViewController::viewForAnnotation(
    platform::MapView& map, const std::shared_ptr<platform::MapAnnotation>& annotation)
{
    // Any annotation other than the place's pin, such as the reader's own position, gets no view
    // from here.
    if (!std::dynamic_pointer_cast<PositionAnnotation>(annotation)) {
        if (auto own = std::dynamic_pointer_cast<platform::UserLocation>(annotation))
            own->setTitle("当前位置");
        return nullptr;
    }
    auto pinView = map.dequeueReusableAnnotationView(kPinIdentifier);
    if (pinView) {
        pinView->setAnnotation(annotation);
    } else {
        pinView = std::make_shared<platform::MapAnnotationView>(annotation, kPinIdentifier);
        // Only a newly made view records its annotation as the pin whose callout opens.
        delegate = annotation;
    }
    // The pin is selected later, once this call has returned its view.
    platform::MainQueue::postAfter(kCalloutDelay, platform::weakCall(this, &MapViewController::showCallout));
    pinView->setPinColor(platform::PinColor::Red);
    pinView->setCanShowCallout(true);
    return pinView;
}

std::optional<platform::Coordinate> MapViewController::userPosition() const
{
    // Without a map or without a fix the position is empty, and the routes then leave the origin
    // out.
    const auto& fix = mapViewOther ? mapViewOther->userLocation()->location() : std::nullopt;
    if (!fix)
        return std::nullopt;
    return fix->coordinate;
}

void MapViewController::availableMapsApps()
{
    availableMaps.clear();
    auto origin = userPosition();
    auto& app = platform::Application::shared();
    // Each application is offered only when its scheme can be opened, so with none installed the
    // sheet has just the phone's maps.
    if (app.canOpenURL("baidumap://map/"))
        availableMaps.push_back({"百度地图", baiduRoute(origin, currentCoordinate, shopAddr)});
    if (app.canOpenURL("iosamap://"))
        availableMaps.push_back({"高德地图", amapRoute(currentCoordinate, platform::Settings::value("AmapPoiName"))});
    if (app.canOpenURL("comgooglemaps://"))
        availableMaps.push_back({"Google Maps", googleRoute(origin, currentCoordinate)});
}

void MapViewController::searchRoute()
{
    availableMapsApps();
    // Button 0 is the phone's maps; button n opens availableMaps[n - 1], so the list built just
    // above must stay as it is until the tap.
    std::vector<std::string> titles{"使用系统自带地图导航"};
    for (const auto& entry : availableMaps)
        titles.push_back("使用" + entry.name + "导航");
    auto sheet = std::make_shared<platform::ActionSheet>("", sharedAs<platform::ActionSheetDelegate>(), "取消", "",
                                                         titles);
    sheet->showInView(view());
}

void MapViewController::actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex)
{
    (void)sheet;
    if (buttonIndex == 0) {
        platform::MapItem place;
        place.latitude = currentCoordinate.latitude;
        place.longitude = currentCoordinate.longitude;
        place.name = shopAddr;
        // The phone's maps get the reader's current location and the place, and plan a driving
        // route.
        platform::SystemMaps::openMapsWithItems({platform::MapItem::forCurrentLocation(), place},
                                                {"driving", true});
        return;
    }
    auto index = static_cast<std::size_t>(buttonIndex - 1);
    // Any index outside 1 to the list's size opens nothing; a negative index becomes huge once
    // cast, and the first test rules it out.
    if (buttonIndex > 0 && index < availableMaps.size())
        platform::Application::shared().openURL(availableMaps[index].url);
}
