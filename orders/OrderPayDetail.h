#pragma once

#include <memory>

#include <nlohmann/json.hpp>

class OrdersClassifyModel;

// The order object that the payment confirmation and the order-detail request
// answer with ("Data"), and that "NotificationPayMoneySucceed" carries: the
// order's fields under the order record's keys, with "PayWays" and
// "UserAddress" besides.
namespace OrderPayDetail {

// The record of the payment-success page: "Price", "OrderName", "OrderID",
// "OrderNo", "ValidTime" (shown as a date-time), "ExtractionCode" and "Freight"
// of the detail; nothing else. A detail that is no object gives an empty record.
std::shared_ptr<OrdersClassifyModel> paidOrderRecord(const nlohmann::json& detail);

} // namespace OrderPayDetail
