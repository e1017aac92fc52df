/*
 * Fills one key/value row of the order detail from either a consignee record or an order record,
 * and each record carries the indexPath that picks the row. setOrderModel reads the order's kind
 * and status code once. It then hands section 0 to showAmountRow and section 1 to showStateRows.
 * Every write goes through showValue, which sets the text and then picks either the theme colour
 * or the form's grey for the value.
 */
#include "orders/OrdersDetailTCell.h"

#include "core/RQAppDelegate.h"
#include "orders/OrderFormViews.h"
#include "orders/OrderStatusCode.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/PayWayCode.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"

namespace json = platform::json;

OrdersDetailTCell::OrdersDetailTCell() : OrdersDetailKeyValueTCell(kReuseIdentifier, 44) {}

// Calls the base row's show first and then recolours only the value label: themed values take the
// app's chosen colour, the others take the form's grey.
void OrdersDetailTCell::showValue(const std::string& key, const std::string& value, bool themed)
{
    show(key, value);
    valueLabel->setTextColor(themed ? RQAppDelegate::getChooseColor() : OrderFormViews::valueGrey());
}

void OrdersDetailTCell::setContactModel(std::shared_ptr<SubmitOrdersContactsModel> model)
{
    contactModel = std::move(model);
    // A null model is stored as is, and nothing is written to the labels.
    if (!contactModel)
        return;
    // Only rows 2 and 3 of a consignee record map to a field; every other row falls through
    // without writing.
    switch (contactModel->indexPath.row) {
    case 2:
        show("收货人姓名", json::textValue(contactModel->Name));
        break;
    case 3:
        show("收货人电话", json::textValue(contactModel->PhoneNum));
        break;
    default:
        break;
    }
}

void OrdersDetailTCell::setOrderModel(std::shared_ptr<OrdersClassifyModel> model)
{
    orderModel = std::move(model);
    if (!orderModel)
        return;
    // Only OrderType 1 counts as physical goods; any other value is handled as a voucher.
    const bool physical = json::intValue(orderModel->OrderType) == 1;
    const int status = OrderStatusCode::of(orderModel->OrderStatus);
    const platform::IndexPath& at = orderModel->indexPath;
    // Sections other than 0 and 1 show nothing.
    if (at.section == 0)
        showAmountRow(at.row, physical);
    else if (at.section == 1)
        showStateRows(at.row, physical, status);
}

void OrdersDetailTCell::showAmountRow(int row, bool physical)
{
    // Physical goods show their amounts from row 6, after goods, shop and
    // consignee; vouchers from row 2, and without freight.
    enum class Amount { Count, UnitPrice, Freight, Price, PayWay, PayTime, None };
    static constexpr Amount kPhysical[] = {Amount::Count, Amount::UnitPrice, Amount::Freight,
                                           Amount::Price, Amount::PayWay,    Amount::PayTime};
    static constexpr Amount kVoucher[] = {Amount::Count, Amount::UnitPrice, Amount::Price, Amount::PayWay,
                                          Amount::PayTime};
    Amount amount = Amount::None;
    // Example: a physical order at row 8 gives kPhysical[2], which is Freight; a voucher at row 4
    // gives kVoucher[2], which is Price. Rows outside 6–11 or 2–6 stay None and write nothing.
    if (physical && row >= 6 && row <= 11)
        amount = kPhysical[row - 6];
    else if (!physical && row >= 2 && row <= 6)
        amount = kVoucher[row - 2];

    // There is no null check here; setOrderModel calls this only after it has confirmed orderModel
    // is set.
    const OrdersClassifyModel& order = *orderModel;
    switch (amount) {
    case Amount::Count:
        showValue("数量", json::textValue(order.Count), true);
        break;
    case Amount::UnitPrice:
        // The price is the server's text after a yen sign, with no reformatting.
        showValue("单价", "¥ " + json::textValue(order.UnitPrice), true);
        break;
    case Amount::Freight:
        showValue("运费", "¥ " + json::textValue(order.Freight), true);
        break;
    case Amount::Price:
        showValue("支付金额", "¥ " + json::textValue(order.Price), true);
        break;
    case Amount::PayWay: {
        // PayWay is compared exactly against the upper-case codes, so a lower-case offered code or
        // any unknown code shows the third label.
        const std::string way = json::textValue(order.PayWay);
        showValue("支付方式",
                  way == PayWayCode::kWeChat  ? "微信支付"
                  : way == PayWayCode::kAlipay ? "支付宝支付"
                                                   : "其它支付",
                  true);
        break;
    }
    case Amount::PayTime:
        // The payment time is the one amount row that is not themed.
        showValue("支付时间", timeText(order.PayTime), false);
        break;
    case Amount::None:
        break;
    }
}

void OrdersDetailTCell::showStateRows(int row, bool physical, int status)
{
    const OrdersClassifyModel& order = *orderModel;
    // Physical orders have only the number and state rows; any status other than unpaid or closed
    // shows the success text.
    if (physical) {
        if (row == 0)
            showValue("订单号", json::textValue(order.OrderNo), false);
        else if (row == 1)
            showValue("订单状态",
                      status == OrderStatusCode::Unpaid   ? "未付款"
                      : status == OrderStatusCode::Closed ? "已关闭"
                                                          : "交易成功",
                      true);
        return;
    }
    // A voucher still in the user's hands (unused, being refunded, refund
    // refused) shows its code and validity above the number and state.
    const bool holdsVoucher = status == OrderStatusCode::RefundRefused || status == OrderStatusCode::PaidUnused
                              || status == OrderStatusCode::Refunding;
    // The same row index means different fields by status: a held voucher uses rows 0–3 for code,
    // validity, number and state, while any other status uses rows 0–1 for number and state.
    if (holdsVoucher) {
        switch (row) {
        case 0:
            showValue("消费券码", codeText(order.ExtractionCode), true);
            break;
        case 1:
            showValue("有效期", timeText(order.ValidTime), false);
            break;
        case 2:
            showValue("订单号", json::textValue(order.OrderNo), false);
            break;
        case 3:
            // Inside this branch the status is one of the three held states, so the last case can
            // only be refunding.
            showValue("订单状态",
                      status == OrderStatusCode::RefundRefused ? "拒绝退款"
                      : status == OrderStatusCode::PaidUnused  ? "未使用"
                                                               : "退款中",
                      true);
            break;
        default:
            break;
        }
        return;
    }
    // For a voucher that is not held, refunded has its own text, and every status other than
    // unpaid, closed and refunded shows success.
    if (row == 0) {
        showValue("订单号", json::textValue(order.OrderNo), false);
    } else if (row == 1) {
        showValue("订单状态",
                  status == OrderStatusCode::Unpaid     ? "未付款"
                  : status == OrderStatusCode::Closed   ? "已关闭"
                  : status == OrderStatusCode::Refunded ? "已退款"
                                                        : "交易成功",
                  true);
    }
}
