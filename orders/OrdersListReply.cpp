/*
 * Turns a decoded order-list reply into an outcome plus the counts and one page of order models.
 * The checks run in order: readable code, session code, non-zero code, null Data, Data as an
 * object. Each early return keeps the defaults of the remaining fields.
 */
#include "orders/OrdersListReply.h"

#include <string>

#include "core/ReplyCode.h"
#include "orders/OrdersClassifyModel.h"
#include "platform/foundation/Json.h"

namespace json = platform::json;

OrdersListReply OrdersListReply::read(const nlohmann::json& reply)
{
    OrdersListReply read;
    const auto code = ReplyCode::of(reply);
    if (!code)
        return read;
    // The test is on the code's decimal text, so 4, 40 and 40001 all end the session, while -4
    // begins with '-' and becomes a refusal.
    if (std::to_string(*code).starts_with('4')) {
        read.outcome = Outcome::SessionEnded;
        return read;
    }
    if (*code != 0) {
        read.outcome = Outcome::Refused;
        return read;
    }
    const nlohmann::json& data = json::member(reply, "Data");
    if (data.is_null()) {
        read.outcome = Outcome::NoData;
        return read;
    }
    // A Data of another kind, such as an array or text, leaves the outcome Unreadable.
    if (!data.is_object())
        return read;
    read.outcome = Outcome::Page;
    const nlohmann::json& offered = json::member(data, "PayWays");
    if (offered.is_array())
        read.payWays = offered;
    read.unpaidCount = static_cast<long>(json::longValue(json::member(data, "UnpaidCount")));
    read.notUsedCount = static_cast<long>(json::longValue(json::member(data, "NotUsedCount")));
    read.unCommentCount = static_cast<long>(json::longValue(json::member(data, "UnCommentCount")));
    // The orders sit in a nested Data. Each element becomes a model in reply order, and a
    // non-array leaves the list empty.
    const nlohmann::json& orders = json::member(data, "Data");
    if (orders.is_array())
        for (const auto& object : orders) {
            auto order = std::make_shared<OrdersClassifyModel>();
            order->initWithDictionary(object);
            read.orders.push_back(std::move(order));
        }
    return read;
}
