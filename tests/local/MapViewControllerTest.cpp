/*
 * These tests build MapViewController in a fresh window and navigation stack for each open, with
 * the POI name setting overridden and, when given, a reader fix set after the screen is shown.
 * They check the map region, the pin and its open callout, and that title and address are
 * percent-decoded once. The route sheet lists the installed map applications in a fixed order, and
 * each choice opens a link that carries the place, and the reader's position when there is a fix.
 * The system-maps choice sends a client event rather than opening a link.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "local/MapViewController.h"
#include "local/PositionAnnotation.h"
#include "platform/clients/ClientEvents.h"
#include "platform/device/MapAnnotationView.h"
#include "platform/device/MapView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

constexpr platform::Coordinate kPlace{30.287459, 120.153576};
constexpr platform::Coordinate kReader{30.1, 120.2};
// "我的位置", "西湖" and "霁川" as UTF-8 escapes.
const std::string kMyPosition = "%E6%88%91%E7%9A%84%E4%BD%8D%E7%BD%AE";
const std::string kWestLake = "%E8%A5%BF%E6%B9%96";

// A map screen of the place on a shown stack, with the reader's position when given.
class MapViewControllerTest : public ::testing::Test {
protected:
    // The override fixes the poiname sent to the Amap route, and TearDown resets it. The fix is
    // set after a short wait so the map has a user location to update.
    void open(const std::string& title, const std::string& address, std::optional<platform::Coordinate> reader)
    {
        platform::Settings::setOverrides({{"AmapPoiName", "霁川"}});
        window = std::make_shared<platform::Window>(platform::Device::screenBounds());
        window->makeKeyAndVisible();
        map = std::make_shared<MapViewController>();
        map->currentCoordinate = kPlace;
        map->shopTitle = title;
        map->shopAddr = address;
        auto stack = std::make_shared<platform::NavigationController>();
        stack->setViewControllers({map}, false);
        window->setRootViewController(stack);
        ui.wait(0.5);
        if (reader) {
            platform::Location fix;
            fix.coordinate = *reader;
            map->mapViewOther->userLocation()->setLocation(fix);
        }
    }
    void TearDown() override { platform::Settings::reset(); }

    // Gives an empty list when no sheet appeared.
    std::vector<std::string> routeSheet()
    {
        map->searchRoute();
        auto sheet = ui.sheet();
        return sheet ? sheet->buttonTitles() : std::vector<std::string>{};
    }

    platform::testing::UiDriver ui;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<MapViewController> map;
};

} // namespace

TEST_F(MapViewControllerTest, ThePinStandsAtThePlaceWithItsCalloutOpen)
{
    open("%E9%9C%81%E5%B7%9D%E5%B1%B1%E8%8C%B6", kWestLake + "%2018%E5%8F%B7", kReader);
    EXPECT_EQ(map->mapViewOther->region().center, kPlace);
    // The region spans 0.2 degrees each way around the place.
    EXPECT_EQ(map->mapViewOther->region().latitudeDelta, 0.2);
    EXPECT_EQ(map->mapViewOther->region().longitudeDelta, 0.2);
    std::shared_ptr<PositionAnnotation> pin;
    for (const auto& annotation : map->mapViewOther->annotations())
        if (auto found = std::dynamic_pointer_cast<PositionAnnotation>(annotation))
            pin = found;
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->title(), "霁川山茶");
    // The escaped space before 18号 is decoded like the rest of the text.
    EXPECT_EQ(pin->subtitle(), "西湖 18号");
    auto view = map->mapViewOther->viewForAnnotation(*pin);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isCalloutShown());
    EXPECT_EQ(view->pinColor(), platform::PinColor::Red);
}

TEST_F(MapViewControllerTest, TextsAreDecodedOnceAndKeptWhenTheyAreNoEscapes)
{
    struct Case {
        const char* given;
        const char* shown;
    };
    const Case cases[] = {
        {"%E8%A5%BF%E6%B9%96", "西湖"},
        {"%2541", "%41"},   // decoded once, not twice
        {"100%", "100%"},   // not valid percent-encoding: shown as given
        {"西湖 A+B", "西湖 A+B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        open(c.given, c.given, std::nullopt);
        EXPECT_EQ(map->shopTitle, c.shown);
        EXPECT_EQ(map->shopAddr, c.shown);
    }
}

TEST_F(MapViewControllerTest, TheSheetOffersTheInstalledMapApplicationsInOrder)
{
    struct Case {
        std::vector<std::string> installed;
        std::vector<std::string> buttons;
    };
    // Buttons follow a fixed order whatever order the schemes are installed in: the system maps
    // first, then Baidu, Amap and Google, with cancel always last.
    const Case cases[] = {
        {{}, {"使用系统自带地图导航", "取消"}},
        {{"baidumap", "comgooglemaps"}, {"使用系统自带地图导航", "使用百度地图导航", "使用Google Maps导航", "取消"}},
        {{"comgooglemaps", "iosamap", "baidumap"},
         {"使用系统自带地图导航", "使用百度地图导航", "使用高德地图导航", "使用Google Maps导航", "取消"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        open("店", kWestLake, kReader);
        platform::Application::shared().setInstalledSchemes(c.installed);
        EXPECT_EQ(routeSheet(), c.buttons);
        EXPECT_EQ(ui.sheet()->cancelButtonIndex(), static_cast<int>(c.buttons.size()) - 1);
        ui.answerSheet("取消");
        // Cancel opens no application.
        EXPECT_TRUE(platform::Application::shared().openedURLs().empty());
    }
}

TEST_F(MapViewControllerTest, EachRouteEndsAtThePlaceAndIsEscapedOnce)
{
    open("店", kWestLake + "%20A%26B", kReader);
    platform::Application::shared().setInstalledSchemes({"baidumap", "iosamap", "comgooglemaps"});
    // The coordinates are printed with six decimals and the pipe is escaped as %7C. The address
    // keeps its escapes exactly as given, so %20A%26B is not escaped a second time. Google centres
    // on the reader's fix.
    const std::vector<std::string> expected = {
        "baidumap://map/direction?origin=latlng:30.100000,120.200000%7Cname:" + kMyPosition +
            "&destination=latlng:30.287459,120.153576%7Cname:" + kWestLake + "%20A%26B&mode=transit",
        "iosamap://navi?sourceApplication=applicationName&backScheme=applicationScheme&poiname=%E9%9C%81%E5%B7%9D"
        "&poiid=BGVIS&lat=30.287459&lon=120.153576&dev=1&style=2",
        "comgooglemaps://?saddr=&daddr=30.287459,120.153576&center=30.100000,120.200000&directionsmode=transit",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        routeSheet();
        // Button 0 is the system maps, so the installed applications are answered at indexes 1 to
        // 3.
        ui.answerSheet(static_cast<int>(i) + 1);
        ASSERT_EQ(platform::Application::shared().openedURLs().size(), i + 1);
        const std::string& opened = platform::Application::shared().openedURLs().back();
        EXPECT_EQ(opened, expected[i]);
        EXPECT_TRUE(platform::Application::isValidURL(opened));
    }
}

TEST_F(MapViewControllerTest, WithoutAFixTheRoutesLeaveTheOriginToTheApplication)
{
    open("店", kWestLake, std::nullopt);
    platform::Application::shared().setInstalledSchemes({"baidumap", "comgooglemaps"});
    routeSheet();
    ui.answerSheet("使用百度地图导航");
    routeSheet();
    ui.answerSheet("使用Google Maps导航");
    // Without a fix, Baidu has no origin and Google has no center.
    EXPECT_EQ(platform::Application::shared().openedURLs(),
              (std::vector<std::string>{
                  "baidumap://map/direction?destination=latlng:30.287459,120.153576%7Cname:" + kWestLake + "&mode=transit",
                  "comgooglemaps://?saddr=&daddr=30.287459,120.153576&directionsmode=transit"}));
}

TEST_F(MapViewControllerTest, TheSystemMapsGetACarRouteFromHereToThePlace)
{
    open("店", kWestLake, kReader);
    platform::ClientEvents::shared().clear();
    routeSheet();
    ui.answerSheet("使用系统自带地图导航");
    auto events = platform::ClientEvents::shared().of("maps");
    ASSERT_EQ(events.size(), 1u);
    // One maps event asks for a driving route with traffic, from the current location to the
    // place, named by its decoded address.
    EXPECT_EQ(events[0].args, nlohmann::json::parse(R"({"directionsMode":"driving","showsTraffic":true,"items":[
        {"currentLocation":true},{"latitude":30.287459,"longitude":120.153576,"name":"西湖"}]})"));
    EXPECT_TRUE(platform::Application::shared().openedURLs().empty());
}
