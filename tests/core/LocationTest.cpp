#include <gtest/gtest.h>

#include <string>

#include "core/CommonInstance.h"
#include "core/RQAppDelegate.h"
#include "platform/device/LocationManager.h"
#include "platform/device/ReverseGeocoder.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/StandIns.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::LocationAuthorization;
using platform::LocationManager;
using platform::Placemark;
using platform::ReverseGeocoder;
using platform::UserDefaults;

namespace {

// Path the web fallback requests on the harness server; setReply and requestsTo are both keyed by
// it.
constexpr const char* kGeocodePath = "/geocode/maps/geo";
// kNingbo is what a first launch stores as the default and what each fallback in these tests lands
// on; kHangzhou serves as a second, distinct city.
constexpr const char* kNingbo = "101210401";
constexpr const char* kHangzhou = "101210101";

// Lets the fixes and geocoder answers the stand-ins posted reach the app.
void settle()
{
    // ASSERT_TRUE inside a void helper returns only from the helper, so a timeout records a
    // failure but the calling test runs on.
    ASSERT_TRUE(platform::testing::waitForRequests());
}

// Compares both copies of the current city, so a path that updates only CommonInstance or only the
// delegate fails here.
void expectCurrentCity(const AppHarness& app, const std::string& code, const std::string& name)
{
    const auto& common = CommonInstance::instance();
    EXPECT_EQ(common.cityCode, code);
    EXPECT_EQ(common.cityName, name);
    EXPECT_EQ(app.delegate()->strCityCode, code);
    EXPECT_EQ(app.delegate()->strCityName, name);
}

} // namespace

TEST(LocationTest, FirstLaunchStoresNingboAsTheDefaultCityAndKeepsAChosenOne)
{
    AppHarness app;
    app.launch();
    // A fresh harness has no stored city, so the launch writes the default pair.
    EXPECT_EQ(LaunchSupport::stored("defaultcitycode"), kNingbo);
    EXPECT_EQ(LaunchSupport::stored("defaultcityname"), "宁波");

    // A city chosen later is the default from then on.
    UserDefaults::standard().setString("defaultcitycode", kHangzhou);
    UserDefaults::standard().setString("defaultcityname", "杭州");
    // The relaunch keeps the user defaults; storing the default even when a city is already stored
    // would turn these back to kNingbo.
    app.relaunch();
    EXPECT_EQ(LaunchSupport::stored("defaultcitycode"), kHangzhou);
    EXPECT_EQ(LaunchSupport::stored("defaultcityname"), "杭州");
}

TEST(LocationTest, RefusedLocationWarnsOnceAndUsesTheDefaultCity)
{
    AppHarness app;
    // Set before launch so the launch-time check already sees the refusal and raises the warning.
    LocationManager::setAuthorizationStatus(LocationAuthorization::Denied);
    app.launch();

    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "当前定位服务不可用，请打开定位服务");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    // Refusal leaves locationServiceFig set and checkLocationService clear, the same pair the
    // failure test expects after a failed update.
    EXPECT_TRUE(app.delegate()->locationServiceFig);
    EXPECT_FALSE(app.delegate()->checkLocationService);
    expectCurrentCity(app, kNingbo, "宁波");

    ASSERT_TRUE(app.ui().answerAlert("确定"));
    EXPECT_FALSE(app.ui().alert());
    EXPECT_EQ(LaunchSupport::stored("iRate"), "1"); // no delegate: not a rating answer
}

