#pragma once

#include "platform/device/Coordinate.h"

namespace platform {

// One location fix.
struct Location {
    Coordinate coordinate;
    // When the fix was taken, in seconds since the epoch on platform::Clock; a
    // phone may hand over a cached fix taken well before now.
    double timestamp = 0;
    // Radius of uncertainty in metres.
    double horizontalAccuracy = 5;
};

} // namespace platform
