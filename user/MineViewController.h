#pragma once

#include <string>
#include <string_view>

#include "core/TabRootBar.h"

// The user centre, the fifth tab.
class MineViewController : public TabRootViewController {
public:
    std::string className() const override { return "MineViewController"; }

    // The bundle icon for a weather text: the first word of the weather
    // service's vocabulary found in it, in an order where the heavier weather
    // of a changing forecast wins ("小雨转中雨" shows moderate rain);
    // "sunny_icon" when none is found.
    static std::string getWeatherImage(std::string_view weatherText);
};
