#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Begins once the touch has moved 10 points from where it went down; reports
// every move as Changed with the translation from the start, and the lift as Ended.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    std::string className() const override { return "PanGestureRecognizer"; }

    static constexpr double kMinimumMovement = 10;

    // The movement since the gesture began (or since the last setTranslation), in
    // `view`'s coordinate scale; views here are unscaled, so it is the same in every view.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second on the platform clock over the last move.
    Point velocityInView(const View* view) const;

    void reset() override;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    Point origin_;
    Point last_;
    double lastTime_ = 0;
    Point velocity_;
};

} // namespace platform
