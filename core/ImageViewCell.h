#pragma once

#include <memory>
#include <string>

#include "core/WaterFlowViewCell.h"

namespace platform {
class Image;
class ImageView;
} // namespace platform

// A waterfall cell showing one picture in a framed image view, inset from the
// cell's edges so that neighbouring columns keep a gap between them.
class ImageViewCell : public WaterFlowViewCell {
public:
    // A cell with its framed image view.
    explicit ImageViewCell(std::string reuseIdentifier);
    // A bare cell with no image view.
    explicit ImageViewCell(const platform::Rect& frame);
    std::string className() const override { return "ImageViewCell"; }

    // A remote picture through the app's web-image entry (the picture switch applies).
    void setImageWithURL(const std::string& url);
    void setImage(std::shared_ptr<platform::Image> image);
    void relayoutViews() override;

    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<platform::ImageView> imageView_;
};
