/*
 * Drives the shared state machine behind every recogniser subclass. The window passes each touch
 * to handleTouch, which records the finger count and location and calls the subclass's hook for
 * that phase; the hooks then move the state with setState. Before the first step out of Possible,
 * setState asks shouldBegin and the window's gestureWillWin, and fails quietly if either refuses.
 * It runs the actions for every state except Possible and Failed.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

GestureRecognizer::GestureRecognizer(Action action)
{
    // An empty action is dropped, so setState can call every stored action without checking it.
    if (action)
        actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

std::shared_ptr<View> GestureRecognizer::view() const
{
    return view_ ? view_->weak_from_this().lock() : nullptr;
}

void GestureRecognizer::addAction(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Cancelled reaches the actions before reset returns the state to Possible, so a gesture in
    // progress still sees its end.
    if (!enabled && (state_ == GestureState::Began || state_ == GestureState::Changed))
        setState(GestureState::Cancelled);
    if (!enabled)
        reset();
}

Point GestureRecognizer::locationInView(const View* view) const
{
    return view ? view->convertPointFrom(current_, nullptr) : current_;
}

void GestureRecognizer::handleTouch(const Touch& touch)
{
    fingers_ = touch.fingers;
    // Stored before dispatch, so the hooks and the actions they trigger read this touch's location
    // and finger count.
    current_ = touch.location;
    switch (touch.phase) {
    case TouchPhase::Began:
        start_ = touch.location;
        touchBegan(touch);
        break;
    case TouchPhase::Moved:
        touchMoved(touch);
        break;
    case TouchPhase::Ended:
        touchEnded(touch);
        break;
    case TouchPhase::Cancelled:
        touchCancelled(touch);
        break;
    }
}

void GestureRecognizer::touchCancelled(const Touch&)
{
    // A gesture already reporting ends through its actions; one still in Possible fails without
    // running them.
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        state_ = GestureState::Failed;
}

void GestureRecognizer::reset() { state_ = GestureState::Possible; }

void GestureRecognizer::failQuietly()
{
    reset();
    // Set after reset, so a subclass's reset can drop its timers while the state still ends at
    // Failed rather than Possible.
    state_ = GestureState::Failed;
}

void GestureRecognizer::setState(GestureState state)
{
    // Only leaving Possible for Began (a continuous gesture) or Ended (a discrete one) asks
    // permission; later Changed and Ended steps are not asked again.
    bool starting = state_ == GestureState::Possible && (state == GestureState::Began || state == GestureState::Ended);
    if (starting) {
        auto owner = view();
        auto window = owner ? owner->window() : nullptr;
        bool allowed = (!shouldBegin || shouldBegin(*this)) && (!window || window->gestureWillWin(*this));
        if (!allowed) {
            failQuietly();
            return;
        }
    }
    state_ = state;
    if (state == GestureState::Failed || state == GestureState::Possible)
        return;
    // Keep this recogniser alive while its actions run, even if one removes it from its view.
    auto self = shared_from_this();
    // A copy, so an action that calls addAction does not invalidate this loop.
    auto actions = actions_;
    for (auto& action : actions)
        action(*this);
}

} // namespace platform
