#include "orders/OrderStatusCode.h"

#include "platform/foundation/Json.h"

// Reads an order status as an integer through the shared JSON helper.
int OrderStatusCode::of(const nlohmann::json& orderStatus)
{
    return platform::json::intValue(orderStatus);
}
