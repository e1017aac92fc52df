#include "core/BaseModel.h"

void BaseModel::initWithDictionary(const nlohmann::json& dictionary)
{
    if (!dictionary.is_object()) {
        return;
    }
    for (const auto& [key, value] : dictionary.items()) {
        if (nlohmann::json* slot = slotForKey(key)) {
            *slot = value;
        }
    }
}
