/*
 * Maps each of the record's fourteen reply keys to the JSON member that stores its value, for the
 * base class's fill by key.
 */
#include "mall/PanicBuyingModel.h"

#include <array>

nlohmann::json* PanicBuyingModel::slotForKey(std::string_view key)
{
    // grapType has no entry in this table, so a reply never sets it. The array's size must match
    // the number of entries listed.
    static constexpr std::array<KeyEntry<PanicBuyingModel>, 14> keys{{
        {"ProductId", &PanicBuyingModel::ProductId},
        {"Title", &PanicBuyingModel::Title},
        {"MerchantName", &PanicBuyingModel::MerchantName},
        {"MerchantsIdx", &PanicBuyingModel::MerchantsIdx},
        {"Image", &PanicBuyingModel::Image},
        {"OriginalPrice", &PanicBuyingModel::OriginalPrice},
        {"PresentPrice", &PanicBuyingModel::PresentPrice},
        {"ExitCount", &PanicBuyingModel::ExitCount},
        {"StartTime", &PanicBuyingModel::StartTime},
        {"EndTime", &PanicBuyingModel::EndTime},
        {"TimeStamp", &PanicBuyingModel::TimeStamp},
        {"AnotherStartTime", &PanicBuyingModel::AnotherStartTime},
        {"Url", &PanicBuyingModel::Url},
        {"IsCollect", &PanicBuyingModel::IsCollect},
    }};
    return slotIn(*this, keys, key);
}
