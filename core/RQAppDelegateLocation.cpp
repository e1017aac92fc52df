// The location of the phone, resolved once per launch to the current city,
// and the city codes of the bundle's city lists.
#include "core/RQAppDelegate.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/CommonInstance.h"
#include "core/GeocodeReply.h"
#include "platform/device/LocationManager.h"
#include "platform/device/ReverseGeocoder.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"

using platform::Settings;
using platform::UserDefaults;

namespace {

// A fix older than this many whole seconds is a cached one and is not used.
constexpr long kLongestFixAge = 9;

// Formats with printf's %lf, which gives six digits after the point, so 31.23 becomes "31.230000".
// These strings are what lat and lon hold and what the fallback geocode query sends.
std::string sixDecimals(double degrees)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lf", degrees);
    return text;
}

// A bundle city list; null when the bundle lacks it or it cannot be read.
nlohmann::ordered_json cityList(std::string_view name)
{
    auto path = platform::Bundle::pathForResource(name, "plist");
    if (path.empty())
        return nullptr;
    return platform::PropertyList::read(path).value_or(nullptr);
}

} // namespace

// Made on first use and kept in locationManager_, so every later call returns the same manager.
// The delegate is held weakly, so the manager does not keep this object alive.
std::shared_ptr<platform::LocationManager> RQAppDelegate::locationManager()
{
    if (!locationManager_) {
        locationManager_ = platform::LocationManager::create();
        locationManager_->desiredAccuracy = 0;
        locationManager_->distanceFilter = -1;
        locationManager_->setDelegate(std::weak_ptr<platform::LocationManagerDelegate>(weak_from_this()));
    }
    return locationManager_;
}

void RQAppDelegate::setLocationManager(std::shared_ptr<platform::LocationManager> manager)
{
    locationManager_ = std::move(manager);
}

// Both flags are cleared before each attempt. Any status but Denied starts updates, including an
// undecided one, for which didChangeAuthorization then asks permission. A denied status shows the
// alert, sets locationServiceFig and falls back to the stored default city.
void RQAppDelegate::startLocating()
{
    checkLocationService = false;
    locationServiceFig = false;
    if (platform::LocationManager::authorizationStatus() != platform::LocationAuthorization::Denied) {
        locationManager()->startUpdatingLocation();
        return;
    }
    auto alert = std::make_shared<platform::AlertView>("提示", "当前定位服务不可用，请打开定位服务",
                                                       std::weak_ptr<platform::AlertViewDelegate>(), "",
                                                       std::vector<std::string>{"确定"});
    alert->show();
    locationServiceFig = true;
    useDefaultCity();
}

// Copies the default city from user defaults into this object and CommonInstance. A missing key
// gives an empty string, so with no default stored the city becomes empty.
void RQAppDelegate::useDefaultCity()
{
    auto& defaults = UserDefaults::standard();
    strCityCode = defaults.stringForKey("defaultcitycode").value_or("");
    strCityName = defaults.stringForKey("defaultcityname").value_or("");
    auto& common = CommonInstance::instance();
    common.cityCode = strCityCode;
    common.cityName = strCityName;
}

void RQAppDelegate::didChangeAuthorization(platform::LocationManager& manager, platform::LocationAuthorization status)
{
    if (status == platform::LocationAuthorization::NotDetermined && &manager == locationManager_.get())
        manager.requestAlwaysAuthorization();
}

void RQAppDelegate::didUpdateLocation(platform::LocationManager& manager, const platform::Location& location,
                                      const std::optional<platform::Location>&)
{
    // The coordinates are published before the age check, so even a cached fix updates lat and lon
    // for uploadDevice and CommonInstance.
    lat = sixDecimals(location.coordinate.latitude);
    lon = sixDecimals(location.coordinate.longitude);
    auto& common = CommonInstance::instance();
    common.lat = lat;
    common.lon = lon;

    // The phone may first hand over a fix it cached long ago; only a fresh one
    // says where the reader is now.
    auto age = static_cast<long>(location.timestamp - platform::Clock::now());
    // The difference is truncated to whole seconds before the test: a fix 9.8 s old gives 9 and is
    // kept, one 10 s old is dropped and the manager keeps updating.
    if (std::labs(age) > kLongestFixAge)
        return;
    checkLocationService = true;
    locationServiceFig = true;
    // The first fresh fix ends locating: updates stop and the delegate is cleared, so no later fix
    // starts a second geocode.
    manager.stopUpdatingLocation();
    manager.setDelegate({});

    // The city now comes from the reverse geocoder, through didFindPlacemark or, when it fails,
    // through the web geocode in the other didFail.
    auto geocoder = platform::ReverseGeocoder::create(location.coordinate);
    geocoder->setDelegate(std::weak_ptr<platform::ReverseGeocoderDelegate>(weak_from_this()));
    geocoder->start();
}

