/*
 * Supplies BaseModel's keyed filling with the slot for each reply key, by handing slotIn a fixed
 * table that pairs the eight key names with their json members.
 */
#include "user/OrangeCoinStoreModel.h"

#include <array>

nlohmann::json* OrangeCoinStoreModel::slotForKey(std::string_view key)
{
    static constexpr std::array<KeyEntry<OrangeCoinStoreModel>, 8> keys{{
        {"Idx", &OrangeCoinStoreModel::Idx},
        {"ProductType", &OrangeCoinStoreModel::ProductType},
        {"Url", &OrangeCoinStoreModel::Url},
        {"Image", &OrangeCoinStoreModel::Image},
        {"Title", &OrangeCoinStoreModel::Title},
        {"PresentPrice", &OrangeCoinStoreModel::PresentPrice},
        {"State", &OrangeCoinStoreModel::State},
        {"OrderId", &OrangeCoinStoreModel::OrderId},
    }};
    return slotIn(*this, keys, key);
}
