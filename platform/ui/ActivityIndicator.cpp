#include "platform/ui/ActivityIndicator.h"

namespace platform {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style)
{
    double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    setFrame({0, 0, side, side});
    if (style == ActivityIndicatorStyle::Gray)
        color_ = Color::gray();
    setHidden(true);
    setUserInteractionEnabled(false);
}

void ActivityIndicator::startAnimating()
{
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating()
{
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    setHidden(hides && !animating_);
}

std::vector<std::string> ActivityIndicator::dumpState() const
{
    auto state = View::dumpState();
    if (animating_)
        state.push_back("animating");
    return state;
}

} // namespace platform
