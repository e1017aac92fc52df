/*
 * Drives a refresh strip from its scroll view's callbacks: drags update the state and frame
 * through update(), a release while Pulling calls beginRefreshing(), and the subclass's
 * pulledDistance, placement and hold supply the geometry and inset. The label's text follows the
 * state through texts_, indexed in Idle, Pulling, Refreshing order.
 */
#include "platform/ui/RefreshComponent.h"

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace platform {

RefreshComponent::RefreshComponent(std::function<void()> onRefresh, std::string idleText, std::string pullingText,
                                   std::string refreshingText)
    : onRefresh_(std::move(onRefresh)), texts_{std::move(idleText), std::move(pullingText), std::move(refreshingText)}
{
    setHidden(true);
    label_ = std::make_shared<Label>(Rect{0, 0, 320, kHeight});
    label_->setFont(Font::system(13));
    label_->setTextColor(Color::white(0.4));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setText(texts_[0]);
    addSubview(label_);
}

std::shared_ptr<ScrollView> RefreshComponent::scrollView() const
{
    return std::dynamic_pointer_cast<ScrollView>(superview());
}

void RefreshComponent::attachTo(ScrollView& scrollView)
{
    // A short list must still move under the finger to be pulled.
    scrollView.setAlwaysBounceVertical(true);
    // The component must already be owned by a shared_ptr, since shared_from_this() supplies the
    // pointer it registers as subview and observer.
    auto self = std::static_pointer_cast<RefreshComponent>(shared_from_this());
    scrollView.addSubview(self);
    scrollView.addObserver(self);
    update(scrollView);
}

void RefreshComponent::detach()
{
    auto sv = scrollView();
    if (!sv)
        return;
    // Keeps the component alive while removeFromSuperview may drop the scroll view's reference;
    // the held inset is given back first.
    auto keep = shared_from_this();
    if (isRefreshing())
        hold(*sv, false);
    setState(RefreshState::Idle);
    sv->removeObserver(this);
    removeFromSuperview();
}

void RefreshComponent::setState(RefreshState state)
{
    state_ = state;
    label_->setText(texts_[static_cast<int>(state)]);
}

void RefreshComponent::update(const ScrollView& scrollView)
{
    Rect frame = placement(scrollView);
    setFrame(frame);
    label_->setFrame({0, 0, frame.width, frame.height});
    // Shown only while refreshing or dragged past its edge; at exactly zero it hides.
    setHidden(!isRefreshing() && pulledDistance(scrollView) <= 0);
}

void RefreshComponent::beginRefreshing()
{
    auto sv = scrollView();
    if (!sv || isRefreshing())
        return;
    // The callback may replace or drop this component.
    auto keep = shared_from_this();
    setState(RefreshState::Refreshing);
    // State and inset change before update() so the strip is placed and shown as refreshing; the
    // callback runs last.
    hold(*sv, true);
    update(*sv);
    if (auto callback = onRefresh_)
        callback();
}

void RefreshComponent::endRefreshing()
{
    auto sv = scrollView();
    if (!sv || !isRefreshing())
        return;
    setState(RefreshState::Idle);
    hold(*sv, false);
    update(*sv);
}

void RefreshComponent::scrollViewDidScroll(ScrollView& scrollView)
{
    if (&scrollView != superview().get())
        return;
    if (!isRefreshing() && scrollView.isDragging())
        setState(pulledDistance(scrollView) > kHeight ? RefreshState::Pulling : RefreshState::Idle);
    update(scrollView);
}

void RefreshComponent::scrollViewDidEndDragging(ScrollView& scrollView, bool)
{
    if (&scrollView == superview().get() && state_ == RefreshState::Pulling)
        beginRefreshing();
}

void RefreshComponent::draw(ImageContext& context, const Rect&)
{
    if (!isRefreshing())
        return;
    constexpr double kSide = 20;
    double text = TextMeasure::size(label_->text(), label_->font()).width;
    Rect b = bounds();
    // Puts a 20-point spinner 8 points left of the centred text: at width 320 with text 100 wide,
    // its centre is 160-50-8-10 = 92.
    ActivityIndicator::drawSpinner(context, {b.midX() - text / 2 - 8 - kSide / 2, b.midY()}, kSide, Color::gray());
}

} // namespace platform
