#pragma once

#include <string>
#include <string_view>

// One reply of the outside weather service, as the user centre's header uses it.
struct WeatherInfo {
    // The reply's "temp1", shown as the temperature.
    std::string lowTemp;
    // The service gives no second temperature the header uses.
    std::string highTemp;
    // The reply's "weather1".
    std::string weather;
    // The icon chosen for the weather text.
    std::string weatherImage;
    std::string weatherBigImage;

    // Reads "weatherinfo"."temp1" and "weather1" of the reply bytes; a reply
    // that is not JSON or lacks them gives empty texts. The icons are left to
    // the user centre, which chooses them.
    static WeatherInfo fromReply(std::string_view body);
};
