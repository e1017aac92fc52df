#include "user/MineViewController.h"

#include <utility>

std::string MineViewController::getWeatherImage(std::string_view weatherText)
{
    static const std::pair<std::string_view, const char*> icons[] = {
        {"暴雨", "heavy_rain_icon_big"}, {"大雨", "heavy_rain_icon"},    {"中雨", "moderate_rain_icon"},
        {"雷阵雨", "thunder_shower_icon"}, {"阵雨", "showers"},         {"小雨", "light_rain_icon"},
        {"雨夹雪", "sleet_icon"},         {"雨", "moderate_rain_icon"}, {"暴雪", "heavy_snow_big"},
        {"大雪", "heavy_snow"},           {"中雪", "moderate_snow"},    {"小雪", "light_snow"},
        {"雪", "moderate_snow"},          {"台风", "typhoon_icon"},     {"多云", "cloudy_icon"},
        {"阴", "cloudy_2_icon"},
    };
    for (const auto& [word, icon] : icons)
        if (weatherText.find(word) != std::string_view::npos)
            return icon;
    return "sunny_icon";
}