void RQAppDelegate::didFail(platform::LocationManager&, const std::string&)
{
    checkLocationService = false;
    locationServiceFig = true;
    if (strCityCode.empty())
        useDefaultCity();
}

void RQAppDelegate::didFindPlacemark(platform::ReverseGeocoder&, const platform::Placemark& placemark)
{
    resolveCity(placemark.administrativeArea, placemark.locality);
}

void RQAppDelegate::didFail(platform::ReverseGeocoder& geocoder, const std::string&)
{
    std::string url = Settings::value("GeocodeServiceBaseUrl") + "/maps/geo?hl=zh-CN&output=json&q=" +
                      sixDecimals(geocoder.coordinate().latitude) + "," + sixDecimals(geocoder.coordinate().longitude);
    auto request = platform::FormRequest::create(url);
    request->startSynchronous();
    // Every step of the reply is checked: a failed fetch, an error status, a
    // reply that is not JSON or lacks a part all leave the names empty, and
    // empty names make the default city current.
    GeocodeReply place;
    int status = request->responseStatusCode();
    if (request->isFinished() && status >= 200 && status < 300) {
        const auto data = request->responseData();
        place = GeocodeReply::read({data.begin(), data.end()});
    }
    resolveCity(place.province, place.city);
}

void RQAppDelegate::resolveCity(const std::string& province, const std::string& city)
{
    // Either name missing means the place could not be named, and the default city is used.
    if (province.empty() || city.empty()) {
        useDefaultCity();
        return;
    }
    std::string code = getCityCode(province, city);
    strCityCode = code;
    strCityName = city;
    if (code.empty()) {
        useDefaultCity();
        return;
    }
    // A resolved city is stored under the location keys, apart from the default-city keys that
    // useDefaultCity reads, so it never replaces the default.
    auto& defaults = UserDefaults::standard();
    defaults.setString("locationcitycode", code);
    defaults.setString("locationcityname", strCityName);
    auto& common = CommonInstance::instance();
    common.cityCode = code;
    common.cityName = strCityName;
}

std::string RQAppDelegate::getCityCode(const std::string& province, const std::string& city)
{
    // Two lookups: the province's key from the "Our" object of FirstCityList, then the city's code
    // inside that key's object of SecondCityList. Any missing list, key or object gives an empty
    // code.
    const nlohmann::ordered_json provinces = cityList("FirstCityList");
    if (!provinces.is_object() || !provinces.contains("Our") || !provinces["Our"].is_object())
        return "";
    std::optional<std::string> provinceKey;
    // Entries are visited in file order, which ordered_json keeps, and the first for which
    // containsIgnoringCase(name, province) holds gives the key.
    for (const auto& [key, name] : provinces["Our"].items())
        if (name.is_string() && platform::text::containsIgnoringCase(name.get<std::string>(), province)) {
            provinceKey = key;
            break;
        }
    const nlohmann::ordered_json cities = cityList("SecondCityList");
    if (!provinceKey || !cities.is_object() || !cities.contains(*provinceKey) || !cities[*provinceKey].is_object())
        return "";
    // The arguments are in the opposite order from the province step: the located city comes first
    // and each listed name second. The first match in file order gives its key as the code.
    for (const auto& [code, name] : cities[*provinceKey].items())
        if (name.is_string() && platform::text::containsIgnoringCase(city, name.get<std::string>()))
            return code;
    return "";
}

std::string RQAppDelegate::getCityCodeByCity(const std::string& city)
{
    // Searches every province's object of SecondCityList in file order, skipping entries that are
    // not objects, so a city name listed under two provinces resolves to the earlier one.
    const nlohmann::ordered_json provinces = cityList("SecondCityList");
    if (!provinces.is_object())
        return "";
    for (const auto& [key, cities] : provinces.items()) {
        if (!cities.is_object())
            continue;
        for (const auto& [code, name] : cities.items())
            if (name.is_string() && platform::text::containsIgnoringCase(city, name.get<std::string>()))
                return code;
    }
    return "";
}
