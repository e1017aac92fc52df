/*
 * Lays out one coin store tile from the screen width. The tile width is half of the width left
 * after 30 points of margins, and the picture height is 20/29 of that. configureSubviews stacks
 * the picture and title, then one line holding the coin icon, the coin count and the state text.
 * setModel fills these views from an OrangeCoinStoreModel.
 */
#include "user/OrangeCoinStoreCCell.h"

#include "core/BaseClassificationView.h"
#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "core/UIImage_Tint.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

double coinTileWidth()
{
    // The 30 is the grid's 10-point left inset, right inset and spacing; on a 375 screen a tile is
    // 172.5 wide.
    return (platform::Device::screenSize().width - 30) / 2;
}

double coinPictureHeight()
{
    // For a 172.5-wide tile the picture is about 119 high.
    return coinTileWidth() * 20 / 29;
}

} // namespace

platform::Size OrangeCoinStoreCCell::itemSize()
{
    // The 40 is the 3 gap, the 20-high title, the 5 gap and the 12-high coin line under the
    // picture.
    return {coinTileWidth(), coinPictureHeight() + 40};
}

void OrangeCoinStoreCCell::configureSubviews()
{
    const double w = coinTileWidth();
    const double h = coinPictureHeight();
    const platform::Color theme = RQAppDelegate::getChooseColor();

    displayView = std::make_shared<BaseClassificationView>(platform::Rect{0, 0, w, h + 23});
    displayView->layoutSubViewsWithImageRect({0, 0, w, h}, {0, h + 3, w, 20});
    displayView->setTextColorWithTextColor(platform::Color::rgb255(50, 50, 50), *displayView->textLabel);
    contentView()->addSubview(displayView);

    // The coin line starts 28 below the picture: 3 gap, 20 title, 5 gap.
    const double line = h + 3 + 20 + 5;
    orangeCoinIcon = std::make_shared<platform::ImageView>(platform::Rect{0, line, 15, 12});
    orangeCoinIcon->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named("orangeCoinIcon"), theme));
    contentView()->addSubview(orangeCoinIcon);

    orangeCoinCountLabel = std::make_shared<platform::Label>(platform::Rect{15, line, 70, 12});
    orangeCoinCountLabel->setFont(platform::Font::system(15));
    orangeCoinCountLabel->setTextColor(theme);
    contentView()->addSubview(orangeCoinCountLabel);

    // The state label starts after the 15-wide icon and the 70-wide count, and is right-aligned to
    // the tile's edge.
    activityStateLabel = std::make_shared<platform::Label>(platform::Rect{85, line, w - 85, 12});
    activityStateLabel->setFont(platform::Font::system(12));
    activityStateLabel->setTextAlignment(platform::TextAlignment::Right);
    contentView()->addSubview(activityStateLabel);
}

void OrangeCoinStoreCCell::setModel(std::shared_ptr<OrangeCoinStoreModel> model)
{
    model_ = std::move(model);
    // A null record clears the stored model but leaves the old texts and image.
    if (!model_)
        return;
    UIImageView_WebCache::setImageWithURL(displayView->imageView, platform::json::textValue(model_->Image));
    displayView->textLabel->setText(platform::json::textValue(model_->Title));
    orangeCoinCountLabel->setText(" " + platform::json::textValue(model_->PresentPrice));
    // A reused tile must not keep its former goods' state.
    const std::string state = platform::json::textValue(model_->State);
    if (state == "1") {
        activityStateLabel->setText("换购中");
        activityStateLabel->setTextColor(RQAppDelegate::getChooseColor());
    } else if (state == "2") {
        activityStateLabel->setText("已结束");
        activityStateLabel->setTextColor(platform::Color::rgb255(150, 150, 150));
    } else {
        // An unknown state only clears the text; the colour stays whatever the last state set.
        activityStateLabel->setText("");
    }
}
