#pragma once

#include "platform/device/Coordinate.h"

namespace platform {

// The part of the earth a map shows: its centre and its extent in degrees.
struct CoordinateRegion {
    Coordinate center;
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateRegion&) const = default;
};

} // namespace platform
