#pragma once

#include <memory>
#include <string>

namespace platform {
class Image;
class ImageView;
} // namespace platform

// The program's one entry for showing a remote picture in an image view. It
// applies the picture switch: while the user defaults "downloadPictureFlg" is
// "open" and the network test answers mobile data, nothing is downloaded or
// taken from the cache and the placeholder stays. The switch and the network
// are read again at every call, so a change applies to the next picture.
//
// Each image view has at most one load: a new call, or cancelCurrentImageLoad,
// drops the earlier one, so a reused cell never shows its former row's picture.
// A picture that arrives is shown on the main thread, sets the shared state's
// hasDownAdv and posts "hasDownAdv"; a failed load leaves the placeholder.
namespace UIImageView_WebCache {

// With the bundle's standard placeholder picture.
void setImageWithURL(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url);
// The picture switch applies; no placeholder means the bundle image "placeholderImage".
void setImageWithURL(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url,
                     std::shared_ptr<platform::Image> placeholder);
// Without the picture switch: shows the placeholder (none clears the image)
// and loads the URL with the web-image loader's options; an empty URL, or the
// bare CmsSiteBaseUrl that a reply's empty picture path becomes, loads nothing.
void setImageWithURL(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url,
                     std::shared_ptr<platform::Image> placeholder, unsigned options);

void cancelCurrentImageLoad(const platform::ImageView& imageView);

} // namespace UIImageView_WebCache
