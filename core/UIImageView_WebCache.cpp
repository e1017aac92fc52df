#include "core/UIImageView_WebCache.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebImageManager.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"

namespace UIImageView_WebCache {

namespace {

// Whether the reader has asked for no pictures on mobile data and is on it now.
bool picturesHeldBack()
{
    auto flag = platform::UserDefaults::standard().stringForKey("downloadPictureFlg");
    return flag && *flag == "open" && ConnectionManager::checkNetwork() == platform::Reachability::kViaMobile;
}

// The replies give a picture they lack as its empty path joined to the site's
// address: that address alone is the site's front page, never a picture.
bool isNoPicture(const std::string& url)
{
    return url.empty() || url == platform::Settings::value("CmsSiteBaseUrl");
}

} // namespace

void setImageWithURL(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url)
{
    setImageWithURL(imageView, url, nullptr);
}

void setImageWithURL(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url,
                     std::shared_ptr<platform::Image> placeholder)
{
    if (!placeholder)
        placeholder = platform::Image::named("placeholderImage");
    setImageWithURL(imageView, picturesHeldBack() ? std::string() : url, std::move(placeholder), 0);
}

void setImageWithURL(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url,
                     std::shared_ptr<platform::Image> placeholder, unsigned options)
{
    if (!imageView)
        return;
    cancelCurrentImageLoad(*imageView);
    imageView->setImage(std::move(placeholder));
    if (isNoPicture(url))
        return;
    std::weak_ptr<platform::ImageView> weakView = imageView;
    // Decoded for the view as it is now; one not laid out yet gets the screen's size.
    const platform::PixelSize shown = platform::Device::pixelsShowing(imageView->bounds().size());
    platform::WebImageManager::shared().load(
        imageView, url, shown, options, [weakView](const std::shared_ptr<platform::Image>& image, bool) {
            auto view = weakView.lock();
            if (!view || !image)
                return;
            view->setImage(image);
            CommonInstance::instance().hasDownAdv = true;
            platform::NotificationCenter::defaultCenter().post("hasDownAdv");
        });
}

void cancelCurrentImageLoad(const platform::ImageView& imageView)
{
    platform::WebImageManager::shared().cancel(&imageView);
}

} // namespace UIImageView_WebCache
