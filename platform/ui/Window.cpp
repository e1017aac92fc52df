/*
 * Keeps a root screen's view as the window's bottom subview and turns showing, hiding and root
 * changes into appearance transitions on that root. Layout requests made within one turn of the
 * main queue are merged into a single pass. Touches run as sequences: a Began step hit-tests a
 * view and collects the enabled recognisers from that view up through its superviews. Each later
 * step goes first to the recognisers that are still live, then to the hit view. The first
 * recogniser that asks gestureWillWin claims the sequence and quietly fails the others. An Ended
 * or Cancelled step clears the whole sequence.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Device.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace platform {

// The window takes the device's screen bounds as its frame.
Window::Window() : Window(Device::screenBounds()) {}

Window::Window(const Rect& frame) : View(frame)
{
    // Windows start hidden, as on the phone, until shown.
    View::setHidden(true);
}

Window::~Window() = default;

void Window::setRootViewController(const std::shared_ptr<ViewController>& root)
{
    // Setting the current root again returns at once, so no disappear or appear transition is
    // sent.
    if (root == root_)
        return;
    auto old = root_;
    // Read before the swap: appearance transitions go out only while the window is visible.
    bool shown = !isHidden();
    if (old) {
        if (shown)
            old->beginAppearanceTransition(false, false);
        // Screens the old root presents leave with it.
        for (auto p = old->presentedViewController(); p; p = p->presentedViewController())
            if (p->isViewLoaded())
                p->view()->removeFromSuperview();
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (shown)
            old->endAppearanceTransition();
    }
    root_ = root;
    if (root_) {
        // Asking for the new root's view here, before it is inserted, gives it the window's bounds
        // as its frame.
        auto v = root_->view();
        v->setFrame(bounds());
        // Index 0 puts the root's view beneath every other subview, so overlays added earlier stay
        // above it.
        insertSubview(v, 0);
        if (shown) {
            root_->beginAppearanceTransition(true, false);
            root_->endAppearanceTransition();
        }
    }
}

// The window becomes key first; setHidden(false) then registers it with the application and lets
// the root appear.
void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
}

void Window::makeKeyWindow()
{
    // shared_from_this requires the window to be owned by a shared_ptr.
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setHidden(bool hidden)
{
    // An unchanged value returns early, so the root never gets a second appear or disappear.
    if (hidden == isHidden())
        return;
    // The window joins the application's windows before it becomes visible. Hiding it leaves it
    // registered.
    if (!hidden)
        Application::shared().addWindow(std::static_pointer_cast<Window>(shared_from_this()));
    View::setHidden(hidden);
    if (root_) {
        root_->beginAppearanceTransition(!hidden, false);
        root_->endAppearanceTransition();
    }
    // A window that has just been shown lays out at once rather than waiting for a queued pass.
    if (!hidden)
        layoutIfNeeded();
}

void Window::scheduleLayoutPass()
{
    // layoutQueued_ merges any number of requests made in one turn into one posted pass.
    if (layoutQueued_)
        return;
    layoutQueued_ = true;
    // The posted block holds only a weak pointer, so it never keeps a closed window alive, and it
    // does nothing once the window is gone.
    std::weak_ptr<View> weak = weak_from_this();
    MainQueue::post([weak] {
        if (auto self = std::static_pointer_cast<Window>(weak.lock())) {
            // The flag is cleared before laying out, so a request made during the pass queues a
            // fresh pass.
            self->layoutQueued_ = false;
            self->layoutIfNeeded();
        }
    });
}

bool Window::gestureWillWin(GestureRecognizer& recognizer)
{
    // Once a winner exists, only that same recogniser is answered true.
    if (winner_)
        return winner_.get() == &recognizer;
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == &recognizer; });
    // A recogniser that is not in the current list may act only when no touch is down.
    if (it == recognizers_.end())
        return !touchDown_; // A recogniser outside the current sequence (a late timer) may act alone.
    winner_ = *it;
    // Only rivals still in Possible are failed. Those already past Possible keep their state.
    for (auto& other : recognizers_)
        if (other != winner_ && other->state() == GestureState::Possible)
            other->failQuietly();
    if (winner_->cancelsTouchesInView())
        cancelTouchesOfView(lastTouch_);
    return true;
}

void Window::cancelTouchesOfView(const Touch& touch)
{
    // A view's touches are cancelled at most once per sequence, and only when a view was hit.
    if (viewTouchesCancelled_ || !touchView_)
        return;
    viewTouchesCancelled_ = true;
    Touch cancelled = touch;
    cancelled.phase = TouchPhase::Cancelled;
    touchView_->touchesCancelled(cancelled);
}

void Window::sendTouch(const Touch& input)
{
    Touch touch = input;
    touch.timestamp = Clock::now();
    lastTouch_ = touch;
    // keep holds the window alive while the callbacks below run, even if one of them drops the
    // last other owner.
    auto keep = std::static_pointer_cast<Window>(shared_from_this());

    if (touch.phase == TouchPhase::Began) {
        // A Began that arrives while a sequence is still down ends the old sequence first.
        if (touchDown_)
            finishSequence();
        // Layout runs before the hit test, so the test sees current frames.
        layoutIfNeeded();
        touchDown_ = true;
        viewTouchesCancelled_ = false;
        winner_.reset();
        recognizers_.clear();
        touchView_ = hitTest(touch.location);
        // When nothing is hit, touchDown_ stays false and every later step of this sequence
        // returns early.
        if (!touchView_) {
            touchDown_ = false;
            return;
        }
        bool onControl = false;
        if (auto control = std::dynamic_pointer_cast<Control>(touchView_))
            onControl = control->isEnabled();
        // An editable text view's own tap to edit comes first, as a control's
        // tap does: a form's tap to end editing does not take it away.
        else if (auto text = std::dynamic_pointer_cast<TextView>(touchView_))
            onControl = text->isEditable();
        // The walk runs from the inner view outward, so deeper views' recognisers come first in
        // recognizers_.
        for (auto v = touchView_; v; v = v->superview())
            for (const auto& r : v->gestureRecognizers()) {
                if (!r->isEnabled())
                    continue;
                // On an active control or editable text view, ancestors' recognisers that yield to
                // controls are left out. The hit view's own recognisers always join.
                if (onControl && v != touchView_ && r->yieldsToControls())
                    continue;
                // Any recogniser left in another state is reset, so it starts this sequence fresh.
                if (r->state() != GestureState::Possible)
                    r->reset();
                recognizers_.push_back(r);
            }
    }
    if (!touchDown_)
        return;

    // The loop runs over a copy, so it survives recognizers_ being cleared or changed while a
    // recogniser handles the touch.
    auto recognizers = recognizers_;
    for (auto& r : recognizers) {
        if (winner_ && r != winner_)
            continue;
        GestureState s = r->state();
        if (s == GestureState::Failed || s == GestureState::Ended || s == GestureState::Cancelled)
            continue;
        r->handleTouch(touch);
    }

    // The view sees each step after its recognisers, and sees no more steps once a winning gesture
    // has cancelled its touches.
    if (touchView_ && !viewTouchesCancelled_) {
        switch (touch.phase) {
        case TouchPhase::Began: touchView_->touchesBegan(touch); break;
        case TouchPhase::Moved: touchView_->touchesMoved(touch); break;
        case TouchPhase::Ended: touchView_->touchesEnded(touch); break;
        case TouchPhase::Cancelled: touchView_->touchesCancelled(touch); break;
        }
    }

    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)
        finishSequence();
}

void Window::finishSequence()
{
    // A recogniser still in Possible keeps its state only when no gesture won. For example, a
    // double tap waiting for its second tap keeps its first.
    touchDown_ = false;
    for (auto& r : recognizers_) {
        GestureState s = r->state();
        // A tap recogniser still waiting for its next tap keeps its count.
        if (s != GestureState::Possible)
            r->reset();
        else if (winner_)
            r->reset();
    }
    recognizers_.clear();
    winner_.reset();
    touchView_.reset();
}

} // namespace platform
