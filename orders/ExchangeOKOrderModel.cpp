/*
 * Maps the reply keys of an exchange-order detail onto the model's JSON members for BaseModel's
 * by-key filling. It also builds the detail call's address and the delivered-goods test that the
 * screens use.
 */
#include "orders/ExchangeOKOrderModel.h"

#include <array>

#include "core/MallRequest.h"
#include "platform/foundation/Json.h"

bool ExchangeOKOrderModel::isDeliveredGoods() const
{
    return platform::json::intValue(ProductType) != 0;
}

std::string ExchangeOKOrderModel::detailUrl(const std::string& token, const std::string& orderIdx)
{
    return MallRequest::urlWithPath("User/GetOrderDetail", {{"Token", token}, {"OrderIdx", orderIdx}});
}

nlohmann::json* ExchangeOKOrderModel::slotForKey(std::string_view key)
{
    // One entry per member. A new member needs its own entry here and a larger array size, or its
    // key is not matched by this table.
    static constexpr std::array<KeyEntry<ExchangeOKOrderModel>, 13> keys{{
        {"CommodityName", &ExchangeOKOrderModel::CommodityName},
        {"CommodityUrl", &ExchangeOKOrderModel::CommodityUrl},
        {"ProductType", &ExchangeOKOrderModel::ProductType},
        {"OrderNo", &ExchangeOKOrderModel::OrderNo},
        {"CreateDateTime", &ExchangeOKOrderModel::CreateDateTime},
        {"ValidTime", &ExchangeOKOrderModel::ValidTime},
        {"ExtractionCode", &ExchangeOKOrderModel::ExtractionCode},
        {"UnitPrice", &ExchangeOKOrderModel::UnitPrice},
        {"Count", &ExchangeOKOrderModel::Count},
        {"TotalFee", &ExchangeOKOrderModel::TotalFee},
        {"CommodityIdx", &ExchangeOKOrderModel::CommodityIdx},
        {"LeaveWord", &ExchangeOKOrderModel::LeaveWord},
        {"Notice", &ExchangeOKOrderModel::Notice},
    }};
    return slotIn(*this, keys, key);
}
