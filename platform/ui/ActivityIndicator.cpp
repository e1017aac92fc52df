/*
 * Draws and tracks a spinner: starting and stopping set the animating flag and the hidden state,
 * and draw passes the style's size and the colour to the static spinner routine, which other views
 * may call too.
 */
#include "platform/ui/ActivityIndicator.h"

#include <cmath>

#include "platform/graphics/ImageContext.h"

namespace platform {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style)
{
    double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    setFrame({0, 0, side, side});
    if (style == ActivityIndicatorStyle::Gray)
        color_ = Color::gray();
    // A new indicator is stopped, so it starts hidden, and it takes no touches.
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
    // Turning hiding off shows a stopped spinner at once.
    setHidden(hides && !animating_);
}

std::vector<std::string> ActivityIndicator::dumpState() const
{
    auto state = View::dumpState();
    if (animating_)
        state.push_back("animating");
    return state;
}

void ActivityIndicator::draw(ImageContext& context, const Rect&)
{
    drawSpinner(context, bounds().center(), style_ == ActivityIndicatorStyle::WhiteLarge ? 37 : 20, color_);
}

void ActivityIndicator::drawSpinner(ImageContext& context, Point center, double side, const Color& color)
{
    constexpr int kSpokes = 12;
    double outer = side / 2;
    double inner = outer * 0.5;
    double width = side / 11;
    for (int k = 0; k < kSpokes; ++k) {
        // Spoke 0 points up and each next one is 30 degrees further round, its alpha falling from
        // 1 to 0.25 at spoke 11; for side 20 a spoke runs from radius about 5.9 to 9.1 and is
        // about 1.8 wide.
        double angle = -M_PI / 2 - k * 2 * M_PI / kSpokes;
        double dx = std::cos(angle), dy = std::sin(angle);
        double alpha = 1 - 0.75 * k / (kSpokes - 1);
        context.strokeLines({{center.x + dx * (inner + width / 2), center.y + dy * (inner + width / 2)},
                             {center.x + dx * (outer - width / 2), center.y + dy * (outer - width / 2)}},
                            width, color.withAlpha(color.a * alpha));
    }
}

} // namespace platform
