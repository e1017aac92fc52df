#pragma once

#include <memory>
#include <string>

#include "orders/OrdersDetailKeyValueTCell.h"

class ExchangeOKOrderModel;
class OrdersClassifyModel;
class SubmitOrdersContactsModel;

// The row with a longer value, the delivery address and the buyer's remark,
// of both order details: the mall detail fills it through the
// duzedudaZoza setters, the coin detail through the others.
class OrangeCoinOrdersDetailRemarkTCell : public OrdersDetailKeyValueTCell {
public:
    static constexpr const char* kReuseIdentifier = "OrangeCoinOrdersDetailRemarkTCell";
    static constexpr double kHeight = 54;

    OrangeCoinOrdersDetailRemarkTCell();
    std::string className() const override { return "OrangeCoinOrdersDetailRemarkTCell"; }

    // Mall detail: row 4 the address, in grey.
    void setDuzedudaZozaContactModel(std::shared_ptr<SubmitOrdersContactsModel> model);
    // Mall detail: the value in grey; row 5 the remark.
    void setDuzedudaZozaOrderModel(std::shared_ptr<OrdersClassifyModel> model);
    // Coin detail, where the row sits at position 1: row 3 the address.
    void setContactModel(std::shared_ptr<SubmitOrdersContactsModel> model);
    // Coin detail, where the row sits at position 1: row 4 the remark.
    void setOrderModel(std::shared_ptr<ExchangeOKOrderModel> model);

    // Which screen shows the row; the coin setters act only for 1.
    int locationInVC = 0;
    std::shared_ptr<SubmitOrdersContactsModel> contactModel;
    std::shared_ptr<ExchangeOKOrderModel> orderModel;
    std::shared_ptr<SubmitOrdersContactsModel> duzedudaZozaContactModel;
    std::shared_ptr<OrdersClassifyModel> duzedudaZozaOrderModel;
};
