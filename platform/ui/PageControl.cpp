/*
 * Keeps the page count at zero or more and the current page inside it, turns taps into one-page
 * steps and draws one dot per page.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"

namespace platform {

void PageControl::setNumberOfPages(int pages)
{
    pages_ = std::max(pages, 0);
    // Re-clamps the current page to the new count: on page 4 of 5, shrinking to 3 pages lands on
    // page 2; with 0 pages it is 0.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) { current_ = std::clamp(page, 0, std::max(pages_ - 1, 0)); }

void PageControl::tapped(Point point)
{
    int before = current_;
    // At either end the clamp keeps the page, so no ValueChanged fires.
    setCurrentPage(point.x >= bounds().width / 2 ? current_ + 1 : current_ - 1);
    if (current_ != before)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::vector<std::string> PageControl::dumpState() const
{
    auto state = Control::dumpState();
    if (showsDots())
        state.push_back("page=" + std::to_string(current_ + 1) + "/" + std::to_string(pages_));
    return state;
}

void PageControl::draw(ImageContext& context, const Rect&)
{
    if (!showsDots())
        return;
    constexpr double kDot = 7;
    constexpr double kPitch = 16;
    Rect b = bounds();
    // Centres the row: 3 dots span 2*16+7 = 39 points, starting 19.5 left of the middle.
    double x = b.midX() - (kPitch * (pages_ - 1) + kDot) / 2;
    double y = b.midY() - kDot / 2;
    for (int i = 0; i < pages_; ++i)
        context.fillEllipse({x + kPitch * i, y, kDot, kDot}, i == current_ ? currentDotColor_ : dotColor_);
}

} // namespace platform
