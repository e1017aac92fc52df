#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform {

class Image;

// Shows an image, or its highlighted image while highlighted. Takes no touches
// unless told to.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(std::shared_ptr<Image> image);
    std::string className() const override { return "ImageView"; }

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The image on screen now.
    const std::shared_ptr<Image>& displayedImage() const;

    // The image's size in points; zero without an image.
    Size sizeThatFits(Size size) const override;
    std::vector<std::string> dumpState() const override;
    // The image placed by the content mode (upright, whatever its orientation);
    // a template image as its shape in the tint colour.
    void draw(ImageContext& context, const Rect& rect) override;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
};

} // namespace platform
