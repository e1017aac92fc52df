/*
 * Builds and fills a flash-sale row. loadFromLayout takes the cell from a layout built in code, or
 * from a bare cell when loading fails. awakeFromNib hides the buy button, and setModel then
 * decides between the buy button and the sold-out mark from the tab and the stock, and writes the
 * texts. Taps on the buy button travel through a weak cell pointer to the row's handler, and from
 * there to the weak delegate.
 */
#include "mall/PanicBuyingTCell.h"

#include "core/CellParts.h"
#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "mall/MallLayout.h"
#include "mall/MallPriceText.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The 70-point picture at y 7.5 leaves 7.5 points above and below: 7.5 + 70 + 7.5 = 85.
constexpr double kPanicBuyingRowHeight = 85;

// Both right-hand buttons share this styling, a white 14-point title and radius 3, and are added
// to the parent before being returned.
std::shared_ptr<platform::Button> addPanicBuyingButton(platform::View& parent, const platform::Rect& frame,
                                            const std::string& title)
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(platform::Color::white());
    button->titleLabel()->setFont(platform::Font::system(14));
    button->setCornerRadius(3);
    parent.addSubview(button);
    return button;
}

// The layout: picture at the left, three lines of text beside it, the buy
// button and the sold-out mark on one place at the right.
platform::LayoutBundle::Objects buildPanicBuyingRowLayout()
{
    const double width = platform::Device::screenSize().width;
    auto cell = std::make_shared<PanicBuyingTCell>(platform::TableViewCellStyle::Default, PanicBuyingTCell::kLayoutName);
    cell->setFrame({0, 0, width, kPanicBuyingRowHeight});
    auto content = cell->contentView();
    // The content view gets the same frame, so the x values below measure from the row's left
    // edge.
    content->setFrame({0, 0, width, kPanicBuyingRowHeight});
    content->setBackgroundColor(platform::Color::white());

    cell->displayImage = std::make_shared<platform::ImageView>(platform::Rect{10, 7.5, 70, 70});
    cell->displayImage->setClipsToBounds(true);
    cell->displayImage->setContentMode(platform::ContentMode::AspectFill);
    content->addSubview(cell->displayImage);
    // The text starts at x 90, which is the picture's right edge at 80 plus a 10-point gap. A
    // width of width - 100 leaves 10 points on the right.
    cell->goodsNameLabel = CellParts::addLabel(*content, {90, 8, width - 100, 20}, 15, platform::Color::rgb255(50, 50, 50));
    cell->shopNameLabel = CellParts::addLabel(*content, {90, 30, width - 100, 16}, 12, platform::Color::rgb255(150, 150, 150));
    // The two prices sit side by side, 90 + 80 = 170, and both are centred on y 65: 55 + 10 and 57
    // + 8.
    cell->currentPriceLabel = CellParts::addLabel(*content, {90, 55, 80, 20}, 16, platform::Color::black());
    cell->orignPriceLabel = CellParts::addLabel(*content, {170, 57, 80, 16}, 11, platform::Color::rgb255(150, 150, 150));

    // At x = width - 85 and 75 wide, the button leaves a 10-point margin. The sold-out mark takes
    // the same frame, and setModel shows only one of the two.
    cell->purchaseButton = addPanicBuyingButton(*content, {width - 85, 50, 75, 26}, "马上抢");
    // A weak capture avoids a cycle between the cell, its button and the button's closure.
    std::weak_ptr<PanicBuyingTCell> weak = cell;
    cell->purchaseButton->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control& control) {
        if (auto row = weak.lock())
            row->handlePurchaseButtonAction(static_cast<platform::Button&>(control));
    });
    // The sold-out mark is grey and ignores touches, so a tap on it reaches neither the buy action
    // nor the row.
    cell->activityStateButton = addPanicBuyingButton(*content, {width - 85, 50, 75, 26}, "");
    cell->activityStateButton->setBackgroundColor(platform::Color::rgb255(200, 200, 200));
    cell->activityStateButton->setUserInteractionEnabled(false);
    return {cell};
}

platform::Color panicBuyingGrey()
{
    return platform::Color::rgb255(150, 150, 150);
}

} // namespace

std::shared_ptr<PanicBuyingTCell> PanicBuyingTCell::loadFromLayout()
{
    // The fallback cell has null parts. setModel returns early when there is no buy button, and
    // awakeFromNib checks each part before touching it.
    auto cell = MallLayout::load<PanicBuyingTCell>(kLayoutName, buildPanicBuyingRowLayout);
    return cell ? cell : std::make_shared<PanicBuyingTCell>(platform::TableViewCellStyle::Default, kLayoutName);
}

void PanicBuyingTCell::awakeFromNib()
{
    // The base class is woken first, then the row hides the buy button until setModel decides
    // which button shows.
    platform::TableViewCell::awakeFromNib();
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (purchaseButton)
        purchaseButton->setHidden(true);
    if (currentPriceLabel)
        currentPriceLabel->setTextColor(RQAppDelegate::getChooseColor());
}

void PanicBuyingTCell::setModel(std::shared_ptr<PanicBuyingModel> model)
{
    model_ = std::move(model);
    if (!model_ || !purchaseButton)
        return;
    // With a stock of 1 or more, the running tab shows a tappable buy button. A stock of 0 or -1
    // shows the sold-out mark instead.
    const int stock = platform::json::intValue(model_->ExitCount);
    // The row comes from the record's index path, so the list must set that path. Row 4 gives tag
    // 204.
    const int row = model_->indexPath.row;
    // Every record decides which of the two buttons shows; a reused row keeps
    // whatever else the record does not set.
    if (model_->grapType == 1) {
        // The coming tab ignores the stock and shows a grey buy button that takes no taps.
        purchaseButton->setHidden(false);
        activityStateButton->setHidden(true);
        purchaseButton->setBackgroundColor(panicBuyingGrey());
        purchaseButton->setUserInteractionEnabled(false);
    } else if (stock >= 1) {
        purchaseButton->setHidden(false);
        activityStateButton->setHidden(true);
        purchaseButton->setTag(row + kPurchaseTagBase);
        purchaseButton->setBackgroundColor(RQAppDelegate::getChooseColor());
        // Touches are turned back on because a reused row may have been disabled while showing the
        // coming tab.
        purchaseButton->setUserInteractionEnabled(true);
    } else {
        // A sold-out row still gets the tag, and the mark's title is set again each time.
        purchaseButton->setHidden(true);
        activityStateButton->setHidden(false);
        purchaseButton->setTag(row + kPurchaseTagBase);
        activityStateButton->setTitle("已抢完");
    }
    // The picture is loaded from the record's Image address through the web image cache.
    UIImageView_WebCache::setImageWithURL(displayImage, platform::json::textValue(model_->Image));
    goodsNameLabel->setText(platform::json::textValue(model_->Title));
    shopNameLabel->setText(platform::json::textValue(model_->MerchantName));
    currentPriceLabel->setText(MallPriceText::of(model_->PresentPrice));
    // The original price gets the same yen formatting before it is struck through.
    orignPriceLabel->setAttributedText(MallPriceText::struckThrough(MallPriceText::of(model_->OriginalPrice)));
}

// Without a live delegate, the tap is dropped.
void PanicBuyingTCell::handlePurchaseButtonAction(platform::Button& button)
{
    if (auto delegate = delegate_.lock())
        delegate->handlePurchaseAction(button);
}
