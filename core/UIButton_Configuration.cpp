/*
 * Applies a button's title colour, tint and image in one call; the tint takes no state and is set
 * for the button as a whole.
 */
#include "core/UIButton_Configuration.h"

#include "platform/ui/Button.h"

namespace UIButton_Configuration {

void setTitleColor(platform::Button& button, const platform::Color& titleColor, const platform::Color& tintColor,
                   std::shared_ptr<platform::Image> image, unsigned state)
{
    button.setTitleColor(titleColor, state);
    button.setTintColor(tintColor);
    button.setImage(std::move(image), state);
}

} // namespace UIButton_Configuration
