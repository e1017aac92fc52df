/*
 * Tests the location manager and the reverse geocoder through their static hooks. feed hands a fix
 * to every manager that is updating and returns how many there are. setAuthorizationStatus and
 * fail play the system's part, and setAnswer sets what the geocoder finds. Listener records each
 * delegate call in order, and the tests read those records only after draining the main run loop,
 * since nothing arrives before that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/LocationManager.h"
#include "platform/device/ReverseGeocoder.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

using namespace platform;

namespace {

struct Listener : LocationManagerDelegate, ReverseGeocoderDelegate {
    std::vector<LocationAuthorization> statuses;
    std::vector<Location> fixes;
    // One entry per fix, holding the location before it. The entry is empty for the first fix.
    std::vector<std::optional<Location>> previous;
    std::vector<std::string> failures;
    std::optional<Placemark> place;

    void didChangeAuthorization(LocationManager&, LocationAuthorization status) override { statuses.push_back(status); }
    void didUpdateLocation(LocationManager&, const Location& fix, const std::optional<Location>& before) override
    {
        fixes.push_back(fix);
        previous.push_back(before);
    }
    void didFail(LocationManager&, const std::string& error) override { failures.push_back(error); }
    void didFindPlacemark(ReverseGeocoder&, const Placemark& p) override { place = p; }
    // Geocoder failures get a prefix so they can be told apart from the manager's failures in the
    // shared list.
    void didFail(ReverseGeocoder&, const std::string& error) override { failures.push_back("geocoder: " + error); }
};

} // namespace

TEST(LocationManagerTest, FixesReachUpdatingManagersOnTheMainQueueWithTheirAge)
{
    auto listener = std::make_shared<Listener>();
    auto manager = LocationManager::create();
    auto idle = LocationManager::create();
    manager->setDelegate(listener);
    idle->setDelegate(listener);
    manager->startUpdatingLocation();

    // Only manager has started updating, so feed reaches one manager. The fix is 30 seconds old,
    // so its timestamp should equal now minus 30.
    EXPECT_EQ(LocationManager::feed({29.87, 121.55}, 30), 1);
    EXPECT_TRUE(listener->fixes.empty());
    RunLoop::main().drain();
    // There are two entries because setDelegate was called twice with the same listener, once on
    // each manager.
    EXPECT_EQ(listener->statuses.size(), 2u) << "a new delegate hears the current permission";
    ASSERT_EQ(listener->fixes.size(), 1u);
    EXPECT_DOUBLE_EQ(listener->fixes[0].timestamp, Clock::now() - 30);
    EXPECT_FALSE(listener->previous[0]);

    LocationManager::feed({29.88, 121.56});
    RunLoop::main().drain();
    ASSERT_EQ(listener->fixes.size(), 2u);
    EXPECT_EQ(listener->previous[1]->coordinate, (Coordinate{29.87, 121.55}));

    // A fix handed over just before the stop is not heard after it.
    LocationManager::feed({1, 1});
    // The stop comes before the drain, so the queued delivery of the {1, 1} fix must be dropped.
    manager->stopUpdatingLocation();
    RunLoop::main().drain();
    EXPECT_EQ(listener->fixes.size(), 2u);
}

TEST(LocationManagerTest, PermissionDecidesWhetherFixesOrAFailureArrive)
{
    auto listener = std::make_shared<Listener>();
    auto manager = LocationManager::create();
    manager->setDelegate(listener);

    LocationManager::setAuthorizationStatus(LocationAuthorization::NotDetermined);
    manager->startUpdatingLocation();
    // While permission is undecided, the started manager takes no fix and reports no failure.
    EXPECT_EQ(LocationManager::feed({1, 1}), 0);
    RunLoop::main().drain();
    EXPECT_TRUE(listener->fixes.empty());
    EXPECT_TRUE(listener->failures.empty());

    LocationManager::setAuthorizationStatus(LocationAuthorization::Denied);
    // Restarting under Denied yields exactly one failure, "denied", together with the new status.
    manager->stopUpdatingLocation();
    manager->startUpdatingLocation();
    RunLoop::main().drain();
    EXPECT_EQ(listener->failures, (std::vector<std::string>{"denied"}));
    EXPECT_EQ(listener->statuses.back(), LocationAuthorization::Denied);

    LocationManager::setAuthorizationStatus(LocationAuthorization::Always);
    // Once permission is granted, a failure raised through fail still reaches the delegate.
    LocationManager::fail("network");
    RunLoop::main().drain();
    EXPECT_EQ(listener->failures.back(), "network");
}

TEST(ReverseGeocoderTest, AnswersWithTheSetPlaceOrAFailureAndLivesUntilThen)
{
    auto listener = std::make_shared<Listener>();
    auto geocoder = ReverseGeocoder::create({29.87, 121.55});
    geocoder->setDelegate(listener);
    geocoder->start();
    // The weak pointer shows that the geocoder outlives its last owner while its query is pending,
    // and is released once it has answered.
    std::weak_ptr<ReverseGeocoder> weak = geocoder;
    geocoder.reset();
    EXPECT_FALSE(weak.expired()) << "a started query keeps its geocoder";
    RunLoop::main().drain();
    // With no answer set, the query fails with "no place found".
    EXPECT_EQ(listener->failures, (std::vector<std::string>{"geocoder: no place found"}));
    EXPECT_TRUE(weak.expired());

    ReverseGeocoder::setAnswer(Placemark{"中国", "浙江", "宁波市", "", ""});
    auto second = ReverseGeocoder::create({29.87, 121.55});
    second->setDelegate(listener);
    second->start();
    RunLoop::main().drain();
    ASSERT_TRUE(listener->place);
    EXPECT_EQ(listener->place->locality, "宁波市");
    // Both queries are counted, including the one that failed.
    EXPECT_EQ(ReverseGeocoder::queryCount(), 2);
}
