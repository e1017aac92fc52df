/*
 * Gives BaseModel the field behind each of the reply keys Idx, Image and Name.
 */
#include "mall/ClassifyModel.h"

#include <array>

nlohmann::json* ClassifyModel::slotForKey(std::string_view key)
{
    static constexpr std::array<KeyEntry<ClassifyModel>, 3> keys{{
        {"Idx", &ClassifyModel::Idx},
        {"Image", &ClassifyModel::Image},
        {"Name", &ClassifyModel::Name},
    }};
    return slotIn(*this, keys, key);
}
