#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What the launch takes from the newspaper group's settings reply: the theme
// colour and the switches for login first and the registration SMS. Only an
// envelope whose code reads 0 gives anything. A value that is null, nested or
// missing counts as not sent, so it never overwrites a stored one; a colour
// counts only as six hex digits (any '#' dropped), as no other could be shown,
// or as the empty text, by which the server gives the outlet's default colour
// back (RQAppDelegate::getChooseColor).
struct NewspaperGroupReply {
    // Six hex digits, or empty for the default colour.
    std::optional<std::string> themeColor;
    // The switch as the server sent it (a text, a number or a boolean), which
    // is how it is stored; null when not sent.
    nlohmann::json loginFirst;
    std::optional<std::string> sendRegistSMS;

    static NewspaperGroupReply read(std::string_view text);
    // Whether a colour code can be shown: exactly six hex digits.
    static bool isShowableColor(const std::string& hexColor);
};
