/*
 * Recognises a swipe only when the touch ends. It projects the move from the start location to the
 * lift point onto the configured direction.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace platform {

void SwipeGestureRecognizer::touchBegan(const Touch& touch)
{
    // A touch with the wrong number of fingers fails at once.
    if (touch.fingers != touchesRequired_)
        failQuietly();
}

void SwipeGestureRecognizer::touchMoved(const Touch&) {}

void SwipeGestureRecognizer::touchEnded(const Touch& touch)
{
    if (state() != GestureState::Possible)
        return;
    Point s = startLocation();
    double dx = touch.location.x - s.x, dy = touch.location.y - s.y;
    double along = 0, across = 0;
    switch (direction_) {
    case SwipeDirection::Right: along = dx; across = dy; break;
    case SwipeDirection::Left: along = -dx; across = dy; break;
    case SwipeDirection::Down: along = dy; across = dx; break;
    case SwipeDirection::Up: along = -dy; across = dx; break;
    }
    // For Right, dx 60 and dy 20 succeeds; dx 60 and dy -70 fails because the sideways move
    // exceeds the move along the direction; dx 40 fails for being under 50.
    if (along >= kMinimumDistance && std::fabs(across) < along)
        setState(GestureState::Ended);
    else
        failQuietly();
}

} // namespace platform