TEST(LocationTest, StaleFixesOnlyMoveTheCoordinatesAndTheFirstFreshOneResolvesTheCity)
{
    AppHarness app;
    app.launch();
    // Set before any reading so the one fresh reading resolves to this placemark; its city text
    // 宁波市, not the default name, becomes the current name.
    ReverseGeocoder::setAnswer(Placemark{"中国", "浙江", "宁波市", "", ""});
    auto& common = CommonInstance::instance();
    // Kept to prove at the end that the final code came from the geocoder rather than being there
    // since launch.
    const std::string initialCode = common.cityCode;

    // One location reading: latitudeText is the text the app should store, age the reading's age
    // in seconds, fresh whether it should start a city lookup.
    struct Fix {
        double latitude;
        const char* latitudeText;
        double age;
        bool fresh;
    };
    // Ages are cut to whole seconds before the comparison with 9.
    const Fix fixes[] = {{30.1, "30.100000", 600, false},
                         {30.2, "30.200000", 10.0, false},
                         {30.3, "30.300000", -12, false},
                         {29.874512, "29.874512", 9.9, true}};
    // With cutting, 9.9 becomes 9 and is fresh while 10.0 stays 10 and is stale; 600 and -12 are
    // stale too, so a negative age is not taken as fresh.
    for (const Fix& fix : fixes) {
        SCOPED_TRACE(fix.age);
        ASSERT_TRUE(platform::testing::feedLocation(fix.latitude, 121.55, fix.age));
        settle();
        // Coordinates move on every reading, stale or not, and are kept as six-decimal text: 30.1
        // is stored as "30.100000".
        EXPECT_EQ(common.lat, fix.latitudeText);
        EXPECT_EQ(app.delegate()->lat, fix.latitudeText);
        EXPECT_EQ(common.lon, "121.550000");
        EXPECT_EQ(app.delegate()->checkLocationService, fix.fresh);
        // queryCount is not reset between readings, so 0 through the stale ones and 1 after the
        // fresh one shows exactly one lookup.
        EXPECT_EQ(ReverseGeocoder::queryCount(), fix.fresh ? 1 : 0);
    }
    EXPECT_TRUE(app.delegate()->locationServiceFig);
    expectCurrentCity(app, kNingbo, "宁波市");
    // A located city is stored under its own keys, apart from the default city pair.
    EXPECT_EQ(LaunchSupport::stored("locationcitycode"), kNingbo);
    EXPECT_EQ(LaunchSupport::stored("locationcityname"), "宁波市");
    EXPECT_NE(initialCode, kNingbo);

    // Location has stopped: no manager hears a later fix.
    EXPECT_FALSE(platform::testing::feedLocation(30.0, 120.0));
    EXPECT_FALSE(app.delegate()->locationManager()->isUpdating());
}

TEST(LocationTest, FailureFallsBackOnlyWhenNoCityIsCurrent)
{
    AppHarness app;
    app.launch();
    // The 1 shows the failure reached one manager, the one the launched app listens with.
    EXPECT_EQ(LocationManager::fail("no signal"), 1);
    settle();
    EXPECT_FALSE(app.delegate()->checkLocationService);
    EXPECT_TRUE(app.delegate()->locationServiceFig);
    expectCurrentCity(app, kNingbo, "宁波");

    // A city is current now; another failure leaves it.
    app.delegate()->strCityCode = kHangzhou;
    CommonInstance::instance().cityCode = kHangzhou;
    LocationManager::fail("no signal");
    settle();
    EXPECT_EQ(CommonInstance::instance().cityCode, kHangzhou);
}

TEST(LocationTest, GeocodedPlacesAreLookedUpInTheCityLists)
{
    AppHarness app;
    app.launch();
    auto geocoder = ReverseGeocoder::create({29.87, 121.55});

    struct Case {
        const char* province;
        const char* city;
        const char* code; // the current city's code; the default city when not listed
        const char* name;
    };
    // Listed places keep the placemark's city text as the name, even with a district after it, as
    // 杭州市西湖区 still finds kHangzhou. Province and city must both match: 纽约 in 浙江省 and 宁波市 in 加州
    // fall back, as does an empty province or city.
    const Case cases[] = {
        {"浙江", "宁波市", kNingbo, "宁波市"},
        {"浙江省", "杭州市西湖区", kHangzhou, "杭州市西湖区"},
        {"吉林省", "吉林市", "101060201", "吉林市"},
        {"北京市", "北京市", "101010100", "北京市"},
        {"广西", "桂林市", "101300501", "桂林市"},
        {"浙江省", "纽约", kNingbo, "宁波"},
        {"加州", "宁波市", kNingbo, "宁波"},
        {"", "宁波市", kNingbo, "宁波"},
        {"浙江省", "", kNingbo, "宁波"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.province) + "/" + c.city);
        // Cleared each round so the stored check below sees only this case, and cityCode set to
        // "unset" so nothing from the previous case counts as current.
        UserDefaults::standard().removeObject("locationcitycode");
        CommonInstance::instance().cityCode = "unset";
        app.delegate()->didFindPlacemark(*geocoder, Placemark{"中国", c.province, c.city, "", ""});
        expectCurrentCity(app, c.code, c.name);
        // Only fallback cases end with the name 宁波; each listed case stores its code under
        // locationcitycode, while a fallback stores nothing.
        bool listed = std::string(c.name) != "宁波";
        EXPECT_EQ(LaunchSupport::stored("locationcitycode"), listed ? c.code : "<absent>");
    }
}

