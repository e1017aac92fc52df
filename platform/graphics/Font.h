#pragma once

#include <string>

namespace platform {

// A font by family, size in points and weight. The system font is the one CJK
// font the platform ships, so what is measured is what is drawn on every machine.
struct Font {
    std::string family;
    double size = 17;
    bool bold = false;

    static constexpr const char* kSystemFamily = "WenQuanYi Micro Hei";

    static Font system(double size) { return {kSystemFamily, size, false}; }
    static Font boldSystem(double size) { return {kSystemFamily, size, true}; }
    // A font asked for by name; names the platform lacks fall back to the system font when drawn.
    static Font named(const std::string& family, double size) { return {family, size, false}; }

    // The phone's line height for this font: 1.2 times its size.
    double lineHeight() const { return size * 1.2; }
    Font withSize(double newSize) const { return {family, newSize, bold}; }

    bool operator==(const Font&) const = default;
};

} // namespace platform
