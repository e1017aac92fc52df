/*
 * Replaces the drawing of every navigation bar with a background image that this code never finds,
 * so no bar draws anything of its own.
 */
#include "core/UINavigationBar_UINavigationBarCategory.h"

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"

namespace UINavigationBar_UINavigationBarCategory {

std::shared_ptr<platform::Image> barBackground(const platform::NavigationBar&)
{
    return nullptr;
}

void drawRect(platform::NavigationBar& bar, platform::ImageContext& context, const platform::Rect&)
{
    // The version text is read as a number, so "7.0" and later choose the 64-point height and
    // earlier versions 44.
    bool barWithStatusBar = platform::json::floatValue(platform::Device::systemVersion()) >= 7.0f;
    if (auto image = barBackground(bar))
        context.drawImage(*image, {0, 0, 320, barWithStatusBar ? 64.0 : 44.0});
}

} // namespace UINavigationBar_UINavigationBarCategory
