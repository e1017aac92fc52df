/*
 * Fills one key/value row of the coin order detail, choosing the caption and value by the
 * indexPath row stored on the record it is given. setContactModel writes the consignee's name or
 * phone. setOrderModel maps the row to one of seven order fields; the mapping depends on whether
 * the goods are delivered. It then recolours the key and value labels in the theme colour or grey.
 * A row the mapping leaves out keeps whatever show last wrote, so the contact setter's text
 * survives on the consignee rows.
 */
#include "orders/OrangeCoinOrdersDetailTCell.h"

#include "core/RQAppDelegate.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"

namespace json = platform::json;

// The reuse identifier and the 34-point height go to the key/value base row.
OrangeCoinOrdersDetailTCell::OrangeCoinOrdersDetailTCell() : OrdersDetailKeyValueTCell(kReuseIdentifier, kHeight) {}

void OrangeCoinOrdersDetailTCell::setContactModel(std::shared_ptr<SubmitOrdersContactsModel> model)
{
    contactModel = std::move(model);
    // A null model is stored but leaves the labels as they were.
    if (!contactModel)
        return;
    if (contactModel->indexPath.row == 1)
        show("收货人姓名", json::textValue(contactModel->Name));
    else
        show("收货人电话", json::textValue(contactModel->PhoneNum));
}

void OrangeCoinOrdersDetailTCell::setOrderModel(std::shared_ptr<ExchangeOKOrderModel> model)
{
    orderModel = std::move(model);
    if (!orderModel)
        return;
    const ExchangeOKOrderModel& order = *orderModel;
    const bool delivered = order.isDeliveredGoods();
    const int row = order.indexPath.row;

    // Delivered goods leave rows 1 to 4 to the consignee and the remark, and
    // have no exchange code; a coupon lists its fields one after the other.
    enum class Field { Name, Count, UnitPrice, Code, OrderNo, ValidTime, CreateTime, None };
    // None is kept for rows neither switch lists, such as delivered row 7 or coupon row 3; those
    // rows keep their earlier text. The same row number means different fields by kind: row 5 is
    // Count for delivered goods and OrderNo for a coupon.
    Field field = Field::None;
    if (delivered) {
        switch (row) {
        case 0: field = Field::Name; break;
        case 5: field = Field::Count; break;
        case 6: field = Field::UnitPrice; break;
        case 8: field = Field::OrderNo; break;
        case 9: field = Field::ValidTime; break;
        case 10: field = Field::CreateTime; break;
        default: break;
        }
    } else {
        switch (row) {
        case 0: field = Field::Name; break;
        case 1: field = Field::Count; break;
        case 2: field = Field::UnitPrice; break;
        case 4: field = Field::Code; break;
        case 5: field = Field::OrderNo; break;
        case 6: field = Field::ValidTime; break;
        case 7: field = Field::CreateTime; break;
        default: break;
        }
    }
    switch (field) {
    case Field::Name: show("商品名称", json::textValue(order.CommodityName)); break;
    case Field::Count: show("数量", json::textValue(order.Count)); break;
    case Field::UnitPrice: show("单价", json::textValue(order.UnitPrice)); break;
    // codeText and timeText come from the base row and format the code and the two times; the
    // other fields go out as their plain JSON text.
    case Field::Code: show("兑换券码", codeText(order.ExtractionCode)); break;
    case Field::OrderNo: show("订单号", json::textValue(order.OrderNo)); break;
    case Field::ValidTime: show("有效时间", timeText(order.ValidTime)); break;
    case Field::CreateTime: show("支付时间", timeText(order.CreateDateTime)); break;
    case Field::None: break;
    }

    // Colours are set for every row, including None rows. Delivered goods show the count and unit
    // price (rows 5 and 6) in the theme colour. A coupon shows its count, price and code (rows 1,
    // 2, 4) in the theme colour, and only the code's caption.
    const auto theme = RQAppDelegate::getChooseColor();
    const auto grey = OrderFormViews::valueGrey();
    if (delivered) {
        keyLabel->setTextColor(keyColour());
        valueLabel->setTextColor(row == 5 || row == 6 ? theme : grey);
    } else {
        keyLabel->setTextColor(row == 4 ? theme : grey);
        valueLabel->setTextColor(row == 4 || row == 1 || row == 2 ? theme : grey);
    }
}
