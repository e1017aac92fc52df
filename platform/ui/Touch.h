#pragma once

#include "platform/graphics/Point.h"

namespace platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One step of a touch sequence, in window coordinates. Several fingers move
// together as one touch that counts them.
struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Point location;
    int fingers = 1;
    double timestamp = 0;
};

} // namespace platform
