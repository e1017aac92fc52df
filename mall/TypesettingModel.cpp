/*
 * Maps the four JSON keys of a subject tile to their members, so the base model can fill a record
 * from a reply.
 */
#include "mall/TypesettingModel.h"

#include <array>

nlohmann::json* TypesettingModel::slotForKey(std::string_view key)
{
    static constexpr std::array<KeyEntry<TypesettingModel>, 4> keys{{
        {"SortyType", &TypesettingModel::SortyType},
        {"Image", &TypesettingModel::Image},
        {"Title", &TypesettingModel::Title},
        {"Idx", &TypesettingModel::Idx},
    }};
    return slotIn(*this, keys, key);
}
