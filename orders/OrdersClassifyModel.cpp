/*
 * Maps each reply key of an order object to the member that stores it, so BaseMod's keyed filling
 * can find a slot by name. The table is a static constexpr array of key and member-pointer pairs,
 * built once and shared by every instance. slotIn looks the key up in it and returns the member of
 * this object. Adding a member needs both a new pair here and a larger array size.
 */
#include "orders/OrdersClassifyModel.h"

#include <array>

nlohmann::json* OrdersClassifyModel::slotForKey(std::string_view key)
{
    // The 30 matches the number of pairs; a pair past the declared size does not compile, so raise
    // the count with each new member.
    static constexpr std::array<KeyEntry<OrdersClassifyModel>, 30> keys{{
        {"PayStatus", &OrdersClassifyModel::PayStatus},
        {"IsComment", &OrdersClassifyModel::IsComment},
        {"Token", &OrdersClassifyModel::Token},
        {"OrderID", &OrdersClassifyModel::OrderID},
        {"OrderNo", &OrdersClassifyModel::OrderNo},
        {"SalesIdx", &OrdersClassifyModel::SalesIdx},
        {"OrderName", &OrdersClassifyModel::OrderName},
        {"Image", &OrdersClassifyModel::Image},
        {"Url", &OrdersClassifyModel::Url},
        {"IsSaleCollect", &OrdersClassifyModel::IsSaleCollect},
        {"MerchantIdx", &OrdersClassifyModel::MerchantIdx},
        {"MerchantName", &OrdersClassifyModel::MerchantName},
        {"MerchantImage", &OrdersClassifyModel::MerchantImage},
        {"MerchantUrl", &OrdersClassifyModel::MerchantUrl},
        {"IsMerchantCollect", &OrdersClassifyModel::IsMerchantCollect},
        {"OrderType", &OrdersClassifyModel::OrderType},
        {"OrderStatus", &OrdersClassifyModel::OrderStatus},
        {"UnitPrice", &OrdersClassifyModel::UnitPrice},
        {"Price", &OrdersClassifyModel::Price},
        {"Count", &OrdersClassifyModel::Count},
        {"Freight", &OrdersClassifyModel::Freight},
        {"ExtractionCode", &OrdersClassifyModel::ExtractionCode},
        {"PayWay", &OrdersClassifyModel::PayWay},
        {"PayWays", &OrdersClassifyModel::PayWays},
        {"CreateTime", &OrdersClassifyModel::CreateTime},
        {"PayTime", &OrdersClassifyModel::PayTime},
        {"ValidTime", &OrdersClassifyModel::ValidTime},
        {"TimeoutMinutes", &OrdersClassifyModel::TimeoutMinutes},
        {"LeaveWord", &OrdersClassifyModel::LeaveWord},
        {"Notice", &OrdersClassifyModel::Notice},
    }};
    // *this lets slotIn turn the matched member pointer into this object's field.
    return slotIn(*this, keys, key);
}
