/*
 * Tracks one touch from began to ended or cancelled, keeps the highlight in step with whether the
 * touch is inside, and dispatches each resulting control event to the matching actions in the
 * order they were added.
 */
#include "platform/ui/Control.h"

namespace platform {

void Control::addAction(unsigned events, Action action)
{
    // An empty function is dropped, so dispatch never calls one.
    if (action)
        actions_.push_back({events, std::move(action)});
}

void Control::removeAllActions() { actions_.clear(); }

bool Control::hasActions(unsigned events) const
{
    for (const auto& e : actions_)
        if (e.events & events)
            return true;
    return false;
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // Keep the control alive and the list stable while actions run: an action may
    // remove the control from its screen or add actions.
    auto self = weak_from_this().lock();
    auto entries = actions_;
    for (auto& e : entries)
        if (e.events & events)
            e.action(*this);
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Disabling clears the highlight, but it does not stop tracking that is already under way.
    if (!enabled)
        highlighted_ = false;
}

void Control::setSelected(bool selected) { selected_ = selected; }
void Control::setHighlighted(bool highlighted) { highlighted_ = highlighted; }

unsigned Control::state() const
{
    // Example: a disabled, selected control gives 2 | 4 = 6.
    unsigned s = ControlState::Normal;
    if (highlighted_)
        s |= ControlState::Highlighted;
    if (!enabled_)
        s |= ControlState::Disabled;
    if (selected_)
        s |= ControlState::Selected;
    return s;
}

bool Control::touchInside(const Touch& touch) const
{
    // Touches may wander a little outside and still count as inside, as on the phone.
    Point p = convertPointFrom(touch.location, nullptr);
    // A 100 x 44 control thus accepts touches from -70 to 170 across and -70 to 114 down, once the
    // location is converted with no reference view.
    return bounds().insetBy(-70, -70).contains(p);
}

void Control::touchesBegan(const Touch&)
{
    // A disabled control never starts tracking, so the moves, end and cancel of that touch are
    // ignored as well.
    if (!enabled_)
        return;
    tracking_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touch& touch)
{
    if (!tracking_)
        return;
    bool inside = touchInside(touch);
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const Touch& touch)
{
    if (!tracking_)
        return;
    tracking_ = false;
    setHighlighted(false);
    if (touchInside(touch)) {
        // tapped runs before the TouchUpInside actions, so they see any state it changed; self
        // keeps the control alive through both calls.
        auto self = weak_from_this().lock();
        tapped(convertPointFrom(touch.location, nullptr));
        sendActionsForControlEvents(ControlEvent::TouchUpInside);
    } else {
        sendActionsForControlEvents(ControlEvent::TouchUpOutside);
    }
}

void Control::touchesCancelled(const Touch&)
{
    if (!tracking_)
        return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

std::vector<std::string> Control::dumpState() const
{
    auto state = View::dumpState();
    if (selected_)
        state.push_back("selected");
    if (!enabled_)
        state.push_back("disabled");
    return state;
}

} // namespace platform
