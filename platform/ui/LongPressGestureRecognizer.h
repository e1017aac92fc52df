#pragma once

#include <memory>

#include "platform/foundation/Timer.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Begins once the fingers have stayed down for the minimum duration (on the
// platform clock) without moving further than the allowed movement; reports
// moves as Changed and the lift as Ended. Lifting or moving too far before then fails.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    std::string className() const override { return "LongPressGestureRecognizer"; }

    double minimumPressDuration() const { return minimumDuration_; }
    void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds < 0 ? 0 : seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void reset() override;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    void stopTimer();

    double minimumDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    std::shared_ptr<Timer> timer_;
};

} // namespace platform
