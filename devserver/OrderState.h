#pragma once

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.h"

namespace devserver {

// The states of a mall order, by the number its "OrderStatus" carries to the
// app. A voucher is paid (Unused), then taken by the shop (Used), then
// reviewed by its reader (Commented); a paid order that cost something may be
// refunded instead.
enum class OrderState : int {
    RefundRefused = -4,
    Refunded = -3,
    Refunding = -2,
    Closed = -1,
    Unpaid = 0,
    Unused = 1,
    Used = 2,
    Commented = 3,
};

// The state an order record holds; a missing one reads as unpaid, as the app reads it.
inline OrderState orderStateOf(const nlohmann::json& order)
{
    return static_cast<OrderState>(platform::json::intValue(platform::json::member(order, "OrderStatus")));
}

inline void setOrderState(nlohmann::json& order, OrderState state)
{
    order["OrderStatus"] = static_cast<int>(state);
}

} // namespace devserver
