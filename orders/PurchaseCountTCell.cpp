/*
 * A quantity stepper whose quantity lives only in the label's text; quantity() parses that text
 * back each time it is needed. setDuzedudaZozaOrderModel sets maxCount from the goods and brings
 * the label and both buttons in line with it. Each press then steps the label, switches the two
 * buttons on or off, and finally tells the delegate, which reads the new quantity from the label.
 */
#include "orders/PurchaseCountTCell.h"

#include "orders/OrderFormViews.h"
#include "orders/PurchaseCountTCellDelegate.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

PurchaseCountTCell::PurchaseCountTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    keyLabel = OrderFormViews::label({10, 7, 100, 20}, 15, platform::Color::rgb255(50, 50, 50), "购买数量");
    reduceButton = std::make_shared<platform::Button>(platform::Rect{width - 110, 5, 24, 24});
    // Presses are routed back to this cell's own handlers.
    reduceButton->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { handleReduceAction(); });
    // The label starts at 1, the quantity shown until goods with a chosen quantity are set.
    purchaseCountLabel = OrderFormViews::label({width - 84, 7, 48, 20}, 15, platform::Color::rgb255(50, 50, 50), "1");
    purchaseCountLabel->setTextAlignment(platform::TextAlignment::Center);
    increaseButton = std::make_shared<platform::Button>(platform::Rect{width - 34, 5, 24, 24});
    increaseButton->addAction(platform::ControlEvent::TouchUpInside,
                              [this](platform::Control&) { handleIncreaseAction(); });
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{keyLabel, reduceButton,
                                                                                   purchaseCountLabel, increaseButton})
        contentView()->addSubview(view);
    // Both buttons start off, because maxCount is still 0 and no press could move the quantity.
    setReduceOn(false);
    setIncreaseOn(false);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

std::int64_t PurchaseCountTCell::quantity() const
{
    return platform::json::longValue(purchaseCountLabel->text());
}

void PurchaseCountTCell::setReduceOn(bool on)
{
    reduceButton->setImage(on ? OrderFormViews::themeTinted("reduce_highlighted") : platform::Image::named("reduce"));
    // Turning off interaction, and not just swapping the image, is what keeps a press from
    // reaching the handler.
    reduceButton->setUserInteractionEnabled(on);
}

void PurchaseCountTCell::setIncreaseOn(bool on)
{
    increaseButton->setImage(on ? OrderFormViews::themeTinted("increase_highlighted")
                                : platform::Image::named("increase"));
    increaseButton->setUserInteractionEnabled(on);
}

void PurchaseCountTCell::setDuzedudaZozaOrderModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> model)
{
    duzedudaZozaOrderModel = std::move(model);
    // A null model makes maxCount 0, which turns plus off.
    maxCount = duzedudaZozaOrderModel ? platform::json::longValue(duzedudaZozaOrderModel->OnceMaxCount) : 0;
    // The row shows the goods' chosen quantity, so a row made anew for the
    // table (or reused from another) never shows one quantity while the
    // totals count another.
    if (duzedudaZozaOrderModel && !duzedudaZozaOrderModel->goodsCount.empty())
        purchaseCountLabel->setText(duzedudaZozaOrderModel->goodsCount);
    // Example: with OnceMaxCount 5 and a chosen quantity of 5, minus is on and plus is off; with a
    // quantity of 1, minus is off and plus is on.
    setReduceOn(quantity() >= 2);
    setIncreaseOn(quantity() < maxCount);
}

void PurchaseCountTCell::handleReduceAction()
{
    // At 1 the press changes nothing, but the delegate below is still told.
    if (quantity() >= 2)
        purchaseCountLabel->setText(std::to_string(quantity() - 1));
    if (quantity() < 2)
        setReduceOn(false);
    // After a step down, plus comes back on whenever the quantity is below the maximum, for
    // example from 5 to 4 with a maximum of 5.
    if (quantity() < maxCount)
        setIncreaseOn(true);
    // The delegate is held weakly; once its owner is gone, the press changes only this row.
    if (auto owner = delegate.lock())
        owner->reducePurchaseCountAction(*purchaseCountLabel);
}

void PurchaseCountTCell::handleIncreaseAction()
{
    // Example with maxCount 3: a press moves 2 to 3 and then turns plus off; a further press at 3
    // leaves 3.
    if (quantity() < maxCount)
        purchaseCountLabel->setText(std::to_string(quantity() + 1));
    if (quantity() >= maxCount)
        setIncreaseOn(false);
    if (quantity() >= 2)
        setReduceOn(true);
    if (auto owner = delegate.lock())
        owner->addPurchaseCountAction(*purchaseCountLabel);
}
