/*
 * A fixed-size on/off switch that flips on tap, reports on or off for state dumps and draws a
 * track with the knob at the end for its state.
 */
#include "platform/ui/Switch.h"

#include "platform/graphics/ImageContext.h"

namespace platform {

namespace {
constexpr Size kSize{51, 31};
}

Switch::Switch() : Switch(Rect{0, 0, kSize.width, kSize.height}) {}

// The phone keeps its switches at their own size, wherever they are placed.
Switch::Switch(const Rect& frame) : Control(Rect{frame.x, frame.y, kSize.width, kSize.height}) {}

// The animated flag is ignored; the state changes at once and sends no event.
void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::tapped(Point)
{
    on_ = !on_;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::vector<std::string> Switch::dumpState() const
{
    auto state = Control::dumpState();
    state.push_back(on_ ? "on" : "off");
    return state;
}

void Switch::draw(ImageContext& context, const Rect&)
{
    Rect b = bounds();
    double radius = b.height / 2;
    if (on_) {
        context.fillRoundedRect(b, radius, onTint_);
    } else {
        context.fillRoundedRect(b, radius, Color::white());
        context.strokeRoundedRect(b.insetBy(0.75, 0.75), radius - 0.75, 1.5, Color::white(0.9));
    }
    double knob = b.height - 4;
    // The knob is inset 2 points: at 51 x 31 it is 27 points wide, at x 22 when on and x 2 when
    // off.
    Rect k{on_ ? b.maxX() - 2 - knob : b.x + 2, b.y + 2, knob, knob};
    // A faint dark ellipse one point lower, drawn first, shows as a shadow under the knob.
    context.fillEllipse(k.offsetBy(0, 1), Color::white(0, 0.15));
    context.fillEllipse(k, Color::white());
}

} // namespace platform
