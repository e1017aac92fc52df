/*
 * Builds the arrow button with one image for the normal and highlighted states and a light grey
 * background. A tap runs arrowBtnClickBlock when one is set.
 */
#include "news/YGArrow.h"

#include "platform/graphics/Image.h"

YGArrow::YGArrow(const platform::Rect& frame) : platform::Button(frame)
{
    auto image = platform::Image::named("Arrow");
    setImage(image, platform::ControlState::Normal);
    setImage(image, platform::ControlState::Highlighted);
    // The arrow is centred, at its own size, in (5, 5, 30, 25) of the button.
    setImageEdgeInsets({5, 5, frame.height - 30, frame.width - 35});
    setBackgroundColor(platform::Color::white(238.0 / 255));
    addAction(platform::ControlEvent::TouchUpInside, [](platform::Control& sender) {
        auto& arrow = static_cast<YGArrow&>(sender);
        if (arrow.arrowBtnClickBlock) {
            // The block is copied before it runs, so it stays alive even if it reassigns
            // arrowBtnClickBlock while running.
            auto block = arrow.arrowBtnClickBlock;
            block();
        }
    });
}
