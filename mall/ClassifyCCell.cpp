/*
 * Builds and fills the mall home's category tile. configureSubviews lays out a round icon and a
 * name label sized from cellWidth, setModel shows a record, and touchesEnded passes taps to the
 * delegate.
 */
#include "mall/ClassifyCCell.h"

#include "core/UIImageView_WebCache.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The bundle image of the grid's unfold and fold items.
constexpr const char* kMoreImage = "FoundMoreImg";

double cellWidth()
{
    // 106 is the grid's left and right insets of 20 plus the three gaps of 22 between four tiles.
    // On a screen 375 wide, each tile is 67.25 wide.
    return (platform::Device::screenSize().width - 106) / 4;
}

} // namespace

platform::Size ClassifyCCell::itemSize()
{
    const double c = cellWidth();
    return {c, c + 13};
}

void ClassifyCCell::configureSubviews()
{
    // The cell answers a tap itself, so its content passes touches on to it.
    contentView()->setUserInteractionEnabled(false);
    const double c = cellWidth();
    // The icon is c - 10 square and sits 5 in from each side, and a corner radius of half that
    // side makes it a circle.
    imageView = std::make_shared<platform::ImageView>(platform::Rect{5, 0, c - 10, c - 10});
    imageView->setCornerRadius((c - 10) / 2);
    imageView->setClipsToBounds(true);
    contentView()->addSubview(imageView);

    // The label starts 3 above the icon's bottom and ends at c + 13, the tile's full height.
    textLabel = std::make_shared<platform::Label>(platform::Rect{0, c - 7, c, 20});
    textLabel->setFont(platform::Font::system(13));
    textLabel->setTextAlignment(platform::TextAlignment::Center);
    textLabel->setTextColor(platform::Color::rgb255(105, 105, 105));
    textLabel->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(textLabel);
}

void ClassifyCCell::setModel(std::shared_ptr<ClassifyModel> model)
{
    model_ = std::move(model);
    if (!model_)
        return;
    const std::string image = platform::json::textValue(model_->Image);
    // The grid's own items show the bundle image of that same name; any other value is taken as a
    // picture address.
    if (image == kMoreImage) {
        UIImageView_WebCache::cancelCurrentImageLoad(*imageView);
        imageView->setImage(platform::Image::named(kMoreImage));
    } else {
        UIImageView_WebCache::setImageWithURL(imageView, image);
    }
    textLabel->setText(platform::json::textValue(model_->Name));
}

void ClassifyCCell::touchesEnded(const platform::Touch& touch)
{
    auto delegate = delegate_.lock();
    if (delegate && model_) {
        delegate->handleClassifyAction(model_->indexPath);
        return;
    }
    // Without a delegate or a record, the tap goes on to the base cell.
    BaseCollectionViewCell::touchesEnded(touch);
}
