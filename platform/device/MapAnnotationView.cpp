/*
 * Draws a map pin, with a grey stem and a coloured, outlined head. While the callout is shown and
 * there is an annotation, it adds a white rounded bubble above the head with the title and
 * subtitle. A finished touch asks the enclosing MapView to select this view's annotation.
 * dumpText() and dumpState() report the callout text and the selection.
 */
#include "platform/device/MapAnnotationView.h"

#include <algorithm>

#include "platform/device/MapAnnotation.h"
#include "platform/device/MapView.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"

namespace platform {

namespace {

constexpr double kPinHeadDiameter = 14;
constexpr double kCalloutPadding = 10;
constexpr double kCalloutMaxTextWidth = 220;
constexpr double kCalloutGap = 4;

// Red and any value not listed fall through to the red head colour.
Color pinHeadColor(PinColor color)
{
    switch (color) {
    case PinColor::Green: return Color::rgb255(60, 190, 70);
    case PinColor::Purple: return Color::rgb255(150, 70, 200);
    case PinColor::Red: break;
    }
    return Color::rgb255(230, 40, 40);
}

} // namespace

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier)
    : View(Rect{0, 0, kSize, kSize}), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier))
{
}

void MapAnnotationView::touchesEnded(const Touch& touch)
{
    View::touchesEnded(touch);
    // Selection is asked for only when the superview is a MapView. Otherwise the touch does
    // nothing more.
    if (auto map = std::dynamic_pointer_cast<MapView>(superview()))
        map->selectAnnotation(annotation_, true);
}

void MapAnnotationView::draw(ImageContext& context, const Rect&)
{
    const Rect b = bounds();
    const double midX = b.midX();
    // The head is centred across the view, 2 points below its top, and the stem runs from the
    // head's centre to the bottom.
    const Rect head{midX - kPinHeadDiameter / 2, b.y + 2, kPinHeadDiameter, kPinHeadDiameter};
    context.strokeLines({{midX, head.midY()}, {midX, b.maxY()}}, 2, Color::rgb255(90, 90, 90));
    context.fillEllipse(head, pinHeadColor(pinColor_));
    context.strokeEllipse(head, 1, Color::rgb255(120, 20, 20, 0.6));
    if (!annotation_ || !isCalloutShown())
        return;
    const std::string title = annotation_->title();
    const std::string subtitle = annotation_->subtitle();
    const Font titleFont = Font::boldSystem(15);
    const Font subtitleFont = Font::system(12);
    const Size titleSize = TextMeasure::size(title, titleFont, kCalloutMaxTextWidth, 0, 1);
    const Size subtitleSize = TextMeasure::size(subtitle, subtitleFont, kCalloutMaxTextWidth, 0, 1);
    const double textWidth = std::max(titleSize.width, subtitleSize.width);
    const double textHeight = titleSize.height + subtitleSize.height;
    // When both texts are empty the width is 0, and only the pin is drawn.
    if (textWidth <= 0)
        return;
    // The bubble stands over the pin's head, its point on the head's top.
    const Rect bubble{midX - textWidth / 2 - kCalloutPadding, head.y - kCalloutGap - textHeight - 2 * kCalloutPadding,
                      textWidth + 2 * kCalloutPadding, textHeight + 2 * kCalloutPadding};
    const Color edge = Color::rgb255(200, 200, 200);
    context.fillRoundedRect(bubble, 8, Color::white());
    context.strokeRoundedRect(bubble, 8, 1, edge);
    // The two lines form the bubble's point, from its bottom edge to the head's top. For example,
    // with 100 by 33 of text, midX 20 and head.y 2, the bubble is at (-40, -55), 120 by 53. Its
    // bottom is at -2, and the point spans the 4-point gap down to the head.
    context.strokeLines({{midX - 5, bubble.maxY()}, {midX, head.y}, {midX + 5, bubble.maxY()}}, 1, edge);
    const Rect titleRect{bubble.x + kCalloutPadding, bubble.y + kCalloutPadding, textWidth, titleSize.height};
    context.drawText(title, titleRect, TextStyle{titleFont, Color::black(), TextAlignment::Left,
                                                 LineBreakMode::TruncateTail, 1, false});
    // The subtitle sits directly under the title, in grey, and is skipped when empty.
    if (!subtitle.empty())
        context.drawText(subtitle, {titleRect.x, titleRect.maxY(), textWidth, subtitleSize.height},
                         TextStyle{subtitleFont, Color::rgb255(105, 105, 105), TextAlignment::Left,
                                   LineBreakMode::TruncateTail, 1, false});
}

std::string MapAnnotationView::dumpText() const
{
    // Empty unless the callout is shown. Otherwise it gives the title alone, or "title /
    // subtitle".
    if (!annotation_ || !isCalloutShown())
        return {};
    std::string subtitle = annotation_->subtitle();
    return subtitle.empty() ? annotation_->title() : annotation_->title() + " / " + subtitle;
}

std::vector<std::string> MapAnnotationView::dumpState() const
{
    auto state = View::dumpState();
    // Adds "selected" to the base view's state while selected_ is set.
    if (selected_)
        state.push_back("selected");
    return state;
}

} // namespace platform
