/*
 * Tests a map view's annotations, their pin views, selection with callouts, the user's position,
 * and how pins are drawn. Screen is the map's delegate. For the user's position it hands back
 * nothing, so the map supplies that view itself. For every other place it reuses a pin under the
 * "com.pin" identifier or makes a new one, counting each one it makes. Screen also records every
 * delegate call it hears as a string, in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/LocationManager.h"
#include "platform/device/MapView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewRenderer.h"

using namespace platform;

namespace {

struct Place : MapAnnotation {
    Coordinate at;
    std::string name, address;
    Place(Coordinate c, std::string n, std::string a) : at(c), name(std::move(n)), address(std::move(a)) {}
    Coordinate coordinate() const override { return at; }
    std::string title() const override { return name; }
    std::string subtitle() const override { return address; }
};

// Pins places under one reuse identifier, leaves the user's position to the map.
struct Screen : MapViewDelegate {
    // Counts pins made new rather than taken from the reuse queue. A count of 1 after the second
    // place shows that the pin was reused.
    int madePins = 0;
    std::vector<std::string> heard;
    std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView& map,
                                                         const std::shared_ptr<MapAnnotation>& annotation) override
    {
        // The title set here is what the map's user location reports later on.
        if (auto user = std::dynamic_pointer_cast<UserLocation>(annotation)) {
            user->setTitle("当前位置");
            return nullptr;
        }
        auto pin = map.dequeueReusableAnnotationView("com.pin");
        if (!pin) {
            pin = std::make_shared<MapAnnotationView>(annotation, "com.pin");
            ++madePins;
        }
        pin->setCanShowCallout(true);
        return pin;
    }
    void didSelectAnnotationView(MapView&, MapAnnotationView& view) override
    {
        heard.push_back("select " + view.annotation()->title());
    }
    void didUpdateUserLocation(MapView&, UserLocation& location) override
    {
        // to_string writes six decimals, so 29.87 becomes "29.870000" and its first five
        // characters are "29.87".
        heard.push_back("user " + std::to_string(location.coordinate().latitude).substr(0, 5));
    }
    void regionDidChange(MapView&, bool) override { heard.push_back("region"); }
};

} // namespace

TEST(MapViewTest, PinsAreMadeByTheDelegateReusedAndSelectedWithTheirCallout)
{
    auto map = std::make_shared<MapView>(Rect{0, 0, 320, 480});
    auto screen = std::make_shared<Screen>();
    map->setDelegate(screen);
    auto shop = std::make_shared<Place>(Coordinate{29.87, 121.55}, "书店", "中山路 1 号");
    map->addAnnotation(shop);
    // A 0.2 by 0.2 span centred on the shop's own coordinate places it at the middle of the
    // 320×480 view, at (160, 240).
    map->setRegion({{29.87, 121.55}, 0.2, 0.2}, false);
    EXPECT_FALSE(map->viewForAnnotation(*shop)) << "views come a turn of the run loop later";
    RunLoop::main().drain();
    auto pin = map->viewForAnnotation(*shop);
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->superview(), map);
    EXPECT_EQ(pin->frame().midX(), 160) << "the place is at the centre of the region";
    // It is the pin's bottom edge that stands on the point, not its middle.
    EXPECT_EQ(pin->frame().maxY(), 240);

    map->selectAnnotation(shop, true);
    EXPECT_TRUE(pin->isCalloutShown());
    // The callout text is the title and the subtitle joined by " / ".
    EXPECT_EQ(pin->dumpText(), "书店 / 中山路 1 号");
    EXPECT_EQ(map->selectedAnnotations().size(), 1u);

    // A new place replaces the old one and reuses its pin.
    auto other = std::make_shared<Place>(Coordinate{29.90, 121.60}, "茶馆", "");
    // After every annotation is removed, the delegate's dequeue is expected to hand back the same
    // pin for the new place, and that pin is no longer selected.
    map->removeAnnotations(map->annotations());
    map->addAnnotation(other);
    RunLoop::main().drain();
    EXPECT_EQ(map->viewForAnnotation(*other), pin);
    EXPECT_EQ(screen->madePins, 1);
    EXPECT_FALSE(pin->isSelected());

    Touch touch;
    pin->touchesEnded(touch);
    // The region entry comes from setRegion. The first select comes from selectAnnotation, which
    // the delegate hears too. The last one comes from the touch ending on the reused pin, which
    // now stands for the other place.
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"region", "select 书店", "select 茶馆"}));
}

TEST(MapViewTest, TheUserLocationFollowsTheFixesWhileShown)
{
    auto map = std::make_shared<MapView>(Rect{0, 0, 320, 480});
    auto screen = std::make_shared<Screen>();
    map->setDelegate(screen);
    map->setShowsUserLocation(true);
    RunLoop::main().drain();
    // Turning on the user's position adds no annotation until a fix arrives.
    EXPECT_TRUE(map->annotations().empty());

    LocationManager::feed({29.87, 121.55});
    RunLoop::main().drain();
    ASSERT_EQ(map->annotations().size(), 1u);
    EXPECT_EQ(map->annotations()[0], map->userLocation());
    EXPECT_EQ(map->userLocation()->title(), "当前位置");
    ASSERT_TRUE(map->viewForAnnotation(*map->userLocation()));
    // Only the user update is heard, so showing the position changes no region.
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"user 29.87"}));

    map->setShowsUserLocation(false);
    EXPECT_TRUE(map->annotations().empty());
    // Hiding the user's position removes its annotation without a drain. It also leaves no manager
    // updating, so feed reaches none.
    EXPECT_EQ(LocationManager::feed({1, 1}), 0);
}

TEST(MapViewTest, ThePinAndTheSelectedPinsCalloutAreDrawnOverThePlainMap)
{
    auto map = std::make_shared<MapView>(Rect{0, 0, 320, 480});
    map->setBackgroundColor(Color::white());
    auto screen = std::make_shared<Screen>();
    map->setDelegate(screen);
    auto shop = std::make_shared<Place>(Coordinate{29.87, 121.55}, "书店", "中山路 1 号");
    map->addAnnotation(shop);
    map->setRegion({{29.87, 121.55}, 0.2, 0.2}, false);
    RunLoop::main().drain();
    // Dark and strongly red pixels in a part of the picture.
    auto count = [&](const Image& image, const Rect& r, bool red) {
        int n = 0;
        for (int y = int(r.y); y < int(r.maxY()); ++y)
            for (int x = int(r.x); x < int(r.maxX()); ++x) {
                auto p = image.pixelAt(x, y);
                // Red means red above 180 with green and blue below 100. Dark means all three
                // channels below 90.
                n += red ? (p.red > 180 && p.green < 100 && p.blue < 100) : (p.red < 90 && p.green < 90 && p.blue < 90);
            }
        return n;
    };
    const Rect pinArea{144, 208, 32, 32}; // the pin stands on the centre, (160, 240)
    // This band runs from x 60 to 260 and from y 150 to 205, just above the 32×32 pin square. The
    // pin square itself spans x 144 to 176 and y 208 to 240. The callout's dark title is expected
    // in this band.
    const Rect above{60, 150, 200, 55};

    auto plain = ViewRenderer::image(*map, 1);
    ASSERT_TRUE(plain);
    EXPECT_GT(count(*plain, pinArea, true), 40) << "the pin's head";
    EXPECT_EQ(count(*plain, above, false), 0) << "no callout before the pin is selected";

    map->selectAnnotation(shop, true);
    auto selected = ViewRenderer::image(*map, 1);
    ASSERT_TRUE(selected);
    EXPECT_GT(count(*selected, above, false), 20) << "the callout's title over the pin";
}
