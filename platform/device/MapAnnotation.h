#pragma once

#include <string>

#include "platform/device/Coordinate.h"

namespace platform {

// Something placed on a map. The app derives its own annotations and answers
// their coordinate, title and subtitle.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

} // namespace platform
