#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace platform {

class Label;

enum class RefreshState { Idle, Pulling, Refreshing };

// What the pull-down header and the pull-up footer share: a strip outside one
// edge of a scroll view's content that follows the user's drag. Dragged more
// than its height past that edge it reads "release" (Pulling); released there
// it begins refreshing: it holds itself open with the scroll view's content
// inset and runs its callback once, until endRefreshing() closes it again.
// beginRefreshing() does the same from code. The strip shows only while it is
// pulled into view or refreshing.
//
// The component is a subview of its scroll view, which owns it, and watches the
// scroll view as one of its observers.
class RefreshComponent : public View, public ScrollViewDelegate {
public:
    static constexpr double kHeight = 60;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void beginRefreshing();
    void endRefreshing();
    // Takes the component off its scroll view, giving back the inset it held.
    void detach();
    std::shared_ptr<ScrollView> scrollView() const;
    const std::shared_ptr<Label>& stateLabel() const { return label_; }

    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) override;
    // A grey spinner before the state text while refreshing; the text is its label's.
    void draw(ImageContext& context, const Rect& rect) override;

protected:
    RefreshComponent(std::function<void()> onRefresh, std::string idleText, std::string pullingText,
                     std::string refreshingText);

    // Puts `component` on `scrollView` in place of any earlier component of the same class.
    template <class Component>
    static std::shared_ptr<Component> install(ScrollView& scrollView, std::shared_ptr<Component> component)
    {
        for (const auto& sub : std::vector<std::shared_ptr<View>>(scrollView.subviews()))
            if (auto earlier = std::dynamic_pointer_cast<Component>(sub))
                earlier->detach();
        component->attachTo(scrollView);
        return component;
    }

    // How far the content is dragged past the component's edge (negative: not past it).
    virtual double pulledDistance(const ScrollView& scrollView) const = 0;
    // The component's frame in the scroll view's content.
    virtual Rect placement(const ScrollView& scrollView) const = 0;
    // Holds the component in view by widening the inset (open), or gives the width back.
    virtual void hold(ScrollView& scrollView, bool open) = 0;

private:
    void attachTo(ScrollView& scrollView);
    void setState(RefreshState state);
    void update(const ScrollView& scrollView);

    std::function<void()> onRefresh_;
    std::string texts_[3];
    RefreshState state_ = RefreshState::Idle;
    std::shared_ptr<Label> label_;
};

} // namespace platform
