#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/graphics/EdgeInsets.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

namespace platform {

class PanGestureRecognizer;

// A view whose content is larger than itself and moves under a drag. The content
// offset is the bounds origin. Dragging moves the content with the finger, one
// point per point, also past the edges when it bounces; lifting the finger
// settles on a page (paging) or back inside the edges, which takes
// kSettleDuration on the clock and is reported as deceleration.
//
// While the finger is down and while the content settles, the main run loop is
// in the tracking mode, so default-mode timers wait.
//
// Reports go to the delegate (held weakly) and then to any observers (also held
// weakly), such as the refresh header and footer that attach themselves to a list.
class ScrollView : public View {
public:
    static constexpr double kSettleDuration = 0.3;
    static constexpr double kAnimationDuration = 0.3;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;
    std::string className() const override { return "ScrollView"; }

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void addObserver(std::weak_ptr<ScrollViewDelegate> observer);
    void removeObserver(const ScrollViewDelegate* observer);

    Point contentOffset() const { return bounds().origin(); }
    void setContentOffset(Point offset);
    // Animated: the offset moves over kAnimationDuration on the clock, reporting
    // scrolls on the way; at the end the delegate hears of the end of the
    // scrolling animation and `completion` runs. Either form stops the settling
    // of a drag that was just released.
    void setContentOffset(Point offset, bool animated, std::function<void()> completion = {});
    // Scrolls the least distance that shows `rect` (in content coordinates);
    // of a rectangle larger than the view, the top or left part. The offset
    // stays within the ones the content may rest at.
    void scrollRectToVisible(const Rect& rect, bool animated);
    // Where an animated offset is heading while it moves; nothing otherwise.
    std::optional<Point> animationTarget() const
    {
        return animationTimer_ ? std::optional<Point>(animationTarget_) : std::nullopt;
    }
    const Size& contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset);

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // The offsets the content may rest at: from minus the top/left inset to the
    // content's far edge plus the bottom/right inset (never below the minimum).
    Point minimumOffset() const;
    Point maximumOffset() const;

    // The drag, as the scroll view's pan recogniser drives it.
    void beginDragging();
    void dragBy(Point translation, Point velocity);
    void endDragging(Point velocity);
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    std::vector<std::string> dumpState() const override;

protected:
    // Subclasses (tables, collections) lay out what the new offset shows.
    virtual void contentOffsetDidChange() {}

private:
    template <class F>
    void report(F&& call);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point clamped(Point offset) const;
    Point settleTarget(Point velocity) const;
    void settle(Point target);
    void finishSettling();
    void stopSettling();
    void attachPan();

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollViewDelegate>> observers_;
    Size contentSize_;
    EdgeInsets contentInset_;
    bool paging_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollEnabled_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool scrollsToTop_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStartOffset_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<Timer> settleTimer_;
    std::shared_ptr<Timer> animationTimer_;
    Point animationTarget_;
};

} // namespace platform
