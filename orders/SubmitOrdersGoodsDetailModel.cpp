/*
 * Maps reply keys to the goods fields through a fixed key table and reads ProductType as a truth
 * value.
 */
#include "orders/SubmitOrdersGoodsDetailModel.h"

#include <array>

#include "platform/foundation/Json.h"

bool SubmitOrdersGoodsDetailModel::isMaterial() const
{
    // platform::json::boolValue alone decides between delivered goods and a voucher.
    return platform::json::boolValue(ProductType);
}

nlohmann::json* SubmitOrdersGoodsDetailModel::slotForKey(std::string_view key)
{
    // The table lists only the eight json fields; goodsCount, a plain string, has no entry.
    static constexpr std::array<KeyEntry<SubmitOrdersGoodsDetailModel>, 8> keys{{
        {"Idx", &SubmitOrdersGoodsDetailModel::Idx},
        {"Merchants_Idx", &SubmitOrdersGoodsDetailModel::Merchants_Idx},
        {"Title", &SubmitOrdersGoodsDetailModel::Title},
        {"MerchantsTitle", &SubmitOrdersGoodsDetailModel::MerchantsTitle},
        {"ProductType", &SubmitOrdersGoodsDetailModel::ProductType},
        {"PresentPrice", &SubmitOrdersGoodsDetailModel::PresentPrice},
        {"OnceMaxCount", &SubmitOrdersGoodsDetailModel::OnceMaxCount},
        {"Freight", &SubmitOrdersGoodsDetailModel::Freight},
    }};
    return slotIn(*this, keys, key);
}
