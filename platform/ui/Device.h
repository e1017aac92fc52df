#pragma once

#include <string>

#include "platform/graphics/Rect.h"
#include "platform/graphics/RgbaBitmap.h"

namespace platform {

// The phone the app believes it runs on: screen size in points and its scale,
// system version and hardware model identifier. Settings of the platform layer,
// so that the runner and tests can pose as another phone.
class Device {
public:
    static Size screenSize();
    static Rect screenBounds() { return Rect::make({0, 0}, screenSize()); }
    static double screenScale();
    static void setScreen(Size size, double scale);
    // The pixels a view of `points` takes on this screen, rounded up: what a
    // picture in it is decoded for. A view not laid out yet (no side above 0)
    // gives the screen's own, the most any view shows.
    static PixelSize pixelsShowing(Size points);

    // Such as "9.0".
    static const std::string& systemVersion();
    static void setSystemVersion(const std::string& version);
    // The major number of the system version ("9.0" gives 9).
    static int systemMajorVersion();

    // The hardware model identifier, such as "iPhone8,1".
    static const std::string& machineModel();
    static void setMachineModel(const std::string& model);

    // The identifier the system gives the app's vendor on this phone, a UUID text.
    static const std::string& identifierForVendor();

    // Back to a 375 x 667 point screen at scale 2, system "9.0", model "iPhone8,1".
    static void reset();
};

} // namespace platform
