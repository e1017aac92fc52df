/*
 * Moves a view's bounds origin as a content offset under a pan recogniser, code calls and two
 * repeating timers. A drag runs beginDragging, dragBy and endDragging in that order; endDragging
 * either stops or starts a settle whose timer steps the offset to a clamped or paged target and
 * ends in finishSettling. An animated setContentOffset uses its own timer and cancels any settle,
 * and a new drag cancels both. Every offset change lays out through contentOffsetDidChange and
 * then reports a scroll, first to observers and then to the delegate. The main run loop stays in
 * tracking mode from the start of a drag until the content comes to rest.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace platform {

namespace {
// A flick this fast (points per second) turns the page even when the content moved less than half of it.
constexpr double kFlickVelocity = 500;
// Timer interval of both animations: 30 steps a second, so a 0.3 s animation takes lround(0.3 ×
// 30) = 9 steps.
constexpr double kAnimationStep = 1.0 / 30;

// Pan handler shared by every scroll view; it finds its view through the recogniser, so it does
// nothing once the view is gone or is not a scroll view.
void driveDrag(GestureRecognizer& recognizer)
{
    auto view = std::dynamic_pointer_cast<ScrollView>(recognizer.view());
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    if (!view)
        return;
    switch (pan.state()) {
    case GestureState::Began:
        view->beginDragging();
        // The movement made before recognition is applied at once, so the content does not lag the
        // finger.
        view->dragBy(pan.translationInView(nullptr), pan.velocityInView(nullptr));
        break;
    case GestureState::Changed:
        view->dragBy(pan.translationInView(nullptr), pan.velocityInView(nullptr));
        break;
    case GestureState::Ended:
        view->endDragging(pan.velocityInView(nullptr));
        break;
    case GestureState::Cancelled:
        // A cancelled drag passes zero velocity, so it never turns a page by flicking.
        view->endDragging({});
        break;
    default:
        break;
    }
}
} // namespace

ScrollView::ScrollView()
{
    // Content outside the bounds would otherwise draw over neighbours.
    setClipsToBounds(true);
    attachPan();
}

ScrollView::ScrollView(const Rect& frame) : View(frame)
{
    setClipsToBounds(true);
    attachPan();
}

ScrollView::~ScrollView()
{
    // Both timers stop here so that neither fires for a view that is going.
    stopSettling();
    if (animationTimer_)
        animationTimer_->invalidate();
    // A scroll view that goes while the finger is down or the content settles must
    // not leave the run loop waiting in the tracking mode.
    if (dragging_ || decelerating_)
        RunLoop::main().setMode(RunLoopMode::Default);
}

void ScrollView::attachPan()
{
    pan_ = std::make_shared<PanGestureRecognizer>(driveDrag);
    pan_->shouldBegin = [](GestureRecognizer& recognizer) {
        auto view = std::dynamic_pointer_cast<ScrollView>(recognizer.view());
        if (!view || !view->scrollEnabled_)
            return false;
        // Begin only along an axis this view scrolls, so that a vertical list inside a
        // horizontal pager leaves horizontal drags to the pager.
        Point t = static_cast<PanGestureRecognizer&>(recognizer).translationInView(nullptr);
        // A drag with equal horizontal and vertical movement counts as vertical.
        return std::fabs(t.x) > std::fabs(t.y) ? view->canScrollHorizontally() : view->canScrollVertically();
    };
    addGestureRecognizer(pan_);
}

void ScrollView::addObserver(std::weak_ptr<ScrollViewDelegate> observer)
{
    observers_.push_back(std::move(observer));
}

void ScrollView::removeObserver(const ScrollViewDelegate* observer)
{
    // Also drops observers that have already gone.
    std::erase_if(observers_, [observer](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == observer;
    });
}

template <class F>
void ScrollView::report(F&& call)
{
    // Keep this view alive while it reports: a delegate may drop it.
    auto self = weak_from_this().lock();
    // Iterates a copy, so an observer that adds or removes observers while being told does not
    // disturb the loop.
    auto observers = observers_;
    for (auto& weak : observers)
        if (auto observer = weak.lock())
            call(*observer);
    if (auto d = delegate_.lock())
        call(*d);
}

void ScrollView::setContentOffset(Point offset)
{
    // An unchanged offset lays nothing out and reports no scroll.
    if (offset == contentOffset())
        return;
    Rect b = bounds();
    b.x = offset.x;
    b.y = offset.y;
    setBounds(b);
    // Layout comes before the report, so delegates see the rows for the new offset.
    contentOffsetDidChange();
    report([this](ScrollViewDelegate& d) { d.scrollViewDidScroll(*this); });
}

void ScrollView::setContentOffset(Point offset, bool animated, std::function<void()> completion)
{
    // A new call replaces an earlier animation; that animation's completion never runs.
    if (animationTimer_)
        animationTimer_->invalidate();
    animationTimer_.reset();
    // An offset set from code takes over from a settling drag, as on the phone.
    if (decelerating_) {
        stopSettling();
        decelerating_ = false;
        RunLoop::main().setMode(RunLoopMode::Default);
    }
    if (!animated) {
        setContentOffset(offset);
        if (completion)
            completion();
        return;
    }
    Point from = contentOffset();
    // Read by animationTarget, which returns it only while animationTimer_ exists.
    animationTarget_ = offset;
    std::weak_ptr<View> weak = weak_from_this();
    // Shared so that the count survives from one firing of the repeating timer to the next.
    auto step = std::make_shared<int>(0);
    const int steps = std::max(1, static_cast<int>(std::lround(kAnimationDuration / kAnimationStep)));
    animationTimer_ = Timer::scheduled(kAnimationStep, true, [weak, from, offset, step, steps, completion] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self)
            return;
        int n = ++*step;
        // Linear steps; with 9 steps, from 0 to 90 moves 10 points each firing.
        double f = std::min(1.0, double(n) / steps);
        self->setContentOffset({from.x + (offset.x - from.x) * f, from.y + (offset.y - from.y) * f});
        if (n < steps)
            return;
        // The timer stops itself after the last step, so animationTarget is empty before the
        // report and completion run.
        self->animationTimer_->invalidate();
        self->animationTimer_.reset();
        self->report([&self](ScrollViewDelegate& d) { d.scrollViewDidEndScrollingAnimation(*self); });
        if (completion)
            completion();
    }, TimerMode::Common);
}

void ScrollView::setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }

// E.g. a top inset of 64 lets the content rest at y = -64.
Point ScrollView::minimumOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumOffset() const
{
    Point min = minimumOffset();
    // E.g. 1000 of content, height 600, bottom inset 50: 450; with 300 of content the result is
    // the minimum, so clamped can always rely on min ≤ max.
    return {std::max(min.x, contentSize_.width - bounds().width + contentInset_.right),
            std::max(min.y, contentSize_.height - bounds().height + contentInset_.bottom)};
}

bool ScrollView::canScrollHorizontally() const
{
    // Scrollable when content plus insets exceeds the bounds, or when bouncing is forced.
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().width;
}

bool ScrollView::canScrollVertically() const
{
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height;
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    // Per axis: a rectangle above the offset, or one at least as long as the view, goes to the
    // start; one below the view is brought up by the least amount. E.g. offset 0, view 600, rect
    // from 700 long 100: 200.
    const auto axis = [](double offset, double start, double length, double span) {
        if (length >= span || start < offset)
            return start;
        if (start + length > offset + span)
            return start + length - span;
        return offset;
    };
    const Size visible = bounds().size();
    const Point current = contentOffset();
    setContentOffset(clamped({axis(current.x, rect.x, rect.width, visible.width),
                              axis(current.y, rect.y, rect.height, visible.height)}),
                     animated);
}

Point ScrollView::clamped(Point offset) const
{
    Point min = minimumOffset(), max = maximumOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::beginDragging()
{
    stopSettling();
    if (animationTimer_)
        animationTimer_->invalidate();
    animationTimer_.reset();
    tracking_ = true;
    dragging_ = true;
    decelerating_ = false;
    // dragBy measures the whole translation from here, so each call sets the offset outright.
    dragStartOffset_ = contentOffset();
    RunLoop::main().setMode(RunLoopMode::Tracking);
    report([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDragging(*this); });
}

void ScrollView::dragBy(Point translation, Point)
{
    if (!dragging_)
        return;
    // An axis that cannot scroll stays where the drag began.
    Point offset{canScrollHorizontally() ? dragStartOffset_.x - translation.x : dragStartOffset_.x,
                 canScrollVertically() ? dragStartOffset_.y - translation.y : dragStartOffset_.y};
    // With bouncing the offset may go past the edges; the settle on release brings it back.
    if (!bounces_)
        offset = clamped(offset);
    setContentOffset(offset);
}

Point ScrollView::settleTarget(Point velocity) const
{
    Point offset = contentOffset();
    // Without paging the rest point is the nearest offset inside the edges.
    if (!paging_)
        return clamped(offset);
    auto axis = [](double current, double start, double page, double v, double max) {
        if (page <= 0)
            return current;
        // Paging ignores insets and uses whole view widths or heights. E.g. page 320, content
        // 1280: max 960, lastPage 3. Start 320 (page 1), current 500 (page 2); a velocity of -600
        // also gives page 2, and the result is 640. A drag never moves more than one page from
        // where it began.
        double lastPage = std::max(0.0, std::ceil(max / page - 1e-9));
        double startPage = std::round(start / page);
        double target = std::round(current / page);
        if (std::fabs(v) >= kFlickVelocity)
            target = v < 0 ? startPage + 1 : startPage - 1;
        target = std::clamp(target, startPage - 1, startPage + 1);
        return std::clamp(target, 0.0, lastPage) * page;
    };
    Point max{std::max(0.0, contentSize_.width - bounds().width), std::max(0.0, contentSize_.height - bounds().height)};
    return {axis(offset.x, dragStartOffset_.x, bounds().width, velocity.x, max.x),
            axis(offset.y, dragStartOffset_.y, bounds().height, velocity.y, max.y)};
}

void ScrollView::endDragging(Point velocity)
{
    if (!dragging_)
        return;
    dragging_ = false;
    tracking_ = false;
    // Delegates hear this guess; the real target is worked out again below.
    bool willDecelerate = settleTarget(velocity) != contentOffset();
    report([this, willDecelerate](ScrollViewDelegate& d) { d.scrollViewDidEndDragging(*this, willDecelerate); });
    // Reports may change the insets (a refresh header holds its place open), so
    // the resting place is worked out after them; an animated offset that a
    // report started decides the resting place itself.
    Point target = settleTarget(velocity);
    if (target == contentOffset() || animationTimer_) {
        // No settle follows, so the run loop goes back to the default mode here.
        RunLoop::main().setMode(RunLoopMode::Default);
        return;
    }
    settle(target);
}

void ScrollView::settle(Point target)
{
    // Set before the report so delegates already see the content as decelerating.
    decelerating_ = true;
    report([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDecelerating(*this); });
    Point from = contentOffset();
    auto step = std::make_shared<int>(0);
    // Same step count as the animated offset: 9 steps of a thirtieth of a second.
    const int steps = std::max(1, static_cast<int>(std::lround(kSettleDuration / kAnimationStep)));
    std::weak_ptr<View> weak = weak_from_this();
    // Common mode, so the settle keeps running while the run loop is in the tracking mode it set.
    settleTimer_ = Timer::scheduled(kAnimationStep, true, [weak, from, target, step, steps] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self)
            return;
        int n = ++*step;
        double f = std::min(1.0, double(n) / steps);
        self->setContentOffset({from.x + (target.x - from.x) * f, from.y + (target.y - from.y) * f});
        if (n >= steps)
            self->finishSettling();
    }, TimerMode::Common);
}

void ScrollView::stopSettling()
{
    if (settleTimer_)
        settleTimer_->invalidate();
    settleTimer_.reset();
}

void ScrollView::finishSettling()
{
    stopSettling();
    decelerating_ = false;
    // Default mode is back before delegates hear of the end, so timers they schedule can fire.
    RunLoop::main().setMode(RunLoopMode::Default);
    report([this](ScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(*this); });
}

std::vector<std::string> ScrollView::dumpState() const
{
    auto state = View::dumpState();
    auto num = [](double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    Point o = contentOffset();
    // A zero offset adds no line.
    if (o != Point{})
        state.push_back("offset=" + num(o.x) + "," + num(o.y));
    // Page index from the horizontal offset only, e.g. offset 640 with width 320 gives page=2.
    if (paging_ && bounds().width > 0 && contentSize_.width > bounds().width)
        state.push_back("page=" + num(std::round(o.x / bounds().width)));
    return state;
}

} // namespace platform