// getCityCodeByCity takes the code of the first list entry found in the name: 北京上海 and 上海北京 both
// give the code the previous test pairs with 北京市, so the list's order decides, not the order in
// the text. Unknown or empty names give an empty code.
TEST(LocationTest, CityByNameFollowsTheListOrder)
{
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"宁波", kNingbo},        {"宁波市", kNingbo},      {"北京上海", "101010100"},
        {"上海北京", "101010100"}, {"纽约", ""},             {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RQAppDelegate::getCityCodeByCity(c.name), c.code) << c.name;
}

TEST(LocationTest, WebFallbackAsksTheGeocodingServiceWhenThePhoneFindsNothing)
{
    AppHarness app;
    // Set before launch because a reading is fed right after it. No geocoder answer is set here,
    // so the phone lookup finds nothing and this reply is the only source of the city.
    app.server().setReply(kGeocodePath, 200, R"({"Placemark":[{"AddressDetails":{"Country":{"AdministrativeArea":
        {"AdministrativeAreaName":"浙江省","Locality":{"LocalityName":"杭州市"}}}}}]})");
    app.launch();
    ASSERT_TRUE(platform::testing::feedLocation(30.274085, 120.155070));
    settle();

    auto requests = app.server().requestsTo(kGeocodePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].queryValue("hl"), "zh-CN");
    EXPECT_EQ(requests[0].queryValue("output"), "json");
    // q carries latitude and longitude with six decimals, joined by a comma.
    EXPECT_EQ(requests[0].queryValue("q"), "30.274085,120.155070");
    // The city comes from Placemark[0].AddressDetails.Country.AdministrativeArea, LocalityName
    // inside Locality for the city and AdministrativeAreaName for the province, and goes through
    // the same list lookup as the phone's placemarks.
    expectCurrentCity(app, kHangzhou, "杭州市");
    EXPECT_EQ(LaunchSupport::stored("locationcitycode"), kHangzhou);
}

TEST(LocationTest, WebFallbackFallsBackToTheDefaultCityOnAnyBadReply)
{
    AppHarness app;
    app.launch();
    auto geocoder = ReverseGeocoder::create({30.27, 120.15});

    struct Case {
        const char* name;
        int status;
        const char* body;
    };
    // Any missing level or value of the wrong kind along that path counts as a bad reply, and so
    // does a 500 status even with a good body.
    const Case cases[] = {
        {"not JSON", 200, "<html>busy</html>"},
        {"empty body", 200, ""},
        {"an array", 200, R"([1,2])"},
        {"no placemark", 200, R"({"Status":{"code":602}})"},
        {"empty placemark list", 200, R"({"Placemark":[]})"},
        {"placemark not a list", 200, R"({"Placemark":{"AddressDetails":{}}})"},
        {"placemark of another kind", 200, R"({"Placemark":["杭州"]})"},
        {"no locality", 200,
         R"({"Placemark":[{"AddressDetails":{"Country":{"AdministrativeArea":{"AdministrativeAreaName":"浙江省"}}}}]})"},
        {"name of another kind", 200,
         R"({"Placemark":[{"AddressDetails":{"Country":{"AdministrativeArea":{"AdministrativeAreaName":"浙江省","Locality":{"LocalityName":7}}}}}]})"},
        {"area a text", 200, R"({"Placemark":[{"AddressDetails":{"Country":{"AdministrativeArea":"浙江省"}}}]})"},
        {"server error with a good body", 500,
         R"({"Placemark":[{"AddressDetails":{"Country":{"AdministrativeArea":{"AdministrativeAreaName":"浙江省","Locality":{"LocalityName":"杭州市"}}}}}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.server().setReply(kGeocodePath, c.status, c.body);
        // Reset each round so the default has to be applied again for the checks to pass.
        CommonInstance::instance().cityCode = "unset";
        app.delegate()->didFail(*geocoder, "no place found");
        expectCurrentCity(app, kNingbo, "宁波");
        // locationcitycode is never cleared in this loop, so a case that stored it would also fail
        // every later case.
        EXPECT_EQ(LaunchSupport::stored("locationcitycode"), "<absent>");
    }

    SCOPED_TRACE("server down");
    // With the server stopped the request cannot connect, and that failure falls back like a bad
    // reply.
    app.stopServer();
    CommonInstance::instance().cityCode = "unset";
    app.delegate()->didFail(*geocoder, "no place found");
    expectCurrentCity(app, kNingbo, "宁波");
}
