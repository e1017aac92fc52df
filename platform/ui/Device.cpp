/*
 * Keeps the posed device settings in one function-local static, created on first use and shared by
 * every Device call until reset restores the defaults.
 */
#include "platform/ui/Device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {
struct Settings {
    Size screen{375, 667};
    double scale = 2;
    std::string systemVersion = "9.0";
    std::string model = "iPhone8,1";
};
Settings& settings()
{
    static Settings s;
    return s;
}
} // namespace

Size Device::screenSize() { return settings().screen; }
double Device::screenScale() { return settings().scale; }

PixelSize Device::pixelsShowing(Size points)
{
    // The screen is used only when neither side is above 0, NaN included; if one side is positive
    // the given size is kept and the other side gives 0 pixels.
    if (!(points.width > 0) && !(points.height > 0))
        points = screenSize();
    const double scale = screenScale();
    const auto pixels = [scale](double side) {
        // At scale 2, 100.25 points gives ceil(200.5) = 201; the small subtraction stops a product
        // that float error puts just above a whole number from gaining a pixel.
        return side > 0 ? static_cast<int>(std::ceil(std::min(side, 1e6) * scale - 1e-6)) : 0;
    };
    return {pixels(points.width), pixels(points.height)};
}

void Device::setScreen(Size size, double scale)
{
    settings().screen = size;
    // A scale that is 0, negative or NaN becomes 1.
    settings().scale = scale > 0 ? scale : 1;
}

const std::string& Device::systemVersion() { return settings().systemVersion; }
void Device::setSystemVersion(const std::string& version) { settings().systemVersion = version; }
// atoi reads only the leading digits, so "9.0" gives 9 and text that starts without a digit gives
// 0.
int Device::systemMajorVersion() { return std::atoi(settings().systemVersion.c_str()); }

const std::string& Device::machineModel() { return settings().model; }
void Device::setMachineModel(const std::string& model) { settings().model = model; }

const std::string& Device::identifierForVendor()
{
    static const std::string identifier = "5D0C3A8E-2B7F-4E19-9C61-3F4A8B2D7E05";
    return identifier;
}

void Device::reset() { settings() = Settings{}; }

} // namespace platform
