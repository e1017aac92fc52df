/*
 * Maps each JSON key of a goods record to the member that keeps its value, so the base model can
 * fill a record from a reply, key by key.
 */
#include "mall/RecommendModel.h"

#include <array>

nlohmann::json* RecommendModel::slotForKey(std::string_view key)
{
    // Built once and shared by every record: it holds member pointers, not addresses, so one table
    // serves each instance.
    static constexpr std::array<KeyEntry<RecommendModel>, 10> keys{{
        {"MerchantIdx", &RecommendModel::MerchantIdx},
        {"ProductId", &RecommendModel::ProductId},
        {"Image", &RecommendModel::Image},
        {"Title", &RecommendModel::Title},
        {"OriginalPrice", &RecommendModel::OriginalPrice},
        {"PresentPrice", &RecommendModel::PresentPrice},
        {"SaledCount", &RecommendModel::SaledCount},
        {"ProductType", &RecommendModel::ProductType},
        {"Url", &RecommendModel::Url},
        {"IsCollect", &RecommendModel::IsCollect},
    }};
    return slotIn(*this, keys, key);
}
