/*
 * Draws one tab: an icon centred near the top with a small title below it, or a larger centred
 * title when there is no icon. A red badge goes at the icon slot's top-right corner when the item
 * has a badge value. The selected tab takes the bar's tint, and the others a fixed grey.
 */
#include "platform/ui/TabBarButton.h"

#include <algorithm>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"

namespace platform {

std::vector<std::string> TabBarButton::dumpState() const
{
    auto state = Control::dumpState();
    if (!item_.badgeValue.empty())
        state.push_back("badge=" + item_.badgeValue);
    return state;
}

void TabBarButton::draw(ImageContext& context, const Rect&)
{
    constexpr double kImageSide = 30;
    constexpr double kImageTop = 4;
    constexpr double kTitleTop = 35;
    auto bar = superview();
    // A selected tab uses its superview's tint, or its own when it has no superview.
    Color tint = isSelected() ? (bar ? bar->tintColor() : tintColor()) : Color::white(0.57);
    Rect b = bounds();
    // The selected image is used only when the item has one.
    const auto& image = isSelected() && item_.selectedImage ? item_.selectedImage : item_.image;
    Rect imageRect{b.midX() - kImageSide / 2, b.y + kImageTop, kImageSide, kImageSide};
    if (image) {
        // Icons larger than their place shrink into it, keeping their proportions.
        Size size = image->size();
        // Icons only shrink, never grow: 60 x 40 scales by 0.5 to 30 x 20, and 20 x 20 stays as it
        // is. The max with 1 avoids dividing by zero for an empty image.
        double shrink = std::min({1.0, kImageSide / std::max(size.width, 1.0), kImageSide / std::max(size.height, 1.0)});
        Size shown{size.width * shrink, size.height * shrink};
        Rect r{imageRect.midX() - shown.width / 2, imageRect.midY() - shown.height / 2, shown.width, shown.height};
        // Template images are used as a mask filled with the tint.
        if (item_.imagesAsTemplates)
            context.fillMask(*image, r, tint);
        else
            context.drawImage(*image, r);
    }
    TextStyle title{Font::system(10), tint, TextAlignment::Center, LineBreakMode::TruncateTail, 1, false};
    if (image)
        context.drawText(item_.title, {b.x, b.y + kTitleTop, b.width, b.maxY() - kTitleTop}, title);
    else
        context.drawText(item_.title, b, {Font::system(13), tint, TextAlignment::Center, LineBreakMode::TruncateTail, 1, true});
    if (!item_.badgeValue.empty()) {
        Font badgeFont = Font::system(13);
        // At least 18 wide, so one character gives a circle of radius 9; longer text adds 10
        // points of padding.
        double width = std::max(18.0, TextMeasure::size(item_.badgeValue, badgeFont).width + 10);
        // Placed 9 points left of the icon slot's right edge and 2 above its top, even when there
        // is no icon.
        Rect badge{imageRect.maxX() - 9, imageRect.y - 2, width, 18};
        context.fillRoundedRect(badge, 9, Color::rgb255(255, 59, 48));
        context.drawText(item_.badgeValue, badge,
                         {badgeFont, Color::white(), TextAlignment::Center, LineBreakMode::TruncateTail, 1, true});
    }
}

} // namespace platform
