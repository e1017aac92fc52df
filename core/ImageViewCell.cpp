/*
 * Lays out one framed picture inside a waterfall cell, inset so that adjacent columns keep a gap
 * between them.
 */
#include "core/ImageViewCell.h"

#include "core/UIImageView_WebCache.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

ImageViewCell::ImageViewCell(std::string reuseIdentifier)
    : WaterFlowViewCell(std::move(reuseIdentifier)), imageView_(std::make_shared<platform::ImageView>())
{
    imageView_->setBackgroundColor(platform::Color::white(0.95));
    imageView_->setBorderWidth(1);
    imageView_->setBorderColor(platform::Color::white(0.85));
    addSubview(imageView_);
}

// imageView_ stays null here, which is why setImage and relayoutViews test for it.
ImageViewCell::ImageViewCell(const platform::Rect& frame) : WaterFlowViewCell(frame) {}

void ImageViewCell::setImageWithURL(const std::string& url)
{
    UIImageView_WebCache::setImageWithURL(imageView_, url);
}

void ImageViewCell::setImage(std::shared_ptr<platform::Image> image)
{
    if (imageView_)
        imageView_->setImage(std::move(image));
}

void ImageViewCell::relayoutViews()
{
    if (!imageView_)
        return;
    // Example: a 160-wide first-column cell gets an image 148 wide at x 8, with 4 to its right; a
    // middle cell gets 152 wide at x 4, so neighbours sit 8 apart. A single column takes the first
    // branch.
    double width = bounds().width;
    double height = bounds().height;
    // Outer columns keep a wider gap at the view's edge than between columns.
    if (indexPath.column == 0)
        imageView_->setFrame({8, 8, width - 12, height - 8});
    else if (indexPath.column == columnCount - 1)
        imageView_->setFrame({4, 8, width - 12, height - 8});
    else
        imageView_->setFrame({4, 8, width - 8, height - 8});
}
