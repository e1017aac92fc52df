/*
 * Formats mall prices as yen text with two decimals, and turns a former price into grey text
 * struck through over its full length.
 */
#include "mall/MallPriceText.h"

#include <cstdio>

#include "platform/foundation/Json.h"

std::string MallPriceText::of(const nlohmann::json& price)
{
    char text[64];
    // snprintf cuts the text at the 64-byte buffer rather than writing past it.
    std::snprintf(text, sizeof text, "¥%.2f", static_cast<double>(platform::json::floatValue(price)));
    return text;
}

platform::AttributedString MallPriceText::struckThrough(const std::string& text)
{
    platform::AttributedString struck(text);
    struck.setStrikethrough(1, {0, struck.length()});
    struck.setColor(platform::Color::rgb255(150, 150, 150), {0, struck.length()});
    return struck;
}
