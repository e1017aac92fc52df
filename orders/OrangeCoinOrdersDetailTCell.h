#pragma once

#include <memory>
#include <string>

#include "orders/OrdersDetailKeyValueTCell.h"

class ExchangeOKOrderModel;
class SubmitOrdersContactsModel;

// The key/value row of the coin order detail: goods name, count, unit price,
// exchange code, order number, validity and exchange time, by the record's
// indexPath row and the goods' kind (delivered goods or a coupon), and the
// consignee's name and phone.
class OrangeCoinOrdersDetailTCell : public OrdersDetailKeyValueTCell {
public:
    static constexpr const char* kReuseIdentifier = "OrangeCoinOrdersDetailTCell";
    static constexpr double kHeight = 34;

    OrangeCoinOrdersDetailTCell();
    std::string className() const override { return "OrangeCoinOrdersDetailTCell"; }

    // Row 1 the consignee's name, every other row the phone; the order setter,
    // called after it, overwrites the rows that are not the consignee's.
    void setContactModel(std::shared_ptr<SubmitOrdersContactsModel> model);
    void setOrderModel(std::shared_ptr<ExchangeOKOrderModel> model);

    std::shared_ptr<SubmitOrdersContactsModel> contactModel;
    std::shared_ptr<ExchangeOKOrderModel> orderModel;
};
