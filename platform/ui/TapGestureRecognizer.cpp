#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

#include "platform/foundation/WeakCall.h"

namespace platform {

TapGestureRecognizer::~TapGestureRecognizer() { stopWaiting(); }

void TapGestureRecognizer::stopWaiting()
{
    if (waitTimer_)
        waitTimer_->invalidate();
    waitTimer_.reset();
}

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    stopWaiting();
    taps_ = 0;
}

void TapGestureRecognizer::touchBegan(const Touch&)
{
    // A touch that comes while waiting for the next tap continues the count.
    stopWaiting();
}

void TapGestureRecognizer::touchMoved(const Touch& touch)
{
    Point s = startLocation();
    if (state() == GestureState::Possible
        && std::hypot(touch.location.x - s.x, touch.location.y - s.y) > kMaximumMovement)
        failQuietly();
}

void TapGestureRecognizer::touchEnded(const Touch& touch)
{
    if (state() != GestureState::Possible)
        return;
    if (touch.fingers != touchesRequired_) {
        failQuietly();
        return;
    }
    if (++taps_ >= tapsRequired_) {
        taps_ = 0;
        setState(GestureState::Ended);
        return;
    }
    // Wait for the next tap; without one in time the gesture fails.
    waitTimer_ = Timer::scheduled(kMaximumInterval, false,
                                  weakCall(weak_from_this(), &TapGestureRecognizer::failQuietly), TimerMode::Common);
}

} // namespace platform
