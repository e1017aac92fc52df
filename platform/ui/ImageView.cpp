#include "platform/ui/ImageView.h"

#include "platform/graphics/Image.h"

namespace platform {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<Image> image) : image_(std::move(image)) { setUserInteractionEnabled(false); }

const std::shared_ptr<Image>& ImageView::displayedImage() const
{
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const
{
    const auto& image = displayedImage();
    return image ? image->size() : Size{};
}

std::vector<std::string> ImageView::dumpState() const
{
    auto state = View::dumpState();
    if (const auto& image = displayedImage())
        state.push_back(image->name().empty() ? "image" : "image=" + image->name());
    return state;
}

} // namespace platform
