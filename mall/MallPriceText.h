#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/graphics/AttributedString.h"

// How the mall's goods show their prices.
class MallPriceText {
public:
    // "¥" and two decimals of the price read as a single-precision number; a
    // value that is no number shows "¥0.00".
    static std::string of(const nlohmann::json& price);
    // The price before a reduction: the text struck through with one line in
    // grey (150/255) over its whole length.
    static platform::AttributedString struckThrough(const std::string& text);
};
