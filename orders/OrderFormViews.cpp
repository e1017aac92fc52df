/*
 * Small view helpers shared by the order screens: a bundle image tinted in the theme colour, a
 * label maker and two fixed greys. The theme colour is read on each call, so a later call follows
 * a changed theme.
 */
#include "orders/OrderFormViews.h"

#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Label.h"

std::shared_ptr<platform::Image> OrderFormViews::themeTinted(const std::string& imageName)
{
    return UIImage_Tint::imageWithTintColor(platform::Image::named(imageName), RQAppDelegate::getChooseColor());
}

std::shared_ptr<platform::Label> OrderFormViews::label(const platform::Rect& frame, double size,
                                                       const platform::Color& color, const std::string& text)
{
    auto made = std::make_shared<platform::Label>(frame);
    made->setFont(platform::Font::system(size));
    made->setTextColor(color);
    made->setText(text);
    return made;
}

platform::Color OrderFormViews::valueGrey()
{
    return platform::Color::rgb255(105, 105, 105);
}

platform::Color OrderFormViews::tableGrey()
{
    return platform::Color::rgb255(240, 240, 240);
}
