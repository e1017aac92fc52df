/*
 * Keeps the segment titles and the selected index, turns taps into segments and paints the
 * control. The titles vector and selected_ are the only state, and the methods here that change
 * segments or selection keep selected_ either kNoSegment or a valid index. tapped and draw split
 * the bounds into the same equal-width columns, so a tap lands on the segment drawn under it.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"

namespace platform {

std::string SegmentedControl::titleForSegment(int index) const
{
    // Out-of-range indices, negative ones included, give an empty title instead of reading past
    // the vector.
    if (index < 0 || index >= numberOfSegments())
        return {};
    return items_[static_cast<std::size_t>(index)];
}

void SegmentedControl::setTitle(const std::string& title, int segment)
{
    if (segment >= 0 && segment < numberOfSegments())
        items_[static_cast<std::size_t>(segment)] = title;
}

void SegmentedControl::insertSegment(const std::string& title, int index)
{
    // Out-of-range positions are clamped, so -3 inserts at the front and any index past the end
    // appends; index == count is a valid append.
    index = std::clamp(index, 0, numberOfSegments());
    items_.insert(items_.begin() + index, title);
    // Keeps the same title selected: with selection 1 and an insert at 0 or 1, the selection moves
    // to 2. kNoSegment (-1) is below every clamped index, so it stays unselected.
    if (selected_ >= index)
        ++selected_;
}

void SegmentedControl::removeAllSegments()
{
    items_.clear();
    selected_ = kNoSegment;
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
}

void SegmentedControl::tapped(Point point)
{
    // With no segments or no width, the division below would divide by zero.
    if (items_.empty() || bounds().width <= 0)
        return;
    // Each segment is width / count wide: at width 300 with 3 segments, x = 250 gives 2. The clamp
    // maps taps on or past the right edge to the last segment, and negative x to 0.
    int index = std::clamp(static_cast<int>(point.x / (bounds().width / numberOfSegments())), 0,
                           numberOfSegments() - 1);
    // Tapping the already selected segment does nothing, except in momentary mode, where every tap
    // fires.
    if (index == selected_ && !momentary_)
        return;
    // A momentary control clears its selection before ValueChanged goes out, so it never shows a
    // segment as held.
    selected_ = momentary_ ? kNoSegment : index;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::string SegmentedControl::dumpText() const
{
    std::string joined;
    for (std::size_t i = 0; i < items_.size(); ++i)
        joined += (i ? "|" : "") + items_[i];
    return joined;
}

std::vector<std::string> SegmentedControl::dumpState() const
{
    auto state = Control::dumpState();
    // The segment entry appears only while something is selected.
    if (selected_ != kNoSegment)
        state.push_back("segment=" + std::to_string(selected_));
    return state;
}

void SegmentedControl::draw(ImageContext& context, const Rect&)
{
    int count = numberOfSegments();
    if (count == 0)
        return;
    constexpr double kRadius = 4;
    Rect b = bounds();
    Color tint = tintColor();
    double width = b.width / count;
    // As on the phone, the selected title is cut out of its filled segment and
    // shows what lies behind the control, so it reads in any tint (white on a
    // coloured bar included); the control is drawn as one layer for that.
    context.beginTransparencyLayer(1);
    // The fill is clipped to the rounded outline, so a selected end segment follows the corners.
    if (selected_ >= 0 && selected_ < count) {
        context.saveState();
        context.clipToRoundedRect(b, kRadius);
        context.fill({b.x + width * selected_, b.y, width, b.height}, tint);
        context.restoreState();
    }
    context.strokeRoundedRect(b.insetBy(0.5, 0.5), kRadius, 1, tint);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            context.fill({b.x + width * i - 0.5, b.y, 1, b.height}, tint);
        const bool selected = i == selected_;
        TextStyle style{Font::system(13), selected ? Color::black() : tint, TextAlignment::Center,
                        LineBreakMode::TruncateTail, 1, true, selected ? BlendMode::DestinationOut : BlendMode::Normal};
        // A 2-point inset on each side keeps truncated titles off the dividers.
        context.drawText(items_[static_cast<std::size_t>(i)], {b.x + width * i + 2, b.y, width - 4, b.height}, style);
    }
    context.endTransparencyLayer();
}

} // namespace platform
