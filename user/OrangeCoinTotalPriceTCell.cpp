/*
 * Draws a caption and a coin amount in one table row. The amount appears on a non-interactive
 * button with the coin icon. Each of the three setters stores its record and fills the two views
 * through show. totalCoins and coinsTitle are static, so the exchange form uses them to build its
 * question and the price it sends, which therefore match what the cell displays.
 */
#include "user/OrangeCoinTotalPriceTCell.h"

#include <limits>

#include "core/RQAppDelegate.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

OrangeCoinTotalPriceTCell::OrangeCoinTotalPriceTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    const auto theme = RQAppDelegate::getChooseColor();
    keyLabel = OrderFormViews::label({10, 7, 120, 20}, 15, theme);
    // The button spans 160 pt and ends 10 pt from the right screen edge, with its content
    // right-aligned.
    orangeCoinCountButton = std::make_shared<platform::Button>(platform::Rect{width - 170, 5, 160, 24});
    orangeCoinCountButton->setImage(OrderFormViews::themeTinted("orangeCoinIcon"));
    orangeCoinCountButton->setTitleColor(theme);
    orangeCoinCountButton->titleLabel()->setFont(platform::Font::system(15));
    orangeCoinCountButton->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Right);
    // Interaction is off because the button only displays the amount.
    orangeCoinCountButton->setUserInteractionEnabled(false);
    contentView()->addSubview(keyLabel);
    contentView()->addSubview(orangeCoinCountButton);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

long long OrangeCoinTotalPriceTCell::totalCoins(const SubmitOrdersGoodsDetailModel& goods)
{
    const long long price = platform::json::longValue(goods.PresentPrice);
    const long long count = platform::json::longValue(goods.goodsCount);
    long long total = 0;
    // On overflow the result is clamped to the nearest edge of the range. For example, a price of
    // 2^62 times a count of 4 gives the maximum, and a negative factor with a positive one gives
    // the minimum.
    if (__builtin_mul_overflow(price, count, &total))
        return (price < 0) != (count < 0) ? std::numeric_limits<long long>::min()
                                           : std::numeric_limits<long long>::max();
    return total;
}

std::string OrangeCoinTotalPriceTCell::coinsTitle(const std::string& amount)
{
    // The leading blank separates the amount from the coin icon on the button.
    return " " + amount;
}

void OrangeCoinTotalPriceTCell::show(const std::string& caption, const std::string& amount)
{
    keyLabel->setText(caption);
    orangeCoinCountButton->setTitle(coinsTitle(amount));
}

void OrangeCoinTotalPriceTCell::setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> record)
{
    model = std::move(record);
    // A null record is stored but leaves the previously shown texts in place, which a reused cell
    // may still carry.
    if (model)
        show("订单合计", std::to_string(totalCoins(*model)));
}

void OrangeCoinTotalPriceTCell::setExchangeOKModel(std::shared_ptr<ExchangeOKOrderModel> record)
{
    exchangeOKModel = std::move(record);
    // TotalFee is shown as its text, without the rounding that totalCoins applies.
    if (exchangeOKModel)
        show("总vu", platform::json::textValue(exchangeOKModel->TotalFee));
}

void OrangeCoinTotalPriceTCell::setOrderDetailModel(std::shared_ptr<ExchangeOKOrderModel> record)
{
    orderDetailModel = std::move(record);
    if (orderDetailModel)
        show("支付vu", platform::json::textValue(orderDetailModel->TotalFee));
}
