/*
 * Builds a tile's picture view and a 15-point label, and adds both as subviews.
 */
#include "core/BaseClassificationView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

void BaseClassificationView::layoutSubViewsWithImageRect(const platform::Rect& imageRect,
                                                         const platform::Rect& labelRect)
{
    // Each call makes new views and adds them; the members point to the latest pair.
    imageView = std::make_shared<platform::ImageView>(imageRect);
    textLabel = std::make_shared<platform::Label>(labelRect);
    textLabel->setFont(platform::Font::system(15));
    addSubview(imageView);
    addSubview(textLabel);
}

void BaseClassificationView::setTextColorWithTextColor(const platform::Color& color, platform::Label& label)
{
    label.setTextColor(color);
}
