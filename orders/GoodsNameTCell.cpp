/*
 * Builds the goods row of the order form: a shop line above a title on the left, with the unit
 * price right-aligned beside it, all sized from the screen width. setModel copies the record's
 * texts into the three labels.
 */
#include "orders/GoodsNameTCell.h"

#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

GoodsNameTCell::GoodsNameTCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    // On a 375-wide screen the title spans 10 to 275 and the price box 275 to 365, leaving a
    // margin of 10 on each side.
    shopNameLabel = OrderFormViews::label({10, 5, width - 20, 18}, 13, OrderFormViews::valueGrey());
    goodsNameLabel = OrderFormViews::label({10, 27, width - 110, 20}, 15, platform::Color::rgb255(50, 50, 50));
    goodsPriceLabel = OrderFormViews::label({width - 100, 27, 90, 20}, 15, platform::Color::rgb255(50, 50, 50));
    goodsPriceLabel->setTextAlignment(platform::TextAlignment::Right);
    contentView()->addSubview(shopNameLabel);
    contentView()->addSubview(goodsNameLabel);
    contentView()->addSubview(goodsPriceLabel);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void GoodsNameTCell::setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> record)
{
    model = std::move(record);
    // A null record leaves the labels with the texts they had before.
    if (!model)
        return;
    shopNameLabel->setText(platform::json::textValue(model->MerchantsTitle));
    goodsNameLabel->setText(platform::json::textValue(model->Title));
    goodsPriceLabel->setText(platform::json::textValue(model->PresentPrice));
}
