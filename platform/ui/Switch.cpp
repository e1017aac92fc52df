#include "platform/ui/Switch.h"

namespace platform {

namespace {
constexpr Size kSize{51, 31};
}

Switch::Switch() : Switch(Rect{0, 0, kSize.width, kSize.height}) {}

// The phone keeps its switches at their own size, wherever they are placed.
Switch::Switch(const Rect& frame) : Control(Rect{frame.x, frame.y, kSize.width, kSize.height}) {}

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

} // namespace platform
