#pragma once

#include "platform/ui/Control.h"

namespace platform {

// An on/off switch, 51 x 31 points. A tap flips it and sends ValueChanged.
class Switch : public Control {
public:
    Switch();
    explicit Switch(const Rect& frame);
    std::string className() const override { return "Switch"; }

    bool isOn() const { return on_; }
    // Set by code: no event.
    void setOn(bool on, bool animated = false);
    const Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& color) { onTint_ = color; }

    std::vector<std::string> dumpState() const override;
    // A rounded track, filled in the on tint when on, with the knob at the end of its state.
    void draw(ImageContext& context, const Rect& rect) override;

protected:
    void tapped(Point point) override;

private:
    bool on_ = false;
    Color onTint_ = Color::rgb255(76, 217, 100);
};

} // namespace platform
