/*
 * Fills a key-value detail row with either the delivery address or the buyer's remark. Each setter
 * keeps its model and writes the row only when that model's indexPath row matches the row it
 * expects. The same model can therefore be handed to every row, and rows that don't match are left
 * unwritten.
 */
#include "orders/OrangeCoinOrdersDetailRemarkTCell.h"

#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrderFormViews.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"

namespace json = platform::json;

OrangeCoinOrdersDetailRemarkTCell::OrangeCoinOrdersDetailRemarkTCell()
    : OrdersDetailKeyValueTCell(kReuseIdentifier, kHeight, 0)
{
}

void OrangeCoinOrdersDetailRemarkTCell::setDuzedudaZozaContactModel(std::shared_ptr<SubmitOrdersContactsModel> model)
{
    duzedudaZozaContactModel = std::move(model);
    // Rows other than 4 only store the model and leave the colour as it was.
    if (!duzedudaZozaContactModel || duzedudaZozaContactModel->indexPath.row != 4)
        return;
    valueLabel->setTextColor(OrderFormViews::valueGrey());
    show("收货人地址", json::textValue(duzedudaZozaContactModel->Address));
}

void OrangeCoinOrdersDetailRemarkTCell::setDuzedudaZozaOrderModel(std::shared_ptr<OrdersClassifyModel> model)
{
    duzedudaZozaOrderModel = std::move(model);
    if (!duzedudaZozaOrderModel)
        return;
    // Unlike the address setter, this one sets the grey colour for any row, before the row check.
    valueLabel->setTextColor(OrderFormViews::valueGrey());
    if (duzedudaZozaOrderModel->indexPath.row == 5)
        show("备注", json::textValue(duzedudaZozaOrderModel->LeaveWord));
}

void OrangeCoinOrdersDetailRemarkTCell::setContactModel(std::shared_ptr<SubmitOrdersContactsModel> model)
{
    contactModel = std::move(model);
    // locationInVC must be 1 before these coin setters run, or they only store the model.
    if (locationInVC != 1 || !contactModel)
        return;
    if (contactModel->indexPath.row == 3)
        show("收货人地址", json::textValue(contactModel->Address));
}

void OrangeCoinOrdersDetailRemarkTCell::setOrderModel(std::shared_ptr<ExchangeOKOrderModel> model)
{
    orderModel = std::move(model);
    if (locationInVC != 1 || !orderModel)
        return;
    if (orderModel->indexPath.row == 4)
        show("备注", json::textValue(orderModel->LeaveWord));
}
