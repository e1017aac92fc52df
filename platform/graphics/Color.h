#pragma once

#include <string>

namespace platform {

// An RGBA colour with components from 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    static Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    // Components from 0 to 255, as screens often give them.
    static Color rgb255(double r, double g, double b, double a = 1.0) { return {r / 255, g / 255, b / 255, a}; }
    static Color white(double level = 1.0, double alpha = 1.0) { return {level, level, level, alpha}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color gray() { return white(0.5); }
    static Color lightGray() { return white(2.0 / 3.0); }
    static Color darkGray() { return white(1.0 / 3.0); }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool isClear() const { return a <= 0; }
    // "#rrggbb" or "#rrggbbaa" when not opaque, for dumps and messages.
    std::string hex() const;

    bool operator==(const Color&) const = default;
};

} // namespace platform
