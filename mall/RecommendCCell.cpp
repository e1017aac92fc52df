/*
 * Builds and fills a mall goods tile. itemSize derives the tile's size from the screen width, and
 * configureSubviews lays out the picture with its title and the three price-line labels. setModel
 * writes a record's texts and then calls layoutPriceLine, which packs the price line from left to
 * right. touchesEnded sends a tap to the delegate on the mall home, and otherwise to the base
 * cell.
 */
#include "mall/RecommendCCell.h"

#include "core/BaseClassificationView.h"
#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "mall/MallPriceText.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The present price and the sold count share this font, and its line height also sets the tile's
// height.
const platform::Font kPriceFont = platform::Font::system(15);

// A 375-point screen gives (375 - 30) / 2 = 172.5.
double tileWidth()
{
    return (platform::Device::screenSize().width - 30) / 2;
}

// For a tile 172.5 wide this is 172.5 × 20 / 29 ≈ 118.97.
double pictureHeight()
{
    return tileWidth() * 20 / 29;
}

// The same level goes into red, green and blue, so the result is a grey.
platform::Color grey(double level)
{
    return platform::Color::rgb255(level, level, level);
}

} // namespace

platform::Size RecommendCCell::itemSize()
{
    // The price line starts at picture height + 28, so the tile ends one price-font line below
    // that.
    return {tileWidth(), pictureHeight() + 28 + kPriceFont.lineHeight()};
}

void RecommendCCell::configureSubviews()
{
    // The cell answers a tap itself, so its content passes touches on to it.
    contentView()->setUserInteractionEnabled(false);
    contentView()->setClipsToBounds(true);
    // h holds the tile width and i the picture height.
    const double h = tileWidth();
    const double i = pictureHeight();

    // The picture is h×i, with a 20-high title 5 points below it, which makes the view i + 25
    // high.
    displayView = std::make_shared<BaseClassificationView>(platform::Rect{0, 0, h, i + 25});
    displayView->layoutSubViewsWithImageRect({0, 0, h, i}, {0, i + 5, h, 20});
    displayView->setTextColorWithTextColor(grey(50), *displayView->textLabel);
    contentView()->addSubview(displayView);

    // These x positions and widths are only starting values; layoutPriceLine resets the line after
    // each setModel.
    currentPriceLabel = std::make_shared<platform::Label>(platform::Rect{0, i + 28, h / 4 + 10, 15});
    currentPriceLabel->setFont(kPriceFont);
    currentPriceLabel->setTextColor(RQAppDelegate::getChooseColor());
    contentView()->addSubview(currentPriceLabel);

    originalPriceLabel = std::make_shared<platform::Label>(platform::Rect{h / 4 + 10, i + 28, h / 4, 15});
    originalPriceLabel->setFont(platform::Font::system(10));
    originalPriceLabel->setTextColor(grey(150));
    contentView()->addSubview(originalPriceLabel);

    soldCountLabel = std::make_shared<platform::Label>(platform::Rect{h / 2 + 10, i + 28, h / 2 - 10, 15});
    soldCountLabel->setFont(kPriceFont);
    soldCountLabel->setTextColor(grey(150));
    soldCountLabel->setTextAlignment(platform::TextAlignment::Right);
    // A long sold count shrinks its font to fit rather than being cut off.
    soldCountLabel->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(soldCountLabel);
}

void RecommendCCell::setModel(std::shared_ptr<BaseModel> model)
{
    model_ = std::move(model);
    // With a null record, the old texts stay and the price line is laid out again from the stored
    // original price.
    if (model_) {
        UIImageView_WebCache::setImageWithURL(displayView->imageView,
                                              platform::json::textValue(model_->valueForKey("Image")));
        displayView->textLabel->setText(platform::json::describe(model_->valueForKey("Title")));
        currentPriceLabel->setText(MallPriceText::of(model_->valueForKey("PresentPrice")));
        soldCountLabel->setText("已售" + platform::json::describe(model_->valueForKey("SaledCount")));
        // The price is kept as plain text so that layoutPriceLine can strike it through again.
        orignalPrice = MallPriceText::of(model_->valueForKey("OriginalPrice"));
    }
    layoutPriceLine();
}

void RecommendCCell::layoutPriceLine()
{
    // sizeToFit makes the present price exactly as wide as its text, and the labels after it move
    // to match.
    currentPriceLabel->sizeToFit();
    const platform::Rect current = currentPriceLabel->frame();

    platform::Rect original = originalPriceLabel->frame();
    // The original price keeps its own width but takes the present price's height. A present price
    // ending at 60 puts it at x 65.
    originalPriceLabel->setFrame({current.maxX() + 5, original.y, original.width, current.height});
    originalPriceLabel->setAttributedText(MallPriceText::struckThrough(orignalPrice));

    // The content view is as wide as the tile, also before the list first places the cell.
    const double soldX = originalPriceLabel->frame().maxX();
    // With h 172.5, an original price from 65 to 108.125 leaves the sold count 64.375 wide.
    soldCountLabel->setFrame({soldX, current.y, tileWidth() - soldX, current.height});
}

void RecommendCCell::touchesEnded(const platform::Touch& touch)
{
    auto delegate = delegate_.lock();
    // Only the mall home, with a live delegate and a record, keeps the tap. Returning early skips
    // the base handling, so the list's selection does not fire as well.
    if (recommendModelType == kMallHome && delegate && model_) {
        delegate->handleRecommendAction(model_->indexPath);
        return;
    }
    BaseCollectionViewCell::touchesEnded(touch);
}
