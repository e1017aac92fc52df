#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Point.h"
#include "platform/ui/Touch.h"

namespace platform {

class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Recognises a gesture in the touches of its view and runs its actions: a
// discrete gesture (tap, swipe) once when recognised (state Ended); a continuous
// one (long press, pan) on Began, Changed, Ended and Cancelled.
//
// The window decides between the recognisers of one touch sequence: those of the
// touched view come first, then those of each view above it. The first to be
// recognised wins; the others fail, and the touched view's touches are
// cancelled when the winner cancelsTouchesInView. A one-tap recogniser of a
// view above a control leaves the tap to the control.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer& recognizer)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    virtual std::string className() const { return "GestureRecognizer"; }

    void addAction(Action action);
    std::shared_ptr<View> view() const;
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Asked before the gesture begins or is recognised; false makes it fail.
    std::function<bool(GestureRecognizer&)> shouldBegin;

    // Where the touch is, in `view`'s coordinates (null: the window's).
    Point locationInView(const View* view) const;
    int numberOfTouches() const { return fingers_; }

    // Whether a one-tap recogniser on a view above a touched control lets the control have the tap.
    virtual bool yieldsToControls() const { return false; }

    // The touch sequence, from the window.
    void handleTouch(const Touch& touch);
    // Back to Possible for the next sequence, dropping pending timers.
    virtual void reset();
    // Made to fail by the window because another recogniser won.
    void failQuietly();

protected:
    virtual void touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch& touch) = 0;
    virtual void touchEnded(const Touch& touch) = 0;
    virtual void touchCancelled(const Touch& touch);

    // Moves to `state`, asking the window first when the gesture would begin or
    // be recognised; runs the actions for the states that report.
    void setState(GestureState state);
    Point startLocation() const { return start_; }
    Point currentLocation() const { return current_; }

private:
    friend class View;
    void attachTo(View* view) { view_ = view; }

    // The view that owns this recogniser; it clears the pointer when it lets go.
    View* view_ = nullptr;
    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    Point start_;
    Point current_;
    int fingers_ = 0;
};

} // namespace platform
