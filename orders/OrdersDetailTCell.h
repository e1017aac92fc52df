#pragma once

#include <memory>
#include <string>

#include "orders/OrdersDetailKeyValueTCell.h"

class OrdersClassifyModel;
class SubmitOrdersContactsModel;

// The key/value row of the mall order detail: consignee name and phone, the
// amounts and the payment, the order number and state, the voucher code and
// its validity, by the record's indexPath and the order's kind and state.
class OrdersDetailTCell : public OrdersDetailKeyValueTCell {
public:
    static constexpr const char* kReuseIdentifier = "OrdersDetailTCell";

    OrdersDetailTCell();
    std::string className() const override { return "OrdersDetailTCell"; }

    // Rows 2 and 3: the consignee's name and phone.
    void setContactModel(std::shared_ptr<SubmitOrdersContactsModel> model);
    // Section 0: the amount rows; section 1: number and state (and, for a
    // voucher refused a refund, unused or being refunded, its code and validity).
    void setOrderModel(std::shared_ptr<OrdersClassifyModel> model);

    std::shared_ptr<SubmitOrdersContactsModel> contactModel;
    std::shared_ptr<OrdersClassifyModel> orderModel;

private:
    void showAmountRow(int row, bool physical);
    void showStateRows(int row, bool physical, int status);
    void showValue(const std::string& key, const std::string& value, bool themed);
};
