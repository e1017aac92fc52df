/*
 * Builds the shared parts of the discover tab's blocks. addCard turns the block grey and lays a
 * white card over it, addHeader puts a themed title onto a parent view, and loadPicture loads
 * remote images with no placeholder of its own.
 */
#include "local/FoundBlockParts.h"

#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<platform::Label> FoundBlockParts::addHeader(platform::View& parent, const std::string& title)
{
    auto label = std::make_shared<platform::Label>(platform::Rect{10, 10, 150, 15});
    label->setText(title);
    label->setFont(platform::Font::system(12));
    label->setTextColor(RQAppDelegate::getChooseColor());
    label->setBackgroundColor(platform::Color::clear());
    parent.addSubview(label);
    return label;
}

std::shared_ptr<platform::View> FoundBlockParts::addCard(platform::View& block)
{
    block.setBackgroundColor(grey(241));
    const platform::Rect frame = block.frame();
    // Example: a 320×60 block gets a card at (0, 5) sized 320×55, so the top 5 points of grey
    // remain visible.
    auto card = std::make_shared<platform::View>(platform::Rect{0, 5, frame.width, frame.height - 5});
    card->setBackgroundColor(platform::Color::white());
    block.addSubview(card);
    return card;
}

void FoundBlockParts::loadPicture(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url)
{
    // Passing no placeholder leaves the image view to the loader's own behaviour until the picture
    // arrives.
    UIImageView_WebCache::setImageWithURL(imageView, url, nullptr);
}
