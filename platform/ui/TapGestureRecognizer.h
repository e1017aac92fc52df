#pragma once

#include <memory>

#include "platform/foundation/Timer.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Recognised when the required number of fingers lift the required number of
// times, each touch moving less than 10 points, taps no more than 0.35 s apart.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    std::string className() const override { return "TapGestureRecognizer"; }

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    bool yieldsToControls() const override { return tapsRequired_ == 1; }
    void reset() override;

    static constexpr double kMaximumMovement = 10;
    static constexpr double kMaximumInterval = 0.35;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    void stopWaiting();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    std::shared_ptr<Timer> waitTimer_;
};

} // namespace platform
