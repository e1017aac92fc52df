/*
 * Implements the view tree: geometry kept as a centre, bounds and transform, ordered subviews held
 * by shared_ptr under a raw back pointer, hit-testing, coordinate conversion and a single
 * process-wide first responder. Hierarchy edits run the hooks in a fixed order
 * (willMoveToSuperview, detach, insert, didAddSubview, didMoveToSuperview, then didMoveToWindow
 * down the moved subtree). setNeedsLayout only marks a view and asks its window for a pass;
 * layoutIfNeeded later walks the tree, letting an owning ViewController adjust first. Animations
 * apply their changes at once and only delay the completion.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {
// The one first-responder slot shared by every view; a weak reference, so it never keeps a removed
// view alive.
std::weak_ptr<View>& firstResponderSlot()
{
    static std::weak_ptr<View> slot;
    return slot;
}

// Set only while becomeFirstResponder makes the previous holder resign, so that
// resignFirstResponder leaves the keyboard up for the new holder.
bool& handingOver()
{
    static bool flag = false;
    return flag;
}
} // namespace

View::View(const Rect& frame)
{
    // With the identity transform this sets both centre and bounds size; a frame of (10, 20, 100,
    // 40) gives centre (60, 40) and bounds 100 by 40 at origin (0, 0).
    setFrame(frame);
}

View::~View()
{
    // Subviews held elsewhere may outlive this view, so their raw back pointers are cleared rather
    // than left dangling.
    for (auto& sub : subviews_)
        sub->superview_ = nullptr;
    for (auto& recognizer : recognizers_)
        recognizer->attachTo(nullptr);
}

std::shared_ptr<View> View::superview() const
{
    // Null as well when the superview is not owned by a shared_ptr.
    return superview_ ? superview_->weak_from_this().lock() : nullptr;
}

Rect View::frame() const
{
    // The bounds centred on (0, 0), so the transform turns the view about its centre before it is
    // moved there.
    Rect local{-bounds_.width / 2, -bounds_.height / 2, bounds_.width, bounds_.height};
    // For bounds 100 by 40 and centre (50, 20) without a transform: (-50, -20, 100, 40), offset to
    // (0, 0, 100, 40).
    Rect moved = transform_.isIdentity() ? local : transform_.apply(local);
    return moved.offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame)
{
    // As on the phone, a frame set under a transform sets the centre and keeps the
    // transform; the bounds take the frame's size only while the transform is the identity.
    Size old = bounds_.size();
    center_ = frame.center();
    // Under a transform only the centre moves, since frame() is derived from the transformed
    // bounds.
    if (transform_.isIdentity()) {
        bounds_.width = frame.width;
        bounds_.height = frame.height;
    }
    if (bounds_.size() != old)
        setNeedsLayout();
}

void View::setBounds(const Rect& bounds)
{
    Size old = bounds_.size();
    bounds_ = bounds;
    // A change of origin alone (scrolling content) keeps the layout; only a new size marks the
    // view.
    if (bounds_.size() != old)
        setNeedsLayout();
}

void View::setCenter(Point center) { center_ = center; }

void View::setTransform(const AffineTransform& transform) { transform_ = transform; }

void View::setHidden(bool hidden)
{
    if (hidden_ == hidden)
        return;
    hidden_ = hidden;
    // Gives up first responder if this view or a descendant holds it, which also hides the
    // keyboard.
    if (hidden)
        endEditing(true);
}

void View::setAlpha(double alpha) { alpha_ = std::clamp(alpha, 0.0, 1.0); }

void View::detachFromSuperview()
{
    View* parent = superview_;
    if (!parent)
        return;
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [this](const auto& v) { return v.get() == this; });
    if (it == parent->subviews_.end())
        return;
    // Keep this view alive while it leaves: the superview may hold the last reference.
    auto self = *it;
    parent->willRemoveSubview(self);
    // Searched again because the hook may have changed the list and left the first iterator stale.
    parent->subviews_.erase(std::find(parent->subviews_.begin(), parent->subviews_.end(), self));
    superview_ = nullptr;
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    // Refuses null, this view, and any ancestor of this view, which would make a cycle.
    if (!view || view.get() == this || isDescendantOf(*view))
        return;
    // Taken before the move, to tell afterwards whether the view entered, left or stayed in a
    // window.
    bool hadWindow = static_cast<bool>(view->window());
    // A reorder within the same superview skips willMoveToSuperview but still detaches and
    // reinserts below.
    if (view->superview_ != this)
        view->willMoveToSuperview(this);
    auto keep = view;
    keep->detachFromSuperview();
    // Clamped after detaching, since detaching from this same view shortens the list by one.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superview_ = this;
    // Marking the view also schedules a pass on its new window, since it now has one.
    keep->setNeedsLayout();
    // A screen's view lays out again when a list becomes its first view, which
    // may start under the bars (ViewController::viewWillLayoutSubviews).
    if (index == 0 && !owner_.expired() && (dynamic_cast<ScrollView*>(keep.get()) || dynamic_cast<WebView*>(keep.get())))
        setNeedsLayout();
    didAddSubview(keep);
    keep->didMoveToSuperview();
    bool hasWindow = static_cast<bool>(keep->window());
    // True whenever the view was or is now in a window, so a move between two windows or within
    // one also notifies.
    if (hadWindow != hasWindow || hasWindow)
        keep->notifyMovedToWindow();
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // A sibling that is not found puts the view at the end, the front-most place.
    std::size_t index = it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin());
    if (view && view->superview_ == this) {
        auto pos = std::find(subviews_.begin(), subviews_.end(), view);
        // A view already ahead of the sibling leaves a gap when detached; for [A, B, C], A below C
        // gives index 2, reduced to 1, and then [B, A, C].
        if (pos != subviews_.end() && std::size_t(pos - subviews_.begin()) < index)
            --index;
    }
    insertSubview(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // Just above the sibling; for [A, B, C], A above B gives index 2, reduced to 1 below, and
    // after detaching then [B, A, C].
    std::size_t index = it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin()) + 1;
    if (view && view->superview_ == this) {
        auto pos = std::find(subviews_.begin(), subviews_.end(), view);
        if (pos != subviews_.end() && std::size_t(pos - subviews_.begin()) < index)
            --index;
    }
    insertSubview(view, index);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    // Moves the view to the end, the front-most place that hitTest tries first, keeping the others
    // in order; no hooks or layout run.
    std::rotate(it, it + 1, subviews_.end());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    // Moves the view to index 0, behind its siblings, keeping their order.
    std::rotate(subviews_.begin(), it, it + 1);
}

void View::exchangeSubviews(std::size_t first, std::size_t second)
{
    // An index out of range leaves the order as it is.
    if (first < subviews_.size() && second < subviews_.size())
        std::swap(subviews_[first], subviews_[second]);
}

void View::removeFromSuperview()
{
    if (!superview_)
        return;
    // Holds this view alive through the hooks, as the superview may hold the last reference.
    auto self = weak_from_this().lock();
    bool hadWindow = static_cast<bool>(window());
    // First responder is given up before the view leaves, so no detached view keeps the keyboard.
    if (auto responder = firstResponder(); responder && (responder.get() == this || responder->isDescendantOf(*this)))
        responder->resignFirstResponder();
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    if (hadWindow)
        notifyMovedToWindow();
}

void View::notifyMovedToWindow()
{
    didMoveToWindow();
    // Copy: a hook may change the subviews.
    auto children = subviews_;
    for (auto& child : children)
        child->notifyMovedToWindow();
}

bool View::isDescendantOf(const View& ancestor) const
{
    // Strict: a view is not a descendant of itself, and it walks the raw superview pointers up to
    // the root.
    for (const View* v = superview_; v; v = v->superview_)
        if (v == &ancestor)
            return true;
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    // Checked in preorder, so this view wins over its subviews, and every view starts with tag 0.
    if (tag_ == tag)
        return weak_from_this().lock();
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag))
            return found;
    return nullptr;
}

std::shared_ptr<Window> View::window() const
{
    const View* top = this;
    while (top->superview_)
        top = top->superview_;
    // A root that is not a Window means the view is not on screen.
    if (!dynamic_cast<const Window*>(top))
        return nullptr;
    // const_cast because the const weak_from_this yields a pointer to const, which cannot be cast
    // to a Window pointer.
    return std::static_pointer_cast<Window>(const_cast<View*>(top)->weak_from_this().lock());
}

void View::setNeedsLayout()
{
    needsLayout_ = true;
    scheduleLayout();
}

void View::scheduleLayout()
{
    // Off any window the view stays marked, and inserting it into a window schedules the pass.
    if (auto w = window())
        w->scheduleLayoutPass();
}

void View::layoutIfNeeded()
{
    if (needsLayout_) {
        // Cleared before layoutSubviews, so a setNeedsLayout made during layout marks the view
        // again for the next pass instead of being lost.
        needsLayout_ = false;
        if (auto owner = owner_.lock())
            owner->viewWillLayoutSubviews();
        layoutSubviews();
    }
    // Children are visited whether this view was marked or not, over a copy since layout may
    // change the subviews.
    auto children = subviews_;
    for (auto& child : children)
        child->layoutIfNeeded();
}

// The base view fits its current size, so sizeToFit changes nothing unless a subclass overrides
// this.
Size View::sizeThatFits(Size) const { return bounds_.size(); }

void View::sizeToFit()
{
    Size fit = sizeThatFits(bounds_.size());
    Rect f = frame();
    // Keeps the frame's top-left; a frame (10, 10, 50, 20) that fits 80 by 30 becomes (10, 10, 80,
    // 30).
    setFrame({f.x, f.y, fit.width, fit.height});
}

Point View::toSuperview(Point p) const
{
    // The bounds origin is taken out, then the offset from the centre; with bounds (0, 30, 100,
    // 40) and centre (60, 40), the point (0, 30) gives (-50, -20) and maps to (10, 20).
    Point local{p.x - bounds_.x - bounds_.width / 2, p.y - bounds_.y - bounds_.height / 2};
    Point moved = transform_.isIdentity() ? local : transform_.apply(local);
    return {moved.x + center_.x, moved.y + center_.y};
}

Point View::fromSuperview(Point p) const
{
    Point rel{p.x - center_.x, p.y - center_.y};
    // The exact inverse of toSuperview: centre removed, transform undone, bounds origin and half
    // size added back.
    Point unmoved = transform_.isIdentity() ? rel : transform_.inverted().apply(rel);
    return {unmoved.x + bounds_.x + bounds_.width / 2, unmoved.y + bounds_.y + bounds_.height / 2};
}

Point View::convertPointTo(Point point, const View* view) const
{
    // Through the root of the hierarchy, whose own coordinates are the window's.
    Point p = point;
    // The root's own step is skipped, since its coordinates stand for the window's.
    for (const View* v = this; v->superview_; v = v->superview_)
        p = v->toSuperview(p);
    // Into the target view by going down from the root.
    return view ? view->convertPointFrom(p, nullptr) : p;
}

Point View::convertPointFrom(Point point, const View* view) const
{
    Point p = view ? view->convertPointTo(point, nullptr) : point;
    std::vector<const View*> chain;
    // The chain from this view up to, but not including, the root.
    for (const View* v = this; v->superview_; v = v->superview_)
        chain.push_back(v);
    // Applied from the view nearest the root downwards, undoing convertPointTo in reverse order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->fromSuperview(p);
    return p;
}

Rect View::convertRectTo(const Rect& rect, const View* view) const
{
    Point a = convertPointTo(rect.origin(), view);
    Point b = convertPointTo({rect.maxX(), rect.maxY()}, view);
    // Only the origin and the far corner are mapped; the min and abs keep the size positive when
    // the mapping flips an axis.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const
{
    Point a = convertPointFrom(rect.origin(), view);
    Point b = convertPointFrom({rect.maxX(), rect.maxY()}, view);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point)
{
    // A point outside this view's bounds skips its subviews, even ones that stick out past it.
    if (!isVisible() || !userInteractionEnabled_ || !pointInside(point))
        return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto& sub = *it;
        // Each subview takes the point in its own coordinates, from the front-most subview (the
        // last) backwards.
        Point local = sub->fromSuperview(point);
        if (auto hit = sub->hitTest(local))
            return hit;
    }
    // No subview took the point, so this view is the hit.
    return weak_from_this().lock();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // A recogniser moves from its previous view, so it is attached to at most one view.
    if (auto old = recognizer->view(); old && old.get() != this)
        old->removeGestureRecognizer(recognizer);
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) == recognizers_.end())
        recognizers_.push_back(recognizer);
    recognizer->attachTo(this);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it == recognizers_.end())
        return;
    (*it)->attachTo(nullptr);
    recognizers_.erase(it);
}

std::shared_ptr<View> View::firstResponder() { return firstResponderSlot().lock(); }

bool View::isFirstResponder() const { return firstResponderSlot().lock().get() == this; }

bool View::becomeFirstResponder()
{
    // Only a view held by a shared_ptr can hold first responder (the slot is a weak reference).
    auto self = weak_from_this().lock();
    // A view that refuses, or is not owned by a shared_ptr, leaves the current holder in place.
    if (!self || !canBecomeFirstResponder())
        return false;
    auto previous = firstResponder();
    if (previous == self)
        return true;
    if (previous) {
        // Handing first responder from one input to another keeps the keyboard up.
        handingOver() = true;
        // The flag makes the old holder's resign keep the keyboard up; if it refuses, this view
        // does not take over.
        bool resigned = previous->resignFirstResponder();
        handingOver() = false;
        if (!resigned)
            return false;
    }
    firstResponderSlot() = self;
    didBecomeFirstResponder();
    // The keyboard follows the new holder: shown for a text input, hidden for any other view.
    if (showsKeyboard())
        Keyboard::show();
    else
        Keyboard::hide();
    return true;
}

bool View::resignFirstResponder()
{
    // Resigning a view that does not hold first responder counts as success.
    if (!isFirstResponder())
        return true;
    firstResponderSlot().reset();
    didResignFirstResponder();
    if (!handingOver())
        Keyboard::hide();
    return true;
}

bool View::endEditing(bool)
{
    auto responder = firstResponder();
    // The force argument is not read; only a holder in this subtree is made to resign.
    if (!responder || (responder.get() != this && !responder->isDescendantOf(*this)))
        return false;
    return responder->resignFirstResponder();
}

std::shared_ptr<ViewController> View::viewController() const
{
    // Starts at this view itself, so a screen's root view answers its own screen.
    for (const View* v = this; v; v = v->superview_)
        if (auto owner = v->owner_.lock())
            return owner;
    return nullptr;
}

std::vector<std::string> View::dumpState() const
{
    std::vector<std::string> state;
    // The base state words; subclasses can add theirs to this list.
    if (isFirstResponder())
        state.push_back("first-responder");
    return state;
}

void View::animate(double duration, std::function<void()> changes, std::function<void(bool)> completion)
{
    animate(duration, 0, {}, std::move(changes), std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions, std::function<void()> changes,
                   std::function<void(bool)> completion)
{
    // There is no interpolation: the final values are set before animate returns.
    if (changes)
        changes();
    if (!completion)
        return;
    // Negative parts count as zero; a duration of 0.3 with a delay of -1 waits 0.3.
    double total = std::max(duration, 0.0) + std::max(delay, 0.0);
    if (total <= 0) {
        // Posted rather than called, so the completion never runs inside animate, even with no
        // duration.
        MainQueue::post([completion = std::move(completion)] { completion(true); });
        return;
    }
    Timer::scheduled(total, false, [completion = std::move(completion)] { completion(true); }, TimerMode::Common);
}

} // namespace platform
