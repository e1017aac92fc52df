/*
 * Lays out an order-list row at fixed positions scaled to the screen width, fills it from an order
 * record, and sends option presses to the list's delegate. setModel first hides the state, use,
 * option and voucher views, then shows those the order's status needs. This way a reused row never
 * keeps another order's parts. handlePayAction reads the status again, so only an unpaid or
 * used-but-uncommented order reaches the delegate. It goes there with the indexPath that the list
 * stored on the record.
 */
#include "orders/OrdersClassifyCell.h"

#include "core/NSString_CreateNewString.h"
#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "orders/OrderFormViews.h"
#include "orders/OrderMoney.h"
#include "orders/OrderStatusCode.h"
#include "orders/OrdersClassifyCellDelegate.h"
#include "orders/OrdersClassifyModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace json = platform::json;

OrdersClassifyCell::OrdersClassifyCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    const auto text = platform::Color::rgb255(50, 50, 50);
    orderImage = std::make_shared<platform::ImageView>(platform::Rect{10, 8, 91, 59});
    // The name runs from x 111 to 10 points short of the right edge; on a 375-point screen it is
    // 254 wide.
    nameLabel = OrderFormViews::label({111, 6, width - 121, 20}, 15, text);
    priceLabel = OrderFormViews::label({111, 28, 100, 20}, 14, RQAppDelegate::getChooseColor());
    countLabel = OrderFormViews::label({111, 49, 100, 20}, 13, OrderFormViews::valueGrey());
    // The state sits between the name and the option button, clear of both.
    tradeStatus = OrderFormViews::label({width - 90, 26, 80, 16}, 13, RQAppDelegate::getChooseColor());
    tradeStatus->setTextAlignment(platform::TextAlignment::Right);
    useStatusLabel = OrderFormViews::label({width - 170, 45, 80, 24}, 13, OrderFormViews::valueGrey());
    useStatusLabel->setTextAlignment(platform::TextAlignment::Right);
    // The button is 70 wide and ends 10 points from the right; on a 375-point screen it starts at
    // x 295.
    optionButton = std::make_shared<platform::Button>(platform::Rect{width - 80, 43, 70, 26});
    optionButton->setTitleColor(platform::Color::white());
    optionButton->setCornerRadius(4);
    optionButton->setClipsToBounds(true);
    // A press goes through handlePayAction, which checks the status again before telling the
    // delegate.
    optionButton->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { handlePayAction(); });
    // The voucher code lies over the count and the option button's place.
    couponLabel = OrderFormViews::label({111, 49, width - 116, 23}, 13, RQAppDelegate::getChooseColor());
    // The white background hides the count text under the voucher code when both are shown.
    couponLabel->setBackgroundColor(platform::Color::white());
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{
             orderImage, nameLabel, priceLabel, countLabel, tradeStatus, useStatusLabel, optionButton, couponLabel})
        contentView()->addSubview(view);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void OrdersClassifyCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    // Cancels the earlier order's image load so it cannot land in the reused row.
    UIImageView_WebCache::cancelCurrentImageLoad(*orderImage);
}

void OrdersClassifyCell::showOption(const std::string& title, bool enabled)
{
    optionButton->setHidden(false);
    optionButton->setTitle(title);
    optionButton->setEnabled(enabled);
    // A disabled button is light grey, so a closed or already commented order shows its button but
    // cannot be pressed.
    optionButton->setBackgroundColor(enabled ? RQAppDelegate::getChooseColor() : platform::Color::lightGray());
}

void OrdersClassifyCell::setModel(std::shared_ptr<OrdersClassifyModel> record)
{
    model = std::move(record);
    // A null record is stored but leaves the previous content in place.
    if (!model)
        return;
    UIImageView_WebCache::setImageWithURL(orderImage, json::textValue(model->Image));
    nameLabel->setText(json::textValue(model->OrderName));
    // The price is turned into cents and written as "¥ 34.70" style text.
    priceLabel->setText(OrderMoney::spacedPriceText(OrderMoney::cents(model->Price)));
    countLabel->setText("数量:" + json::textValue(model->Count));

    // A reused row must not keep what its former order showed: every state
    // sets each part it does not use to hidden.
    const int status = OrderStatusCode::of(model->OrderStatus);
    tradeStatus->setHidden(true);
    useStatusLabel->setHidden(true);
    optionButton->setHidden(true);
    couponLabel->setHidden(true);
    switch (status) {
    case OrderStatusCode::Refunded:
    case OrderStatusCode::Refunding:
    case OrderStatusCode::PaidUnused: {
        // The refunded, refunding and paid-unused states share one layout; only the state text
        // differs.
        tradeStatus->setText(status == OrderStatusCode::Refunded    ? "已退款"
                             : status == OrderStatusCode::Refunding ? "退款中"
                                                                    : "未使用");
        tradeStatus->setHidden(false);
        const std::string code = json::textValue(model->ExtractionCode);
        // An empty code clears the label's text and keeps it hidden; otherwise it shows the spaced
        // code in red.
        couponLabel->setText(code.empty() ? "" : " 券号:" + NSString_CreateNewString::addSpaceToString(code, 3, 1));
        couponLabel->setTextColor(platform::Color::red());
        couponLabel->setHidden(code.empty());
        break;
    }
    case OrderStatusCode::Closed:
        tradeStatus->setText("已关闭");
        tradeStatus->setHidden(false);
        // A closed order shows its pay button greyed and disabled.
        showOption("付  款", false);
        break;
    case OrderStatusCode::Unpaid:
        showOption("付  款", true);
        break;
    case OrderStatusCode::UsedNotCommented:
        useStatusLabel->setText("已使用");
        useStatusLabel->setHidden(false);
        showOption("评  论", true);
        break;
    case OrderStatusCode::UsedCommented:
        useStatusLabel->setText("已使用");
        useStatusLabel->setHidden(false);
        showOption("已评论", false);
        break;
    // Refund refused, finished and any other value leave every state view hidden.
    default:
        break;
    }
}

void OrdersClassifyCell::handlePayAction()
{
    if (!model)
        return;
    const int status = OrderStatusCode::of(model->OrderStatus);
    // Closed and commented orders have disabled buttons; this check also stops a press from
    // reaching the delegate if the model has since changed state.
    if (status != OrderStatusCode::Unpaid && status != OrderStatusCode::UsedNotCommented)
        return;
    // The delegate is weak; if its owner is gone, the press does nothing.
    if (auto owner = delegate.lock())
        owner->optionAction(status, model->indexPath);
}
