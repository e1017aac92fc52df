/*
 * Arms a one-shot timer when a touch with the required number of fingers begins. When the timer
 * fires it moves the recognizer from Possible to Began. Before then, moving further than
 * allowableMovement from the start point, or lifting, fails quietly. The timer is invalidated on
 * reset and on destruction.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

namespace platform {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    stopTimer();
}

void LongPressGestureRecognizer::touchBegan(const Touch& touch)
{
    // A touch with any other number of fingers fails at once, and no timer is armed.
    if (touch.fingers != touchesRequired_) {
        failQuietly();
        return;
    }
    // The timer closure holds only a weak reference, so it does not keep the recognizer alive.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = Timer::scheduled(minimumDuration_, false, [weak] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        // Checks for Possible, because a failure or a reset may have come before the timer fired.
        if (self && self->state() == GestureState::Possible) {
            self->timer_.reset();
            self->setState(GestureState::Began);
        }
    }, TimerMode::Common);
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch)
{
    if (state() == GestureState::Possible) {
        Point s = startLocation();
        if (std::hypot(touch.location.x - s.x, touch.location.y - s.y) > allowableMovement_)
            failQuietly();
        return;
    }
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Changed);
}

void LongPressGestureRecognizer::touchEnded(const Touch&)
{
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        failQuietly();
}

} // namespace platform
