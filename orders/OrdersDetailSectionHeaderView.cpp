/*
 * Draws the header of the mall order detail's last section: one button on a light grey band.
 * setModel maps the order's status code to the button's title, its colour and whether it reacts. A
 * press reaches the delegate's pay only while the weakly held delegate still exists.
 */
#include "orders/OrdersDetailSectionHeaderView.h"

#include "core/RQAppDelegate.h"
#include "orders/OrderMoney.h"
#include "orders/OrderStatusCode.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/OrdersDetailSectionHeaderViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"

OrdersDetailSectionHeaderView::OrdersDetailSectionHeaderView(const platform::Rect& frame) : platform::View(frame)
{
    setBackgroundColor(platform::Color::rgb255(236, 236, 236));
    payButton = std::make_shared<platform::Button>(
        platform::Rect{30, 10, platform::Device::screenSize().width - 60, 30});
    payButton->setTitleColor(platform::Color::white());
    payButton->setCornerRadius(5);
    payButton->setClipsToBounds(true);
    payButton->addAction(platform::ControlEvent::TouchUpInside,
                         [this](platform::Control&) { handlePayBtnAction(); });
    addSubview(payButton);
}

void OrdersDetailSectionHeaderView::setModel(std::shared_ptr<OrdersClassifyModel> record)
{
    model_ = std::move(record);
    // A null record leaves the button exactly as it was.
    if (!model_)
        return;
    const auto theme = RQAppDelegate::getChooseColor();
    const auto grey = platform::Color::lightGray();
    // Each listed state sets title, colour and interactivity together, so nothing from a reused
    // header's earlier state carries over.
    auto show = [this](const std::string& title, const platform::Color& colour, bool reacts) {
        payButton->setTitle(title);
        payButton->setBackgroundColor(colour);
        payButton->setUserInteractionEnabled(reacts);
    };
    // A status code outside the listed cases reaches default, which keeps the button's previous
    // title, colour and reaction.
    switch (OrderStatusCode::of(model_->OrderStatus)) {
    case OrderStatusCode::Unpaid:
        show("付 款", theme, true);
        break;
    case OrderStatusCode::PaidUnused: {
        // An order that cost nothing has nothing to refund.
        const bool free = OrderMoney::isFreePrice(model_->Price);
        // A free order shows a grey, inert "申请退款"; any other order shows it in the theme colour
        // and lets it be pressed.
        show("申请退款", free ? grey : theme, !free);
        break;
    }
    case OrderStatusCode::UsedNotCommented:
        show("评 论", theme, true);
        break;
    case OrderStatusCode::UsedCommented:
        show("已评论", grey, false);
        break;
    case OrderStatusCode::Refunding:
        show("退款处理中......", grey, false);
        break;
    case OrderStatusCode::Refunded:
        show("已退款", grey, false);
        break;
    case OrderStatusCode::RefundRefused:
        show("拒绝退款", grey, false);
        break;
    default:
        break;
    }
}

void OrdersDetailSectionHeaderView::handlePayBtnAction()
{
    // Every reacting state calls the same pay with no state passed along, so telling paying from
    // refunding or commenting is left to the delegate.
    if (auto owner = delegate.lock())
        owner->pay();
}
