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

const nlohmann::json& BaseModel::valueForKey(std::string_view key) const
{
    static const nlohmann::json kNone;
    // The key table hands out members for writing; reading one changes nothing.
    const nlohmann::json* slot = const_cast<BaseModel*>(this)->slotForKey(key);
    return slot ? *slot : kNone;
}
