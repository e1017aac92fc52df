/*
 * Shows one money row of the order form from the goods record. setModel picks the row by indexPath
 * and product type, and show writes the key, the value and one colour to both labels. totalCents
 * works out the total through OrderMoney from the unit price, the chosen quantity and the freight,
 * and OrderMoney::priceText formats it.
 */
#include "orders/SubmitOrdersCarriageTCell.h"

#include "core/RQAppDelegate.h"
#include "orders/OrderFormViews.h"
#include "orders/OrderMoney.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

SubmitOrdersCarriageTCell::SubmitOrdersCarriageTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    optionKeyLabel = OrderFormViews::label({10, 7, 120, 20}, 15, OrderFormViews::valueGrey());
    optionValueLabel = OrderFormViews::label({width - 170, 7, 160, 20}, 15, OrderFormViews::valueGrey());
    optionValueLabel->setTextAlignment(platform::TextAlignment::Right);
    contentView()->addSubview(optionKeyLabel);
    contentView()->addSubview(optionValueLabel);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

long long SubmitOrdersCarriageTCell::totalCents(const SubmitOrdersGoodsDetailModel& goods)
{
    return OrderMoney::total(goods.PresentPrice, platform::json::longValue(goods.goodsCount), goods.Freight);
}

void SubmitOrdersCarriageTCell::show(const std::string& key, const std::string& value, const platform::Color& color)
{
    optionKeyLabel->setText(key);
    optionValueLabel->setText(value);
    optionKeyLabel->setTextColor(color);
    optionValueLabel->setTextColor(color);
}

void SubmitOrdersCarriageTCell::setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> record)
{
    model = std::move(record);
    if (!model)
        return;
    const int row = model->indexPath.row;
    // ProductType is compared as text with "1"; any other value counts as non-material.
    const bool material = platform::json::textValue(model->ProductType) == "1";
    const std::string total = OrderMoney::priceText(totalCents(*model));
    const auto theme = RQAppDelegate::getChooseColor();
    // Row 0 is always the order total. Non-material goods show the subtotal on every other row,
    // while material goods use row 2 for the freight and row 3 for the subtotal.
    if (row == 0) {
        show("订单合计", total, theme);
    } else if (!material || row == 3) {
        show("小计", total, theme);
    } else if (row == 2) {
        const std::string freight = platform::json::textValue(model->Freight);
        // The freight is the raw server text after the sign; an empty value shows ¥0.00 instead of
        // a bare sign.
        show("运费", freight.empty() ? "¥0.00" : "¥" + freight, OrderFormViews::valueGrey());
    } else {
        // No row of the forms shows the goods here; a reused row shows nothing stale.
        show("", "", OrderFormViews::valueGrey());
    }
}
