#include "core/AppLaunch.h"

#include <memory>

#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "core/UINavigationBar_UINavigationBarCategory.h"
#include "platform/net/WebImageCache.h"
#include "platform/ui/Application.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/NavigationBar.h"

void launchApplication(const nlohmann::json& launchOptions)
{
    // Carousel pictures go through the app's one image entry, so the picture
    // switch applies to them as to every other remote picture.
    platform::Carousel::setImageLoader(
        [](const std::shared_ptr<platform::ImageView>& imageView, const std::string& url) {
            UIImageView_WebCache::setImageWithURL(imageView, url);
        });
    // The picture cache is kept within its size from one launch to the next.
    platform::WebImageCache::shared().cleanDisk();
    // Every bar of the app draws itself through the app's own bar drawing.
    platform::NavigationBar::setDrawing(UINavigationBar_UINavigationBarCategory::drawRect);
    auto& app = platform::Application::shared();
    app.setDelegate(std::make_shared<RQAppDelegate>());
    app.launch(launchOptions.is_null() ? nlohmann::json::object() : launchOptions);
}
