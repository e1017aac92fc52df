/*
 * Lays out a share target's button with its icon centred at the top and its title below, and gives
 * the title a centred, small, grey style.
 */
#include "core/ActionButton.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ActionButton::ActionButton(const platform::Rect& frame) : platform::Button(frame)
{
    titleLabel()->setTextAlignment(platform::TextAlignment::Center);
    titleLabel()->setFont(platform::Font::system(11));
    setTitleColor(platform::Color::white(0.44));
}

void ActionButton::layoutSubviews()
{
    // The base layout runs first, so the title keeps its computed height and only positions
    // change: width 80 and a 40×40 icon put the icon at x 20 and the title at y 50.
    platform::Button::layoutSubviews();
    platform::Size image = currentImage() ? currentImage()->size() : platform::Size{0, 0};
    double width = bounds().width;
    imageView()->setFrame({(width - image.width) / 2, 5, image.width, image.height});
    titleLabel()->setFrame({0, image.height + 10, width, titleLabel()->frame().height});
}
