#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform {

enum class SwipeDirection { Right, Left, Up, Down };

// Recognised when the touch lifts at least 50 points away from where it went
// down in the recogniser's direction, mostly along that direction.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    std::string className() const override { return "SwipeGestureRecognizer"; }

    static constexpr double kMinimumDistance = 50;

    SwipeDirection direction() const { return direction_; }
    void setDirection(SwipeDirection direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    SwipeDirection direction_ = SwipeDirection::Right;
    int touchesRequired_ = 1;
};

} // namespace platform
