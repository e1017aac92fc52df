/*
 * Tracks a touch for panning: touchBegan records the down point as the translation origin,
 * touchMoved updates the velocity and moves the state from Possible to Began and then Changed, and
 * touchEnded ends the pan or quietly fails it; reset also clears the velocity.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace platform {

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    velocity_ = {};
}

Point PanGestureRecognizer::translationInView(const View*) const
{
    Point c = currentLocation();
    // Measured from the down point, so when Began fires the translation is already at least 10
    // points long.
    return {c.x - origin_.x, c.y - origin_.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View*)
{
    Point c = currentLocation();
    origin_ = {c.x - translation.x, c.y - translation.y};
}

Point PanGestureRecognizer::velocityInView(const View*) const { return velocity_; }

void PanGestureRecognizer::touchBegan(const Touch& touch)
{
    origin_ = touch.location;
    last_ = touch.location;
    lastTime_ = touch.timestamp;
    velocity_ = {};
}

void PanGestureRecognizer::touchMoved(const Touch& touch)
{
    double dt = touch.timestamp - lastTime_;
    // Two moves with the same timestamp keep the previous velocity instead of dividing by zero.
    if (dt > 0)
        velocity_ = {(touch.location.x - last_.x) / dt, (touch.location.y - last_.y) / dt};
    last_ = touch.location;
    lastTime_ = touch.timestamp;
    if (state() == GestureState::Possible) {
        Point s = startLocation();
        // A move of (6, 8) from the start is exactly 10 points and begins the pan.
        if (std::hypot(touch.location.x - s.x, touch.location.y - s.y) >= kMinimumMovement)
            setState(GestureState::Began);
        return;
    }
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Changed);
}

void PanGestureRecognizer::touchEnded(const Touch&)
{
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        failQuietly();
}

} // namespace platform
