/*
 * Lays out a fixed row of icon, caption, minus button, count label and plus button. setModel then
 * picks, by row index, between the coupon look and the points look. Both buttons are made
 * non-interactive and have no actions attached, so the count label keeps its initial "0". A null
 * record leaves the previous look in place.
 */
#include "orders/SubmitOrdersQuanTCell.h"

#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SubmitOrdersQuanTCell::SubmitOrdersQuanTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    leftImageView = std::make_shared<platform::ImageView>(platform::Rect{10, 7, 20, 20});
    descriptionLabel = OrderFormViews::label({36, 7, 200, 20}, 14, OrderFormViews::valueGrey());
    // With a 375-point screen the minus button sits at 265, the count label spans 291 to 339, and
    // the plus button sits at 341.
    reduceButton = std::make_shared<platform::Button>(platform::Rect{width - 110, 5, 24, 24});
    reduceButton->setImage(platform::Image::named("reduce"));
    integralLabel = OrderFormViews::label({width - 84, 7, 48, 20}, 15, OrderFormViews::valueGrey(), "0");
    integralLabel->setTextAlignment(platform::TextAlignment::Center);
    increaseButton = std::make_shared<platform::Button>(platform::Rect{width - 34, 5, 24, 24});
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{
             leftImageView, descriptionLabel, reduceButton, integralLabel, increaseButton})
        contentView()->addSubview(view);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // This false, false call is the only one in the file, so neither button ever takes touches.
    setButtonStateWithReduceUserInteractionEnabled(false, false);
}

void SubmitOrdersQuanTCell::setButtonStateWithReduceUserInteractionEnabled(bool reduceEnabled, bool increaseEnabled)
{
    reduceButton->setUserInteractionEnabled(reduceEnabled);
    increaseButton->setUserInteractionEnabled(increaseEnabled);
}

void SubmitOrdersQuanTCell::setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> record)
{
    model = std::move(record);
    if (!model)
        return;
    // Row 0 is the coupon line: it swaps the plus image for a deduction image and hides the minus
    // button and the count, leaving one button. Any other row shows all three with the points
    // caption.
    const bool coupon = model->indexPath.row == 0;
    leftImageView->setImage(platform::Image::named(coupon ? "quan_orders" : "fen"));
    descriptionLabel->setText(coupon ? "可抵现金0元" : "当前可使用积分0分");
    increaseButton->setImage(platform::Image::named(coupon ? "deduction" : "increase"));
    reduceButton->setHidden(coupon);
    integralLabel->setHidden(coupon);
}
