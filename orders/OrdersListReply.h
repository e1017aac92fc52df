#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

class OrdersClassifyModel;

// A reply of the order list ("Pay/QueryUserOrders"), read the one way the list
// reads it: a code that is no integer (or digit text) is unreadable; a code
// beginning with 4 says the session has ended; any other code but 0 is a
// refusal; a good reply either has no "Data" (null) or carries the payment
// methods, the three counts and one page of orders.
struct OrdersListReply {
    enum class Outcome { Unreadable, SessionEnded, Refused, NoData, Page };

    Outcome outcome = Outcome::Unreadable;
    nlohmann::json payWays = nlohmann::json::array();
    long unpaidCount = 0;
    long notUsedCount = 0;
    long unCommentCount = 0;
    std::vector<std::shared_ptr<OrdersClassifyModel>> orders;

    static OrdersListReply read(const nlohmann::json& reply);
};
