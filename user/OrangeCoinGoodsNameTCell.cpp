/*
 * Builds a form cell for one coin goods item. The name label on the left and the price button on
 * the right are sized from the screen width when the cell is created. setModel keeps the record
 * and writes its title and its price in coins.
 */
#include "user/OrangeCoinGoodsNameTCell.h"

#include "core/RQAppDelegate.h"
#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

OrangeCoinGoodsNameTCell::OrangeCoinGoodsNameTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    // On a 375-wide screen the label runs from x 10 to 255 and the button from 255 to 365, leaving
    // a 10 margin on the right.
    goodsNameLabel = OrderFormViews::label({10, 7, width - 130, 20}, 15, platform::Color::rgb255(50, 50, 50));
    goodsPriceButton = std::make_shared<platform::Button>(platform::Rect{width - 120, 5, 110, 24});
    goodsPriceButton->setImage(OrderFormViews::themeTinted("orangeCoinIcon"));
    goodsPriceButton->setTitleColor(RQAppDelegate::getChooseColor());
    goodsPriceButton->titleLabel()->setFont(platform::Font::system(15));
    goodsPriceButton->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Right);
    // The button only displays the icon and price; turning off interaction keeps it from taking
    // taps.
    goodsPriceButton->setUserInteractionEnabled(false);
    contentView()->addSubview(goodsNameLabel);
    contentView()->addSubview(goodsPriceButton);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void OrangeCoinGoodsNameTCell::setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> record)
{
    model = std::move(record);
    // A null record clears the stored model but leaves the previous texts on screen.
    if (!model)
        return;
    goodsNameLabel->setText(platform::json::textValue(model->Title));
    // The leading space separates the price from the coin icon.
    goodsPriceButton->setTitle(" " + platform::json::textValue(model->PresentPrice));
}
