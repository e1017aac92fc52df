#pragma once

#include <nlohmann/json.hpp>

// The state of a mall order: the integer value of its "OrderStatus" (a missing
// or unreadable value reads 0, unpaid). The server may send other values,
// which have no state of their own.
namespace OrderStatusCode {

enum Code : int {
    RefundRefused = -4,
    Refunded = -3,
    Refunding = -2,
    Closed = -1,
    Unpaid = 0,
    PaidUnused = 1,
    UsedNotCommented = 2,
    UsedCommented = 3,
    Finished = 4,
};

int of(const nlohmann::json& orderStatus);

} // namespace OrderStatusCode
